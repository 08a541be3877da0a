// The dialect with one adjustment a line.

#include "foundation/text/text_helpers.h"
#include "model/adjustments/texts/foreign_names.h"
#include "model/adjustments/texts/resolvers.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

/// What is left of a line. Reading past its end gives nothing.
class LineReader
{
public:
    // Keeps a view, not a copy, so the string behind the line must outlive the reader.
    explicit LineReader(QStringView line)
        : m_rest(line)
    {
    }

    QString Rest() const { return m_rest.toString(); }
    bool At(QStringView text) const { return m_rest.startsWith(text); }
    void Skip(qsizetype count) { m_rest = m_rest.mid(count); }
    /// Skips the text if it comes next.
    bool Take(QStringView text)
    {
        const bool found = At(text);
        Skip(found ? text.size() : 0);
        return found;
    }
    /// Up to the character, which is skipped, or else to the end.
    QString ReadPast(QChar end)
    {
        // If the character is missing, indexOf gives -1, and left(-1) is the whole view. The skip
        // then goes one past the end, which leaves an empty rest.
        const QStringView read = m_rest.left(m_rest.indexOf(end));
        Skip(read.size() + 1);
        return read.toString();
    }

private:
    QStringView m_rest;
};

double NumberOr(const QString& text, double fallback)
{
    return static_cast<double>(StrToFloatDef(text, fallback));
}

// +8 ×*2
TResiveInfo ReadMinorRation(LineReader& line)
{
    // In "8 ×*2" the blank ends the code and the two characters "×*" are skipped, leaving the
    // factor 2. A line without a code gets "0", and one without a readable factor gets 1.
    const QString code = line.ReadPast(u' ');
    line.Skip(2);
    return {
        .Kind = ResiveKind::MinorRation, .Code = code.isEmpty() ? u"0"_s : code, .Factor = NumberOr(line.Rest(), 1)};
}

// [1001001]人工 价 120, [1503033] 换 [1503034]普C30, [1001001] 量 2.5
TResiveInfo ReadResource(LineReader& line)
{
    TResiveInfo item{.Kind = ResiveKind::Quantity, .Code = NormalizeResourceCode(line.ReadPast(u']'))};
    // What follows "]" tells the forms apart. No blank means a name, and then a price unless "量 "
    // comes next; a blank means either "换 " or a quantity. For "[1001001]人工 价 120" the name is 人工,
    // the two characters "价 " are skipped below and 120 is the value.
    if (!line.Take(u" ")) {
        item.Name = line.ReadPast(u' ');
        if (!line.At(u"量 "))
            item.Kind = ResiveKind::Price;
    } else if (line.Take(u"换 ")) {
        line.Skip(1);
        item.Kind = ResiveKind::ReplaceByCode;
        item.NewCode = NormalizeResourceCode(line.ReadPast(u']'));
        item.Text = line.Rest();
        return item;
    }
    line.Skip(2);
    item.Value = NumberOr(line.Rest(), 0);
    return item;
}

// 定额*1.05
TResiveInfo ReadRationFactor(LineReader& line)
{
    line.Skip(1);
    return {
        .Kind = ResiveKind::Factors, .Code = TResiveInfo::kWholeRation.toString(), .Factor = NumberOr(line.Rest(), 1)};
}

// 增:[3005004]水, 增:M5混
TResiveInfo ReadAddition(LineReader& line)
{
    // Without a bracket the resource is known only by name, so the code is kNoCode and the name is
    // translated: "M5混" becomes "混M5".
    if (!line.Take(u"["))
        return {.Kind = ResiveKind::Addition,
                .Code = TResiveInfo::kNoCode.toString(),
                .Name = TranslateMortarName(line.Rest())};
    const QString code = line.ReadPast(u']');
    return {.Kind = ResiveKind::Addition, .Code = code, .Name = line.Rest()};
}

// 配比[水泥：碎石]=[5：95]
TResiveInfo ReadProportions(LineReader& line)
{
    constexpr QChar kColon = u'：';
    TResiveInfo item{.Kind = ResiveKind::Proportions};
    // The fixed skips step over "[" and then "=[". Names and shares are paired by position, and a
    // name without a share gets 0.
    line.Skip(1);
    const QStringList names = line.ReadPast(u']').split(kColon);
    line.Skip(2);
    const QStringList shares = line.ReadPast(u']').split(kColon);
    // A single name is no mix, so the item goes out with no proportions.
    if (names.size() < 2)
        return item;
    for (qsizetype position = 0; position < names.size(); ++position) {
        item.Proportions.push_back({NormalizeComponentName(names[position]), NumberOr(shares.value(position), 0)});
        // One asphalt component makes the whole item an asphalt rate, wherever it stands in the
        // list.
        if (names[position] == u"石油沥青")
            item.Kind = ResiveKind::AsphaltRate;
    }
    return item;
}

// 人*1.1;材*1.2;机*1.3
TResiveInfo ReadPartFactors(LineReader& line)
{
    // Reads one factor if its mark comes next. Otherwise it gives 1 and leaves the reader where it
    // was, for the next mark to be tried.
    const auto factorOf = [&](QStringView mark) {
        if (!line.Take(mark))
            return 1.0;
        line.Skip(1);
        return NumberOr(line.ReadPast(u';'), 1);
    };
    TResiveInfo item{.Kind = ResiveKind::Factors, .Code = TResiveInfo::kPerPart.toString()};
    // All three calls move the same reader, so they must follow the order of the text:
    // "人*1.1;机*1.3" gives 1.1, 1 and 1.3.
    item.Factor = factorOf(u"人");
    item.Value = factorOf(u"材");
    item.Value2 = factorOf(u"机");
    return item;
}

// 删 [3005004], 删 水
TResiveInfo ReadDeletion(LineReader& line)
{
    // A deletion is a Quantity item whose Value stays at its default of 0.
    line.Skip(1);
    if (line.Take(u"["))
        return {.Kind = ResiveKind::Quantity, .Code = line.ReadPast(u']')};
    return {.Kind = ResiveKind::Quantity, .Name = line.Rest()};
}

// 实际厚度(cm): 18cm
TResiveInfo ReadMeasure(LineReader& line, const QString& name)
{
    static const QRegularExpression leadingNumber(uR"(^[+-]?[0-9]*\.?[0-9]*)"_s);
    // Drops the unit in front, so "(cm): 18cm" leaves "18cm", of which only the leading 18 is
    // used. No number gives 0.
    line.ReadPast(u' ');
    return {.Kind = ResiveKind::MinorRation,
            .Code = TResiveInfo::kNoCode.toString(),
            .Name = name,
            .Factor = NumberOr(leadingNumber.match(Trim(line.Rest())).captured(), 0)};
}

// M7.5混 换 M10混
TResiveInfo ReadNameReplacement(const QString& line, qsizetype mark)
{
    TResiveInfo item{.Kind = ResiveKind::ReplaceByName, .Name = TranslateMortarName(Trim(line.first(mark)))};
    // Steps over "换" and the blank behind it, which the caller has checked.
    const QString replacement = line.mid(mark + 2);
    if (replacement.startsWith(u'['))
        item.NewCode = NormalizeResourceCode(replacement.mid(1, replacement.size() - 2));
    else
        item.Text = TranslateMortarName(replacement);
    return item;
}

/// A label that is dropped gives nothing to do, and leaves its value in `next` to be read as a line.
TResiveInfo ReadLabelLine(const QString& line, std::optional<QString>& next)
{
    // A missing mark counts as lying at the end of the line, so the smallest position is always a
    // valid length for the label.
    const auto lengthUpTo = [&](QChar mark) { return line.contains(mark) ? line.indexOf(mark) : line.size(); };
    const qsizetype blank = lengthUpTo(u' ');
    const qsizetype colon = lengthUpTo(u':');
    const qsizetype wideColon = lengthUpTo(u'：');
    const qsizetype swap = lengthUpTo(u'换');
    // The "换" must have a blank behind it and lie before any colon. "钢筋抽换: ..." is thus still a
    // label, and a "换" within a note's value does not count.
    if (line.mid(swap).startsWith(u"换 ") && swap < colon && swap < wideColon)
        return ReadNameReplacement(line, swap);

    const qsizetype end = std::min({blank, colon, wideColon});
    const QString label = line.first(end);
    // A colon is followed by a blank, so two characters are skipped; after a blank or a wide colon
    // it is one.
    const QString value = line.mid(end + (end == colon ? 2 : 1));
    if (label == u"碎石改砾石") {
        next = value;
        return {};
    }
    const Note note = TranslateNote({label, value});
    return {.Kind = ResiveKind::Coefficient, .Name = note.name, .Text = note.text};
}

// A Take that fails skips nothing, so each test sees the line from its start. The part factors are
// tested with At, because ReadPartFactors takes the marks itself. Other labels that begin with
// "实际", such as "实际桩径(cm)", pass the two measures and end as notes.
TResiveInfo ReadLine(const QString& text, std::optional<QString>& next)
{
    LineReader line(text);
    if (line.Take(u"+"))
        return ReadMinorRation(line);
    if (line.Take(u"["))
        return ReadResource(line);
    if (line.Take(u"定额"))
        return ReadRationFactor(line);
    if (line.Take(u"增:"))
        return ReadAddition(line);
    if (line.Take(u"配比"))
        return ReadProportions(line);
    if (line.At(u"人") || line.At(u"材") || line.At(u"机"))
        return ReadPartFactors(line);
    if (line.Take(u"删"))
        return ReadDeletion(line);
    if (line.Take(u"实际厚度"))
        return ReadMeasure(line, u"压实厚cm"_s);
    if (line.Take(u"实际运距"))
        return ReadMeasure(line, u"运距m"_s);
    return ReadLabelLine(text, next);
}

} // namespace

std::vector<TResiveInfo> TRationResolver::Resolve(const QString& text) const
{
    std::vector<TResiveInfo> items;
    for (const QString& line : Trim(text).remove(u'\r').split(u'\n')) {
        // A line may take several rounds: "碎石改砾石 定额*1.05" gives an item of kind None, then a
        // factor of 1.05. `next` is emptied before each reading, so the loop goes on only if
        // ReadLine fills it again. Blank lines give no item.
        std::optional<QString> next = line;
        while (next && !next->isEmpty()) {
            const QString current = *std::exchange(next, std::nullopt);
            items.push_back(ReadLine(current, next));
        }
    }
    return items;
}

} // namespace kovalt
