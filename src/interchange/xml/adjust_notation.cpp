/*
 * Translates a ration's adjustment text between this program's notation and the national
 * standard's. Both directions split the text at semicolons, turn each part by its form and join
 * the results again. Export also needs facts about the ration, such as its mix shares and resource
 * codes, while import works from the text and the display code alone. Nothing is kept between
 * calls; codes that cannot be found go to the caller's list.
 */
#include "interchange/xml/adjust_notation.h"

#include "foundation/resources/mix_table.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <utility>

namespace kovalt {
namespace {

constexpr QChar kPartSeparator = u';';

/// The standard's short names of the factors and this program's.
constexpr std::pair<QStringView, QStringView> kFactorNames[] = {
    {u"工×", u"人工×"},
    {u"料×", u"材料×"},
    {u"机×", u"机械×"},
};

// Only the first occurrence changes, and text without a match comes back as it was.
QString ReplaceFirst(QString text, QStringView what, QStringView with)
{
    const qsizetype at = text.indexOf(what);
    return at < 0 ? text : text.replace(at, what.size(), with.toString());
}

/// A mix grade such as M7.5 becomes its resource code; numbers stay.
QString MixCode(const QString& text)
{
    return TryStrToFloat(text) ? text : TranslateMixItem(text, MixColumn::ShortGrade, MixColumn::Code);
}

// The first matching form wins, so the order of the tests counts. A part with a comma is returned
// before the factor test and keeps its full names, as in "人工×1.1,材料×1.2".
QString ReplacementOf(const QString& part, const RationAdjustFacts& ration, QStringList& missing)
{
    if (part.startsWith(u'+') || part.contains(u',') || part.contains(u'，'))
        return part;
    if (part.contains(u':'))
        return ration.mixText;
    // "添1001量5" becomes "[1001]0量5". This must come before the test for 量, which would match too.
    if (part.startsWith(u'添'))
        return ReplaceFirst(ReplaceFirst(part, u"添", u"["), u"量", u"]0量");
    if (const qsizetype amount = part.indexOf(u'量'); amount >= 0) {
        const QString name = part.left(amount);
        if (ration.ratioValue != 0)
            return u"配比[%1]=%2"_s.arg(name, FloatToStr(ration.ratioValue));
        std::optional<QString> code = ration.lineCode ? ration.lineCode(name) : std::nullopt;
        if (!code) {
            missing += name;
            code = u"??"_s;
        }
        return u'[' + ReplaceFirst(part, u"量"_s, u"]"_s + *code + u"量"_s);
    }
    if (part.contains(u'换')) {
        // "32.5换42.5" gives "[32.5]换[42.5]"; the grades on both sides pass through MixCode
        // separately.
        QString swapped = ReplaceFirst(part, u"换", u"]换[");
        const qsizetype close = swapped.indexOf(u']');
        const qsizetype open = swapped.indexOf(u'[');
        const QString before = swapped.left(close);
        const QString after = swapped.mid(open + 1);
        swapped = MixCode(before) + u"]换["_s + MixCode(after);
        return u'[' + swapped + u']';
    }
    if (part.startsWith(u"定额×"))
        return part;
    if (part.startsWith(u"人工×") || part.startsWith(u"材料×") || part.startsWith(u"机械×")) {
        QString shortened = part;
        for (const auto& [shortName, fullName] : kFactorNames)
            shortened = ReplaceFirst(shortened, fullName, shortName);
        return shortened;
    }
    return part;
}

/// "[A]…" gives A; empty without the brackets.
QString Bracketed(const QString& text, qsizetype from = 0)
{
    const qsizetype open = text.indexOf(u'[', from);
    const qsizetype close = text.indexOf(u']', open + 1);
    if (open < 0)
        return {};
    return close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
}

QString AdjustPartOf(QString part, const QString& displayCode)
{
    // One character more than the code is removed, the space, so "1-1-1 +2" keeps its sign and
    // gives "+2".
    if (!displayCode.isEmpty() && part.startsWith(displayCode + u" +"_s))
        part.remove(0, displayCode.size() + 1);
    // A list of factors was written with their full names, and "人工×" must not become "人人工×".
    for (const auto& [shortName, fullName] : kFactorNames) {
        if (!part.contains(fullName))
            part = ReplaceFirst(part, shortName, fullName);
    }
    // "[1001]0量5" gives "添1001量5". The general bracket case further down would also accept it, but
    // would lose the 添.
    if (part.startsWith(u'[') && part.contains(u"]0量")) {
        const qsizetype at = part.indexOf(u"]0量");
        return u"添"_s + part.mid(1, at - 1) + u"量"_s + part.mid(at + 3);
    }
    if (part.startsWith(u"配比[") && part.contains(u"]=")) {
        // "配比[1001]=5.2" gives "1001量5.2". A name with a colon is a mix, of which only the shares
        // remain: "=[10:90]" gives "10:90".
        const qsizetype at = part.indexOf(u"]=");
        const QString name = part.mid(3, at - 3);
        QString value = part.mid(at + 2);
        if (!name.contains(u':'))
            return name + u"量"_s + value;
        if (value.startsWith(u'[') && value.endsWith(u']'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    if (part.contains(u'换') && part.contains(u'[')) {
        const qsizetype swap = part.indexOf(u'换');
        const qsizetype close = part.indexOf(u']');
        const qsizetype next = part.indexOf(u'[', swap);
        // "[A]换[B]" gives "A换B". The codes are not turned back into grades, and a part without
        // this shape stays unchanged.
        if (close > 0 && next > swap)
            return Bracketed(part) + u"换"_s + Bracketed(part, next);
        return part;
    }
    if (part.startsWith(u'[')) {
        const qsizetype amount = part.indexOf(u'量');
        const qsizetype close = part.indexOf(u']');
        if (amount > 0 && close > 0 && close < amount)
            return part.mid(1, close - 1) + u"量"_s + part.mid(amount + 1);
    }
    return part;
}

} // namespace

QString StandardAdjustText(const RationAdjustFacts& ration, QStringList& missing)
{
    if (ration.adjustState.trimmed().isEmpty())
        return {};
    QStringList parts = ration.adjustState.split(kPartSeparator);
    // This program separates the parts with "; ", the standard with ";" alone.
    for (QString& part : parts)
        part = ReplacementOf(part.trimmed(), ration, missing);
    // Joining comes before the code is inserted, so only the first plus of the whole text gets it:
    // "+2;+3" of 1-1-1 gives "1-1-1 +2;+3".
    QString text = parts.join(kPartSeparator);
    // The standard names the ration before its first parameter.
    return ReplaceFirst(text, u"+"_s, ration.code + u" +"_s);
}

QString StandardToAdjustText(const QString& text, const QString& displayCode)
{
    QStringList parts;
    for (const QString& part : text.trimmed().split(kPartSeparator, Qt::SkipEmptyParts))
        parts += AdjustPartOf(part.trimmed(), displayCode.trimmed());
    return parts.join(kPartSeparator);
}

} // namespace kovalt
