// The dialect of drawing quantities, which is how this program writes adjust texts too.

#include "foundation/resources/mix_table.h"
#include "foundation/text/text_helpers.h"
#include "model/adjustments/texts/resolvers.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QRegularExpression>

#include <algorithm>

namespace kovalt {
namespace {

using Items = std::vector<TResiveInfo>;

// For figures that must be there: a text that is no number throws, and the whole Resolve call with
// it. FactorAfter is the lenient counterpart.
double Number(const QString& text)
{
    return RequireFinite(StrToFloat(text));
}

// Takes its text by value because remove() edits it in place. " 机械×1.2" becomes 1.2 once the word
// is gone and the blank trimmed. A text with another word, or with no readable number, gives 1,
// which changes nothing when multiplied.
double FactorAfter(QString text, const QString& prefix)
{
    return static_cast<double>(StrToFloatDef(Trim(text.remove(prefix)), 1));
}

// 8×2 or 12/20×25×3, after the "+"
TResiveInfo ReadMinorRation(const QString& text)
{
    static const QRegularExpression leadingDigits(u"^[0-9]*"_s);
    static const QRegularExpression notOfNumber(u"[^-.0-9]"_s);
    const QString code = leadingDigits.match(text).captured();
    const QString rest = text.sliced(code.size());
    TResiveInfo item{.Kind = ResiveKind::MinorRation, .Code = code.isEmpty() ? u"0"_s : code};

    // Without both marks there is one figure: in "8×2" the code is 8, the rest "×2" is cut at the
    // first ")" and stripped to "2", the factor. With both, "12/20×25×3" gives code 12, Value 20,
    // Value2 25 and Value3 20 + 3 = 23, and kThreeFigures tells the reader to look there. Any
    // other number of figures leaves the factor 0.
    if (!text.contains(u'/') || !text.contains(u'×')) {
        item.Factor = static_cast<double>(StrToFloatDef(rest.section(u')', 0, 0).remove(notOfNumber), 0));
    } else if (const QStringList figures = rest.mid(1).replace(u'×', u'*').split(u'*'); figures.size() == 3) {
        item.Value = Number(figures[0]);
        item.Value2 = Number(figures[1]);
        item.Value3 = item.Value + Number(figures[2]);
        item.Factor = TResiveInfo::kThreeFigures;
    }
    return item;
}

// 定额×1.1 or 人工×1.1, 机械×1.2, between the brackets
TResiveInfo ReadFactors(const QString& text)
{
    if (text.contains(u'定'))
        return {.Kind = ResiveKind::Factors,
                .Code = TResiveInfo::kWholeRation.toString(),
                .Factor = FactorAfter(text, u"定额×"_s)};

    // Every part starts at 1, so a part that the text leaves out keeps its quantities: "人工×1.1,
    // 机械×1.2" gives 1.1, 1 and 1.2.
    TResiveInfo item{
        .Kind = ResiveKind::Factors, .Code = TResiveInfo::kPerPart.toString(), .Value = 1, .Value2 = 1, .Factor = 1};
    for (const QString& part : text.split(u',')) {
        if (part.contains(u'人'))
            item.Factor = FactorAfter(part, u"人工×"_s);
        else if (part.contains(u'材'))
            item.Value = FactorAfter(part, u"材料×"_s);
        else if (part.contains(u'机'))
            item.Value2 = FactorAfter(part, u"机械×"_s);
    }
    return item;
}

// 1001001量2
TResiveInfo ReadQuantity(const QString& text)
{
    return {.Kind = ResiveKind::Quantity, .Code = text.section(u'量', 0, 0), .Value = Number(text.section(u'量', 1))};
}

// 1001001 or 1001001量2, after the "添"
void ReadAddition(const QString& text, Items& items)
{
    const bool hasQuantity = text.contains(u'量');
    // A bare "添1001001" carries the quantity 1 itself. With "量2" the addition has 0 and a Quantity
    // item for the same code follows it, so the order of the two counts.
    items.push_back(
        {.Kind = ResiveKind::Addition, .Code = text.section(u'量', 0, 0), .Value = hasQuantity ? 0.0 : 1.0});
    if (hasQuantity)
        items.push_back(ReadQuantity(text));
}

// 5509001换5509002 or M7.5换M10
TResiveInfo ReadReplacement(const QString& text)
{
    const QString before = text.section(u'换', 0, 0);
    const QString after = text.section(u'换', 1);
    // An integer on the left means resource codes. Anything else is a mix grade, which is looked
    // up in the mix table for its name, while OldText and NewText keep the spelling of the text.
    if (TryStrToInt(before))
        return {.Kind = ResiveKind::ReplaceByCode, .Code = before, .NewCode = after};
    return {.Kind = ResiveKind::ReplaceByName,
            .NewCode = u"0"_s,
            .Name = TranslateMixItem(before, MixColumn::ShortGrade, MixColumn::Name),
            .Text = TranslateMixItem(after, MixColumn::ShortGrade, MixColumn::Name),
            .OldText = before,
            .NewText = after};
}

// 6:14:80
TResiveInfo ReadProportions(const QString& text)
{
    // The shares have no names here, so their order is all that ties them to the components and
    // must be kept.
    TResiveInfo item{.Kind = ResiveKind::ProportionsByPosition};
    for (const QString& share : text.split(u':'))
        item.Proportions.push_back({.Proportion = Number(share)});
    return item;
}

// 人工×1.1 or 人工×1.1, 机械×2 without the brackets, as the national standard's files give them back.
bool IsBareFactor(const QString& segment)
{
    static constexpr QStringView kFactors[] = {u"人工×", u"材料×", u"机械×", u"定额×"};
    const auto isFactor = [](const QString& part) {
        return std::ranges::any_of(kFactors, [&](QStringView factor) { return Trim(part).startsWith(factor); });
    };
    // Every part between commas must be a factor. One foreign part makes the whole segment a note
    // in ReadSegment.
    return std::ranges::all_of(segment.split(u','), isFactor);
}

void ReadSegment(const QString& segment, Items& items)
{
    // The order of the tests decides. Bare factors come first, because their commas would make
    // them a note. Commas within "[" are let through for the bracketed factors. "添" comes before
    // "量", since "添1001001量2" has both, and "换" before ":", since a mix name may hold a ratio.
    const TResiveInfo note{.Kind = ResiveKind::Coefficient, .Text = segment};
    if (IsBareFactor(segment))
        items.push_back(ReadFactors(segment));
    else if ((segment.contains(u',') || segment.contains(u'，')) && !segment.contains(u'['))
        items.push_back(note);
    else if (segment.startsWith(u'+'))
        items.push_back(ReadMinorRation(segment.sliced(1)));
    else if (segment.startsWith(u'['))
        items.push_back(ReadFactors(segment.mid(1, segment.size() - 2)));
    else if (segment.contains(u'添'))
        ReadAddition(segment.section(u'添', 1), items);
    else if (segment.contains(u'量') && !segment.contains(u','))
        items.push_back(ReadQuantity(segment));
    else if (segment.contains(u'换'))
        items.push_back(ReadReplacement(segment));
    else if (segment.contains(u':'))
        items.push_back(ReadProportions(segment));
    else
        items.push_back(note);
}

} // namespace

std::vector<TResiveInfo> TDrawingRationResolver::Resolve(const QString& text) const
{
    QStringList segments = text.split(u';');
    // What follows the last ";" is no finished item and is dropped: "a;b;" gives a and b, "a;b"
    // only a. An empty text still splits into one empty piece, so there is something to remove.
    segments.removeLast();
    Items items;
    for (const QString& segment : std::as_const(segments)) {
        // A blank segment ends the reading, and what stands behind it is ignored.
        if (Trim(segment).isEmpty())
            break;
        ReadSegment(Trim(segment), items);
    }
    return items;
}

} // namespace kovalt
