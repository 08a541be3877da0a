#pragma once

#include <QString>

#include <span>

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

} // namespace kovalt
