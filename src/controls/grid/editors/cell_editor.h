#pragma once

#include "controls/grid/cells/cell.h"

#include <QPointer>
#include <QWidget>

namespace kovalt {

/// What a control implements to exchange its text with a cell by itself. Any other widget can be an editor too,
/// through `OnEditorLoadCell` and `OnEditorSaveCell`. A key event that the control ignores goes to the grid.
class CellEditor
{
public:
    virtual ~CellEditor() = default;

    /// The cell that the control edits from now on; null releases it.
    virtual void AttachCell(TwqCell*) {}
    virtual void LoadCell(TwqCell& cell) = 0;
    virtual void SaveCell(TwqCell& cell) = 0;
    /// The editor moves or closes: an open list must go.
    virtual void CancelMode() {}
};

/// The host that lays an editor control over the cell being edited. Each grid has one.
class TWqEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TWqEditor(TWQGrid& grid);

    /// The host in which a control is working just now, or null.
    static TWqEditor* Of(const QWidget* control);

    TwqCell* Cell() const { return m_cell.get(); }
    QWidget* Control() const { return m_control; }
    bool IsOpen() const { return m_open; }
    bool IsClosing() const { return m_closing; }
    /// Whether the last closing failed to save.
    bool SaveFailed() const { return m_saveFailed; }

    void Attach(TwqCell* cell, QWidget* control);
    void Show();
    /// A failure to save is shown, and the editor closes all the same.
    void Close(EditResult result, EditFocus focus);
    /// Follows the cell. Scrolled out of view, the editor stays open and keeps what was typed.
    void UpdateBounds();
    /// Makes the editor at least this large, as far as the view allows.
    void GrowTo(QSize size);
    void FocusControl();

    void LoadCell();
    void SaveCell();
    /// For the hosted control: save and stay open, or end the edit. Both show a failure instead of throwing.
    void SaveNow();
    void Finish(EditResult result);
    /// For a control that keeps a typed character but lets the grid's `OnKeyPress` see it.
    void NotifyKeyPress(const QKeyEvent& event);

    void SelectAllText();
    void DropDown();
    /// Sends an input event to the control.
    void ForwardEvent(QEvent& event);
    /// The widget within the control that takes typing.
    QWidget* InputWidget() const;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TWQGrid;

    CellEditor* Contract() const { return dynamic_cast<CellEditor*>(m_control.data()); }
    void Adopt(TwqCell& cell, QWidget& control);
    void Release();
    void CancelMode();
    void Place();
    void ControlDestroyed();

    TWQGrid& m_grid;
    std::shared_ptr<TwqCell> m_cell;
    QPointer<QWidget> m_control;
    QSize m_wantedSize;
    bool m_open = false;
    bool m_closing = false;
    bool m_saving = false;
    bool m_droppingDown = false;
    bool m_saveFailed = false;
};

} // namespace kovalt
