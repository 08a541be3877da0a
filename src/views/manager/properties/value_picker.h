#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kovalt {

class TWQGrid;

/// Fills the grid from an XML file of Columns and Rows. A missing file leaves it as it is.
void LoadGridFromXmlFile(TWQGrid& grid, const QString& fileName);

/// Shows such a file as a table, and gives the text of the cell that the user double-clicks.
std::optional<QString> SelectGridValue(const QString& fileName, QWidget* parent);

} // namespace kovalt
