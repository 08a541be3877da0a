#pragma once

#include <QString>

#include <optional>
#include <span>
#include <utility>

namespace kovalt {

/// A constant table through which interchange files translate the program's texts into the codes of a data standard
/// and back. Rows stand in a fixed order, and look-ups take the first that matches.
struct ValueMap
{
    QStringView name;
    int columnCount = 0;
    std::span<const QStringView> cells; // row by row

    int RowCount() const { return columnCount == 0 ? 0 : static_cast<int>(cells.size()) / columnCount; }
    QStringView Cell(int row, int column) const { return cells[row * columnCount + column]; }
};

/// Such as "Map_RationLib" or "Map_GetFeeKind_GS"; an unknown name gives an empty map.
const ValueMap& GetValueMap(QStringView mapName);
/// The result column of the first row whose key column equals the value, case ignored; empty for an empty value or
/// when no row matches.
QString LookupValue(const ValueMap& map, QStringView value, int keyColumn, int resultColumn);

/// The 21 tender properties of a construction project: key, caption and an empty column.
const ValueMap& TenderPropertyMap();

/// A query column that names its value's translation: "CostTypeNo@Map_GetFeeKind_GS@0@2" is the attribute CostTypeNo,
/// written as column 2 of the row whose column 0 holds the value.
struct MappedField
{
    QString attribute;
    QString mapName;
    int keyColumn = 0;
    int resultColumn = 0;
};

bool IsMappedField(QStringView name);
/// Nothing unless the name has four parts and the last two are numbers.
std::optional<MappedField> SplitMappedField(QStringView name);
/// The attribute and the translated value; nothing when the name is not a mapped one.
std::optional<std::pair<QString, QString>> MapFieldValue(QStringView name, QStringView value);

} // namespace kovalt
