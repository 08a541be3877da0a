#pragma once

#include "controls/grid/grid.h"
#include "platform/strings.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <QLineEdit>

#include <gmock/gmock.h>

void PrintTo(const QPoint& point, std::ostream* out);

namespace kovalt {

void PrintTo(const CellRect& cells, std::ostream* out);

/// An active window with a focused grid of 5 x 5 cells and one other control. Input goes through the window system,
/// as a user's does.
class GridFixture : public testing::Test, public ScriptedPrompts
{
protected:
    GridFixture();

    void Key(int key, Qt::KeyboardModifiers modifiers = {});
    void Type(const QString& text);
    void Compose(const QString& preedit, const QString& commit = {});

    /// The middle of a cell, and the fill handle and top border of the range, in the viewport.
    QPoint At(int col, int row) const;
    QPoint FillHandle() const;
    QPoint RangeBorder() const;

    void Press(QPoint position, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
    void MoveTo(QPoint position);
    void Release(QPoint position, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
    void Click(QPoint position, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
    void DoubleClick(QPoint position);
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {});
    void Wheel(int notches, Qt::KeyboardModifiers modifiers = {});

    /// Both write cells as "a,b;c,d", from the given cell or over the given block.
    void Fill(QPoint origin, const QString& table);
    QString Texts(const CellRect& cells) const;
    QString Text(int col, int row) const { return grid.GetCellText({col, row}); }
    QString EditorText() const;
    QPoint Current() const { return grid.Selection().Current(); }
    CellRect Range() const { return grid.Selection().Range(); }

    QWidget window;
    TWQGrid grid{&window};
    QLineEdit other{&window};
    QStringList log;

private:
    QPoint InWindow(QPoint position) const { return grid.viewport()->mapTo(&window, position); }
};

} // namespace kovalt
