#pragma once

#include "controls/grid/editors/cell_editor.h"

#include <QDateEdit>

namespace kovalt {

/// Edits a cell that holds a date as 2024-03-05. A cell without one starts at today.
class DateCellEdit : public QDateEdit, public CellEditor
{
public:
    explicit DateCellEdit(QWidget* parent = nullptr);

    void LoadCell(TwqCell& cell) override;
    void SaveCell(TwqCell& cell) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DropCalendar();
};

} // namespace kovalt
