#include "libraries/rations/ration_code_list.h"

#include "libraries/rations/ration_book.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QStringList>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QChar kDash = u'-';
constexpr size_t kMostRationsByDigits = 101;
constexpr int kShortCodeLibType = 2;
constexpr int kTwoDigitChapterLibType = 21;

struct CodeLayout
{
    std::vector<int> widths;
    int fullLength = 0;
    int longest = 0; // a complete code has from fullLength to so many digits
    int rationDepth = 0;
};

CodeLayout LayoutOf(int libType)
{
    switch (libType) {
    case 0:
        return {{1, 2, 2, 3}, 8, 8, 5};
    case 1:
        return {{1, 1, 2, 3}, 7, 7, 4};
    case kShortCodeLibType:
        return {{1, 2, 2}, 5, 6, 3};
    case 10:
        return {{1, 3, 3}, 7, 8, 4};
    default:
        return {};
    }
}

int DigitCount(int number)
{
    return number > 0 ? static_cast<int>(QString::number(number).size()) : 0;
}

QString UpToLastDash(const QString& code)
{
    return code.left(std::max<qsizetype>(code.lastIndexOf(kDash), 0));
}

QString EntryText(const QString& code, const QString& name)
{
    return code + u"   "_s + name;
}

} // namespace

int RationCodeForm::CodeToNumber(const QString& text) const
{
    if (!text.contains(kDash))
        return StrToIntDef(text, -1);
    const std::vector<int> widths = LayoutOf(m_libType).widths;
    const QStringList parts = text.split(kDash);
    QString digits;
    for (int index = 0; index < parts.size() && !parts[index].isEmpty(); ++index) {
        if (index >= std::ssize(widths))
            return -1;
        digits += parts[index].rightJustified(widths[index], u'0');
    }
    return StrToIntDef(digits, -1);
}

QString RationCodeForm::NumberToCode(int number) const
{
    CodeLayout layout = LayoutOf(m_libType);
    const int count = DigitCount(number);
    if (m_libType == kShortCodeLibType && count == layout.longest)
        ++layout.widths.back();
    else if (count > layout.fullLength)
        return {};

    const QString digits = QString::number(number);
    QStringList parts;
    for (int start = 0; const int width : layout.widths) {
        if (start + width > count)
            break;
        parts << QString::number(digits.mid(start, width).toInt());
        start += width;
    }
    return parts.join(kDash);
}

bool RationCodeForm::IsComplete(int number) const
{
    const CodeLayout layout = LayoutOf(m_libType);
    return number > 0 && DigitCount(number) >= layout.fullLength && DigitCount(number) <= layout.longest;
}

bool RationCodeForm::ReachesRations(int number) const
{
    return DigitCount(number) >= LayoutOf(m_libType).rationDepth;
}

bool RationCodeForm::IsWhole(int number) const
{
    return DigitCount(number) >= std::max(LayoutOf(m_libType).fullLength, 2);
}

int RationCodeForm::TopChapterLength() const
{
    return m_libType == kTwoDigitChapterLibType ? 2 : 1;
}

QString RationCodeList::PickedText(const RationCodeForm& form) const
{
    const int number = m_entries.at(m_selected).number;
    const QString dashed = m_digitsMode ? QString() : form.NumberToCode(number);
    return dashed.isEmpty() ? QString::number(number) : dashed;
}

void RationCodeList::Update(const RationBook& book, const RationCodeForm& form, const QString& typed, Cause cause)
{
    const QString text = typed.trimmed();
    m_digitsMode = !text.contains(kDash) && text.size() > form.TopChapterLength();
    if (text.contains(kDash)) {
        UpdateDashed(book, form, text, cause);
        return;
    }
    if (!m_digitsMode)
        ListChapters(book, form, cause == Cause::Enter ? text : QString());
    else if (!form.IsComplete(form.CodeToNumber(text)) || IndexOfBeginning(text) < 0)
        ListRationsByDigits(book, text);
    SelectBeginning(text);
}

void RationCodeList::UpdateDashed(const RationBook& book, const RationCodeForm& form, const QString& text, Cause cause)
{
    const int number = form.CodeToNumber(text);
    const QString code = form.NumberToCode(number);
    const bool descends = cause == Cause::Enter || text.endsWith(kDash);
    if (code.isEmpty())
        m_entries.clear();
    else if (form.IsWhole(number))
        ListRationsOfChapter(book, UpToLastDash(code));
    else if (descends && form.ReachesRations(number))
        ListRationsOfChapter(book, code);
    else
        ListChapters(book, form, descends ? code : UpToLastDash(code));
    SelectBeginning(code);
}

void RationCodeList::ListChapters(const RationBook& book, const RationCodeForm& form, const QString& parentCode)
{
    std::vector<const LibSection*> chapters;
    for (const LibSection& section : book.Sections()) {
        const LibSection* parent = book.FindSection(section.parentId);
        const bool belongs = parentCode.isEmpty() ? !parent : parent && parent->fullCode == parentCode;
        if (belongs && !section.fullCode.isEmpty())
            chapters.push_back(&section);
    }
    std::ranges::stable_sort(chapters, {}, &LibSection::code);

    m_entries.clear();
    for (const LibSection* chapter : chapters) {
        // A chapter's own code counts only within its parent.
        const int number = form.CodeToNumber(chapter->fullCode);
        m_entries.push_back({EntryText(chapter->fullCode, chapter->name), number > 0 ? number : chapter->code});
    }
}

void RationCodeList::ListRationsByDigits(const RationBook& book, const QString& digits)
{
    m_entries.clear();
    for (const LibRation& ration : book.Rations()) {
        if (const QString code = QString::number(ration.idCode); code.startsWith(digits))
            m_entries.push_back({EntryText(code, ration.name), ration.idCode});
    }
    std::ranges::sort(m_entries, {}, &Entry::number);
    m_entries.resize(std::min(m_entries.size(), kMostRationsByDigits));
}

void RationCodeList::ListRationsOfChapter(const RationBook& book, const QString& chapterCode)
{
    const QString beginning = chapterCode + kDash;
    m_entries.clear();
    for (const LibRation& ration : book.Rations()) {
        if (ration.code.startsWith(beginning, Qt::CaseInsensitive))
            m_entries.push_back({EntryText(ration.code, ration.name), ration.idCode});
    }
    std::ranges::sort(m_entries, {}, &Entry::number);
}

int RationCodeList::IndexOfBeginning(const QString& beginning) const
{
    const auto found = std::ranges::find_if(
        m_entries, [&](const Entry& entry) { return entry.text.startsWith(beginning, Qt::CaseInsensitive); });
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

void RationCodeList::SelectBeginning(const QString& beginning)
{
    m_selected = IndexOfBeginning(beginning);
    if (m_selected < 0)
        m_entries.clear();
}

} // namespace kovalt
