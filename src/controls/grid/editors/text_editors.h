#pragma once

#include "controls/grid/editors/cell_editor.h"

#include <QLineEdit>
#include <QTextEdit>

namespace kovalt {

/// The default editor: one borderless line that widens with its text and hands navigation keys to the grid.
class TWqCellMaskEdit : public QLineEdit, public CellEditor
{
    Q_OBJECT

public:
    explicit TWqCellMaskEdit(QWidget* parent = nullptr);

    /// Null while no cell is being edited.
    TwqCell* Cell() const { return m_cell; }
    /// Ends the edit and saves.
    void FinishEdit();

    void AttachCell(TwqCell* cell) override { m_cell = cell; }
    void LoadCell(TwqCell& cell) override;
    void SaveCell(TwqCell& cell) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void Grow(const QString& composing);

    TwqCell* m_cell = nullptr;
};

/// The default editor of a grid that wraps its texts; it grows downwards.
class WrappingCellEdit : public QTextEdit, public CellEditor
{
    Q_OBJECT

public:
    explicit WrappingCellEdit(QWidget* parent = nullptr);

    void AttachCell(TwqCell* cell) override { m_cell = cell; }
    void LoadCell(TwqCell& cell) override;
    void SaveCell(TwqCell& cell) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void Grow();

    TwqCell* m_cell = nullptr;
    QString m_loadedText;
};

} // namespace kovalt
