/*
 * Translates between the words used in template text and the values of the model, and cuts such
 * text into pieces. Alignments go through one table in both directions, and lengths are converted
 * by way of pixels. Both SplitAt functions share one loop and differ only in the rule that says
 * where to cut.
 */
#include "reporting/engine/template/template_words.h"

#include "platform/number_format.h"
#include "platform/text_encoding.h"
#include "reporting/engine/data/number_text.h"

#include <algorithm>

namespace kovalt {
namespace {

// The position of a word is the numeric value of its ReportAlign, so the order must follow the
// enum.
constexpr QStringView kAlignmentWords[] = {u"左上", u"中上", u"右上", u"左",   u"中",
                                           u"右",   u"左下", u"中下", u"右下", u"全部"};

bool IsOneOf(QStringView text, std::initializer_list<QStringView> words)
{
    return std::ranges::any_of(words, [text](QStringView word) { return SameText(text, word); });
}

bool StartsWithLineBreakPair(QStringView text)
{
    return text.startsWith(u"\r\n") || text.startsWith(u"\n\r");
}

// Cuts wherever cutLength, given the rest of the text, says that so many characters divide two pieces.
template <typename CutLength>
QStringList Split(QStringView text, CutLength cutLength)
{
    QStringList pieces;
    qsizetype start = 0;
    // The rest passed to cutLength is never empty. For "a||b" cut at "|" the pieces are "a", ""
    // and "b", and an empty text gives one empty piece.
    for (qsizetype i = 0; i < text.size();) {
        if (const int length = cutLength(text.mid(i))) {
            pieces.append(text.mid(start, i - start).toString());
            start = i += length;
        } else {
            ++i;
        }
    }
    pieces.append(text.mid(start).toString());
    return pieces;
}

QStringView Before(QStringView text, QChar mark)
{
    const qsizetype position = text.indexOf(mark);
    return (position < 0 ? text : text.left(position)).trimmed();
}

} // namespace

QString AlignmentToWord(ReportAlign align)
{
    const auto code = static_cast<size_t>(align);
    return code < std::size(kAlignmentWords) ? kAlignmentWords[code].toString() : u"中"_s;
}

ReportAlign WordToAlignment(QStringView word)
{
    // These two short forms are not in the table, so they are read but never written: 上 comes back
    // as 中上.
    if (word == u"上")
        return ReportAlign::TopCentre;
    if (word == u"下")
        return ReportAlign::BottomCentre;
    const auto* found = std::ranges::find(kAlignmentWords, word);
    return found == std::end(kAlignmentWords) ? ReportAlign::Centre : static_cast<ReportAlign>(found - kAlignmentWords);
}

QString BoolToText(bool value)
{
    return value ? u"T"_s : u"F"_s;
}

bool TextToBool(QStringView text)
{
    return IsOneOf(text, {u"是", u"正确", u"确定", u"Y", u"YES", u"T", u"TRUE"});
}

double UnitPixels(QStringView unit)
{
    if (IsOneOf(unit, {u"厘米", u"CM"}))
        return kReportPixelsPerCentimetre;
    return IsOneOf(unit, {u"英寸", u"INCH"}) ? kReportPixelsPerInch : 1;
}

double UnitRatio(QStringView unit, QStringView other)
{
    return UnitPixels(unit) / UnitPixels(other);
}

QString GetMarginText(const ReportTemplate& report, MarginSide side, QStringView unit, double offset, int digits)
{
    constexpr double kSmallestMargin = 0.1;
    // The offset is in pixels and is converted to the target unit before it is subtracted. With
    // both units in pixels, margin 20 and offset 5 give 15; offset 20 gives 0, which is raised to
    // 0.1.
    const double margin = report.Page.Margin(side) * UnitRatio(report.Page.UnitName, unit) - offset / UnitPixels(unit);
    return FormatNumberText(FloatToStr(std::max(margin, kSmallestMargin)), digits,
                            report.Numbers.PadDecimals ? ZeroFill::On : ZeroFill::Off);
}

QString NormalizePaperName(QStringView name)
{
    name = name.trimmed();
    QStringView word = Before(name, u' ');
    if (word == u"ISO" || word == u"JIS")
        word = Before(name.mid(word.size()).trimmed(), u' ');
    // Cuts a size that follows without a space, so "A4(210x297)" becomes "A4".
    for (const QChar mark : QStringView(u"，,(（"))
        word = Before(word, mark);
    return word.toString();
}

std::optional<QStringList> SplitItemGroups(QStringView text)
{
    QStringList groups;
    qsizetype depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'[') {
            ++depth;
            start = i + 1;
        } else if (text[i] == u']' && --depth == 0) {
            groups.append(text.mid(start, i - start).toString());
        }
    }
    // An unclosed bracket rejects everything, even groups already collected: "[a][b" gives none.
    if (depth != 0 || groups.isEmpty())
        return std::nullopt;
    return groups;
}

QStringList SplitAtChar(QStringView text, QChar separator)
{
    return Split(text, [separator](QStringView rest) {
        if (rest.front() == separator)
            return 1;
        return StartsWithLineBreakPair(rest) ? 2 : 0;
    });
}

QStringList SplitAtCharMbcs(QStringView text, QChar separator)
{
    return Split(text, [separator](QStringView rest) { return CutLengthMbcs(rest, separator); });
}

int CutLengthMbcs(QStringView rest, QChar separator)
{
    if (StartsWithLineBreakPair(rest))
        return 2;
    const QChar first = rest.isEmpty() ? QChar() : rest.front();
    // A single mark needs text after it, so "a|b" cuts into two while "a|" stays whole. The size
    // test does not apply to the line break pairs above, which cut even at the end.
    return rest.size() > 1 && (first == separator || first == u'\r' || first == u'\n') ? 1 : 0;
}

} // namespace kovalt
