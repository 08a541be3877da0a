#pragma once

#include <QString>

#include <vector>

namespace kovalt {

/// A field holds only so much text, and what is longer is cut to fit. While a CutTextsNotice lives, every cut is noted
/// on the newest one; Tell then names the texts that were cut in one warning, so that a long name typed, pasted or
/// imported is not shortened without a word.
class CutTextsNotice
{
public:
    CutTextsNotice();
    ~CutTextsNotice();
    CutTextsNotice(const CutTextsNotice&) = delete;
    CutTextsNotice& operator=(const CutTextsNotice&) = delete;

    /// Once, for all the cuts since the last Tell; nothing when there were none.
    void Tell();

private:
    friend void NoteCutText(const QString& whole, qsizetype kept);

    struct Cut
    {
        QString whole;
        qsizetype kept;
    };
    std::vector<Cut> m_cuts;
    CutTextsNotice* m_previous;
};

/// Of a text that was kept to its first `kept` characters. Nothing is told when no notice is open.
void NoteCutText(const QString& whole, qsizetype kept);

} // namespace kovalt
