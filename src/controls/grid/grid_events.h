#pragma once

#include "controls/grid/cells/cell.h"

#include <functional>

namespace kovalt {

class TWqSheet;

/// A hint that is about to be shown. Positions are those of the grid's viewport.
struct GridHint
{
    QString text; // plain text
    bool canShow = false;
    int maxWidth = 0; // longer lines wrap; 0 for no limit
    QPoint position;
    QRect cursorRect; // the hint goes when the mouse leaves it
};

// `allow` and `accept` start true.
using TWqCellQueryEvent = std::function<void(QPoint cell, bool& allow)>;
using TWqCellNotifyEvent = std::function<void(QPoint cell)>;
using TWqGridQueryEvent = std::function<void(const CellRect& cells, bool& allow)>;
using TWqGridNotifyEvent = std::function<void(const CellRect& cells)>;
using TWqGridPasteEvent = std::function<void(const CellRect& target, const TWqSheet& sheet)>;
using TWqGridMoveCurrentEvent = std::function<void(QPoint& target, TGridDir direction)>;
using TWqGetCellTextEvent = std::function<void(QPoint cell, QString& text, CellText kind)>;
using TWqSetCellTextEvent = std::function<void(QPoint cell, QString& text)>;
using TWqCellTextChanging = std::function<void(QPoint cell, QString& newText, bool& accept)>;
using TWqCustomDrawCellEvent =
    std::function<void(QPainter& painter, const QRect& rect, QPoint cell, TWqCustomDrawStage stage, bool& defaultDraw)>;
using TWqCustomDrawCellTextEvent =
    std::function<void(QPainter& painter, const QRect& rect, QPoint cell, const QString& text, bool& defaultDraw)>;
using TWqCanEditAcceptKeyEvent = std::function<void(QChar& character, bool& accept)>;
using TWqGetCellEditorEvent = std::function<void(QPoint cell, QWidget*& control)>;
using TWqCellEditorEvent = std::function<void(QPoint cell, QWidget* control)>;
using TWqGridShowHintEvent = std::function<void(QPoint cell, GridHint& hint)>;
using TWqCellGetColorEvent = std::function<void(QPoint cell, QColor& color)>;
using TWqCellGetFontEvent = std::function<void(QPoint cell, CellFont& font)>;
using TWqColRowSizeChangeEvent = std::function<void(int index, int size)>;
/// Setting `key` (a Qt::Key) to 0 consumes it.
using GridKeyEvent = std::function<void(int& key, Qt::KeyboardModifiers modifiers)>;
using GridMouseEvent = std::function<void(const QMouseEvent& event)>;
using GridCellEvent = std::function<void(TwqCell& cell)>;

/// The events that a view may assign. While the grid is updating, the text and current-cell events stay silent.
struct GridEvents
{
    TWqGridMoveCurrentEvent OnMoveCurrent; // a keyboard move; Enter asks with gdAuto
    TWqCellQueryEvent OnCurrentChanging;
    TWqCellNotifyEvent OnCurrentChanged; // also on focus entry, and after selected rows were deleted

    TWqGetCellTextEvent OnGetCellText;
    TWqCellQueryEvent OnCellCanEdit;   // may the user open, clear, paste into or toggle the cell?
    TWqCellQueryEvent OnCellCanModify; // may anyone, the program included, write its text?
    TWqCellTextChanging OnCellTextChanging;
    TWqSetCellTextEvent OnSetCellText;
    TWqCellNotifyEvent OnCellTextChanged;
    GridCellEvent OnCellValueChanged; // only while OnCellTextChanged is not assigned

    TWqGetCellEditorEvent OnGetCellEditor; // the grid becomes the parent of the control
    TWqCellEditorEvent OnEditorLoadCell;
    TWqCellEditorEvent OnEditorSaveCell;
    TWqCanEditAcceptKeyEvent OnCanEditAcceptKey; // each typed character, from an input method too

    TWqCustomDrawCellEvent OnDrawCell; // `defaultDraw` starts false
    TWqCustomDrawCellTextEvent OnDrawCellText;
    TWqCellGetColorEvent OnCellGetColor;
    TWqCellGetFontEvent OnCellGetFont;
    TWqGridShowHintEvent OnShowHint;

    TWqCellNotifyEvent OnCellButtonClick;
    GridCellEvent OnExpandMouseDown; // fired by tree cells
    TWqCellNotifyEvent OnCellMouseEnter;
    TWqCellNotifyEvent OnCellMouseLeave;
    TWqColRowSizeChangeEvent OnColWidthChange;
    TWqColRowSizeChangeEvent OnRowHeightChange;

    TWqGridQueryEvent OnCopy;
    TWqGridQueryEvent OnCut;
    TWqGridQueryEvent OnPaste;
    TWqGridQueryEvent OnBeforePaste;
    TWqGridPasteEvent OnCustomPaste; // does all the writing; the target may reach beyond the grid
    TWqGridNotifyEvent OnAfterPaste;

    TWqGridQueryEvent OnCanDragRange;    // before the range, dragged by its border, is moved or copied
    TWqGridNotifyEvent OnBeforeDragDrop; // a move, copy or fill; OnAfterDragDrop follows even if it fails
    TWqGridNotifyEvent OnAfterDragDrop;

    std::function<void()> OnEnter; // the focus came to the grid or its editor from elsewhere in the window
    std::function<void()> OnExit;
    GridKeyEvent OnKeyDown;
    GridKeyEvent OnKeyUp;
    std::function<void(QChar character)> OnKeyPress;
    GridMouseEvent OnMouseDown; // after the selection followed the press; double clicks too
    GridMouseEvent OnMouseMove;
    GridMouseEvent OnMouseUp;
};

/// How an adapter binds itself to a grid while leaving the events to the view.
struct GridHooks
{
    // Used only while the event of the same job is not assigned.
    TWqCustomDrawCellEvent drawCell; // `defaultDraw` starts true
    TWqCustomDrawCellTextEvent drawCellText;
    TWqGridMoveCurrentEvent moveCurrent;
    TWqGetCellEditorEvent getCellEditor;
    TWqCellEditorEvent editorLoad;
    TWqCellEditorEvent editorSave;

    // Called before the event.
    TWqGetCellTextEvent getText;
    TWqCanEditAcceptKeyEvent keyAccept;
    TWqCellNotifyEvent currentChanged; // silent under LockCurrentNotify

    // Called after the event.
    TWqSetCellTextEvent setText;
    TWqCellQueryEvent canEdit; // both must allow
    GridKeyEvent keyDown;

    std::function<void(int& row)> beforePasteRow; // may send the texts to another row
    std::function<void(int row)> afterPasteRow;   // also when writing the row failed

    // Called by HeldRows.
    TWqGridNotifyEvent holdRows;
    std::function<void(int& row)> findHeldRow; // -1 for a row that is gone
    std::function<void()> releaseRows;
};

/// Calls an event if it is assigned.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args)
{
    if (event)
        event(std::forward<Args>(args)...);
}

/// Asks a query event; one that is not assigned allows.
template <class Event, class... Args>
bool Allows(const Event& event, Args&&... args)
{
    bool allow = true;
    Fire(event, std::forward<Args>(args)..., allow);
    return allow;
}

} // namespace kovalt
