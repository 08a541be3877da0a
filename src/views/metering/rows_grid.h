#pragma once

#include "controls/grid/grid.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kovalt {

struct RowsColumn
{
    QString title;
    int width = 100;
    Qt::Alignment align = Qt::AlignLeft;
};

/// A read-only grid of texts under a row of titles.
class RowsGrid : public TWQGrid
{
    Q_OBJECT

public:
    explicit RowsGrid(const std::vector<RowsColumn>& columns, QWidget* parent = nullptr);

    void SetRows(std::vector<QStringList> rows);
    /// The index of the current row among the rows; -1 when there is none.
    int CurrentIndex() const;
    /// Told the index of the row that has become current, -1 when none.
    void SetOnCurrentRowChanged(std::function<void(int index)> changed);

private:
    std::vector<QStringList> m_rows;
    std::function<void(int)> m_currentRowChanged;
    int m_lastIndex = -2;
};

} // namespace kovalt
