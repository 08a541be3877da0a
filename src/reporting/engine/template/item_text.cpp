/*
 * Reads and writes item texts of the form "[key^value][key^value]" through keys tied to the
 * members of a record. Each Key overload pairs a reader and a writer for one member type.
 * ReadItemGroups finds the key for each group and hands it the value; WriteItemText runs the
 * writers and joins the results with JoinGroups. The font, border and number pair forms have their
 * own parsers, which must keep the same order of parts as the writers.
 */
#include "reporting/engine/template/item_text.h"

#include "platform/number_format.h"
#include "platform/text_encoding.h"
#include "reporting/engine/template/template_words.h"

#include <algorithm>

namespace kovalt {
namespace {

// A key's own name wins over an alias. Aliases go by position, so the second alias stands for
// keys[1]; the order of keys and aliases must be changed together. Aliases beyond the last key are
// ignored.
const ItemKey* FindKey(const ItemKeys& item, QStringView name)
{
    const auto found = std::ranges::find_if(item.keys, [name](const ItemKey& key) { return SameText(key.name, name); });
    if (found != item.keys.end())
        return &*found;
    const QList<QStringView> aliases = item.aliases.split(u',');
    for (qsizetype i = 0; i < std::min<qsizetype>(aliases.size(), std::ssize(item.keys)); ++i) {
        if (SameText(aliases[i], name))
            return &item.keys[i];
    }
    return nullptr;
}

// The default font gives "宋体|16|0|400|0|0|0|0.00". ParseFontText reads the parts by position, so
// their order is part of the stored form.
QString FontText(const TFontRec& font)
{
    QStringList parts{font.Name};
    for (const int number : {font.Height, font.Color, font.Weight, font.Italic, font.Underline, font.StrikeOut})
        parts.append(QString::number(number));
    parts.append(RealText(font.Angle));
    return parts.join(u'|');
}

// Sides go in the order left, right, top, bottom, each as width, colour and style.
QString BorderText(const ItemBorder& border)
{
    QStringList sides;
    for (const BorderSide* side : border.Sides())
        sides.append(u"%1,%2,%3"_s.arg(RealText(side->Width)).arg(side->Color).arg(side->Style));
    return sides.join(u'|');
}

} // namespace

// Values applied before an early end stay in the item. A group with an unknown key is skipped and
// does not end the reading.
bool ReadItemGroups(const QStringList& groups, const ItemKeys& item)
{
    for (const QString& group : groups) {
        // Only the first mark divides, so "a^b^c" has the key "a" and the value "b^c".
        const qsizetype mark = group.indexOf(u'^');
        if (mark < 0)
            return false;
        const ItemKey* key = FindKey(item, QStringView(group).left(mark));
        // Asked when the key turns up, after the groups before it were applied, so the answer may
        // depend on their order in the text.
        if (key && key->isReady && !key->isReady())
            return false;
        if (key)
            key->read(group.mid(mark + 1));
    }
    return true;
}

QString WriteItemText(const ItemKeys& item)
{
    QStringList groups;
    const auto add = [&groups](const ItemKey& key) { groups.append(key.name.toString() + u'^' + key.write()); };
    if (item.written.isEmpty())
        std::ranges::for_each(item.keys, add);
    // Each name in written must match a key or an alias, because the result of FindKey is used
    // without a test. When written is empty this loop does nothing.
    for (const QStringView name : item.written.split(u',', Qt::SkipEmptyParts))
        add(*FindKey(item, name));
    return JoinGroups(groups);
}

QString RealText(double value)
{
    return FormatFixed(value, 2);
}

double TextToReal(QStringView text)
{
    return RequireFinite(StrToFloat(text));
}

QString JoinGroups(const QStringList& groups)
{
    QString text;
    // A bracket in a title that the user typed would cut the item short at the next load.
    for (QString group : groups)
        text += u'[' + group.replace(u'[', u'［').replace(u']', u'］') + u']';
    return text;
}

// Missing parts at the end keep the font's present values: "宋体|20" sets the name and height and
// leaves the rest. Parts after the angle are ignored.
void ParseFontText(TFontRec& font, QStringView text)
{
    QStringList parts = SplitAtCharMbcs(text, u'|');
    font.Name = parts.takeFirst();
    for (int* number : {&font.Height, &font.Color, &font.Weight, &font.Italic, &font.Underline, &font.StrikeOut}) {
        if (!parts.isEmpty())
            *number = StrToInt(parts.takeFirst());
    }
    if (!parts.isEmpty())
        font.Angle = TextToReal(parts.first());
}

void ParseBorderText(ItemBorder& border, QStringView text)
{
    QStringList sides = SplitAtCharMbcs(text, u'|');
    // Without exactly four sides, the whole border stays as it was.
    if (sides.size() != std::ssize(border.Sides()))
        return;
    for (BorderSide* side : border.Sides()) {
        // The side is taken off the list before its shape is tested, so a malformed one keeps its
        // old values and the next sides still line up.
        if (const QStringList parts = SplitAtCharMbcs(sides.takeFirst(), u','); parts.size() == 3)
            *side = {TextToReal(parts[0]), StrToInt(parts[1]), StrToInt(parts[2])};
    }
}

bool ParseNumberPair(double& first, double& second, QStringView text)
{
    const QStringList parts = SplitAtCharMbcs(text, u'|');
    if (parts.size() != 2)
        return false;
    // The first number is stored before the second is parsed; if the second throws, the first has
    // already changed.
    first = TextToReal(parts[0]);
    second = TextToReal(parts[1]);
    return true;
}

// This and the overloads below capture the member by reference, so the record must outlive the key
// and must not move while it is in use.
ItemKey Key(QStringView name, QString& text)
{
    return {name, [&text](const QString& value) { text = value; }, [&text] { return text; }};
}

ItemKey Key(QStringView name, int& number)
{
    return {name, [&number](const QString& value) { number = StrToInt(value); },
            [&number] { return QString::number(number); }};
}

ItemKey Key(QStringView name, bool& flag)
{
    return {name, [&flag](const QString& value) { flag = TextToBool(value); }, [&flag] { return BoolToText(flag); }};
}

ItemKey Key(QStringView name, ReportAlign& align)
{
    return {name, [&align](const QString& value) { align = WordToAlignment(value); },
            [&align] { return AlignmentToWord(align); }};
}

ItemKey Key(QStringView name, TFontRec& font)
{
    return {name, [&font](const QString& value) { ParseFontText(font, value); }, [&font] { return FontText(font); }};
}

ItemKey Key(QStringView name, ItemBorder& border)
{
    return {name, [&border](const QString& value) { ParseBorderText(border, value); },
            [&border] { return BorderText(border); }};
}

ItemKey Key(QStringView name, double& first, double& second, std::function<void()> afterRead)
{
    const auto read = [&first, &second, afterRead = std::move(afterRead)](const QString& value) {
        // A value such as "10", with no second number, changes neither member and does not run
        // afterRead.
        if (ParseNumberPair(first, second, value) && afterRead)
            afterRead();
    };
    // The return type is spelled out because Qt's string builder, when on, gives such a sum a type
    // other than QString.
    return {name, read, [&first, &second]() -> QString { return RealText(first) + u'|' + RealText(second); }};
}

} // namespace kovalt
