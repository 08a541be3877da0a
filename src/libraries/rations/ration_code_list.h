#pragma once

#include <QString>

#include <vector>

namespace kovalt {

class RationBook;

/// How the codes of one type of library are written: as digits (10109002), or in parts (1-1-9-2).
class RationCodeForm
{
public:
    explicit RationCodeForm(int libType)
        : m_libType(libType)
    {
    }

    /// Both also take the beginning of a code. -1, or an empty text, for what is none.
    int CodeToNumber(const QString& text) const;
    QString NumberToCode(int number) const;

    bool IsComplete(int number) const;
    /// Whether the number names the chapter that holds rations, or more.
    bool ReachesRations(int number) const;
    /// Whether it has at least the digits of a full code.
    bool IsWhole(int number) const;
    int TopChapterLength() const;

private:
    int m_libType;
};

/// The chapters or rations on offer while a ration code is being typed.
class RationCodeList
{
public:
    struct Entry
    {
        QString text; // the code, three blanks, the name
        int number = 0;
    };
    /// Enter goes one level deeper than typing does.
    enum class Cause { Typing, Enter };

    const std::vector<Entry>& Entries() const { return m_entries; }
    /// -1 while there are no entries.
    int Selected() const { return m_selected; }
    void Select(int index) { m_selected = index; }
    /// The selected entry as it goes into the editor: in digits if the user has been typing digits.
    QString PickedText(const RationCodeForm& form) const;

    void Clear() { *this = {}; }
    void Update(const RationBook& book, const RationCodeForm& form, const QString& typed, Cause cause);

private:
    void UpdateDashed(const RationBook& book, const RationCodeForm& form, const QString& text, Cause cause);
    /// The top-level ones for an empty code.
    void ListChapters(const RationBook& book, const RationCodeForm& form, const QString& parentCode);
    void ListRationsByDigits(const RationBook& book, const QString& digits);
    void ListRationsOfChapter(const RationBook& book, const QString& chapterCode);
    int IndexOfBeginning(const QString& beginning) const;
    void SelectBeginning(const QString& beginning);

    std::vector<Entry> m_entries;
    int m_selected = -1;
    bool m_digitsMode = true;
};

} // namespace kovalt
