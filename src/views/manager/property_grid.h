#pragma once

#include "controls/grid/grid.h"
#include "foundation/numbers/typed_figures.h"
#include "views/common/form_helpers.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kovalt {

class DateCellEdit;
class TWqComboBox;

/// Without `read` the row is a heading, and without `write` it cannot be typed into.
struct PropertyRow
{
    QString caption;
    std::function<QString()> read;
    std::function<void(const QString&)> write;
    QStringList choices;
    bool isDate = false;
    KeyFilter keyFilter;
    std::optional<FigureKind> figure; // takes a number, or a formula worked out, as figure cells do
    std::function<void()> browse;     // behind a button in the cell
};

/// The columns 属性 and 值. It keeps no texts, so it shows a change as soon as it is repainted.
class PropertyGrid : public TWQGrid
{
public:
    static constexpr int kValueCol = 1;

    explicit PropertyGrid(QWidget* parent = nullptr);

    void SetRows(std::vector<PropertyRow> rows);

private:
    const PropertyRow* RowAt(int row) const;
    QString TextAt(QPoint cell) const;
    QWidget* EditorFor(const PropertyRow& row);

    std::vector<PropertyRow> m_rows;
    TWqComboBox* m_choices;
    DateCellEdit* m_date;
};

} // namespace kovalt
