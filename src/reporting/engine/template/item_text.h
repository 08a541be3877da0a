#pragma once

#include "reporting/engine/template/item_style.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kovalt {

// A key of an item text, tied to the members of one item that it stands for.
struct ItemKey
{
    QStringView name;
    std::function<void(const QString& value)> read; // throws ConversionError for a number that is none
    std::function<QString()> write;
    // When this says no, reading the item ends at this key.
    std::function<bool()> isReady;
};

// The keys of one item.
struct ItemKeys
{
    std::vector<ItemKey> keys;
    // English names divided by commas. The n-th stands for the n-th key, whatever the word says.
    QStringView aliases;
    // The keys that a rewritten text has, in order; all of them when empty.
    QStringView written;
};

// Applies the groups of SplitItemGroups in order. False when one of them ended the reading early.
bool ReadItemGroups(const QStringList& groups, const ItemKeys& item);
QString WriteItemText(const ItemKeys& item);

// Two decimals, as templates hold reals.
QString RealText(double value);
// Throws ConversionError.
double TextToReal(QStringView text);
// "[a][b]"
QString JoinGroups(const QStringList& groups);

// Each takes as much of its form as the text has, and nothing from a text of another shape.
void ParseFontText(TFontRec& font, QStringView text);
void ParseBorderText(ItemBorder& border, QStringView text);
bool ParseNumberPair(double& first, double& second, QStringView text);

ItemKey Key(QStringView name, QString& text);
ItemKey Key(QStringView name, int& number);
ItemKey Key(QStringView name, bool& flag);
ItemKey Key(QStringView name, ReportAlign& align);
ItemKey Key(QStringView name, TFontRec& font);
ItemKey Key(QStringView name, ItemBorder& border);
// "first|second"; afterRead runs when the text had that shape.
ItemKey Key(QStringView name, double& first, double& second, std::function<void()> afterRead = {});

} // namespace kovalt
