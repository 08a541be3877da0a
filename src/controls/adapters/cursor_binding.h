#pragma once

#include "controls/adapters/grid_adapter.h"
#include "data/cursor/data_cursor.h"

#include <QPointer>

namespace kovalt {

class TWqDBLookupComboBox;

class EWqGridDBA : public Error
{
public:
    using Error::Error;
};

/// Turns an adapter into one over a cursor: it moves and writes through the cursor, so that the cursor's rules run,
/// and each cell is posted on its own. Boolean fields get check boxes and lookup columns a list without being told.
/// Ctrl with Insert, Delete, Up and Down runs the row operations.
template <class Adapter>
class CursorBinding : public Adapter
{
public:
    /// After the adapter has found the text.
    TWqGetCellTextEvent OnGridGetCellText;
    /// Before it writes the text.
    TWqSetCellTextEvent OnGridSetCellText;
    // These come after the adapter's own answer, and may overrule it.
    TWqCellQueryEvent OnGridCellCanEdit;
    TWqGetCellEditorEvent OnGridGetCellEditor;
    TWqCellEditorEvent OnGridEditorLoadCell;
    TWqCellEditorEvent OnGridEditorSaveCell;
    GridKeyEvent OnGridKeyDown;

    DataCursor* DataSet() const { return this->DataView() ? m_cursor.data() : nullptr; }

    bool GotoRow(int row) override;
    void RefreshRow(int index) override;
    void DeleteSelection() override;

protected:
    explicit CursorBinding(QObject* parent);

    void AttachCursor(DataCursor* cursor);
    /// The cursor is open and has its filter and its range.
    virtual void CursorOpened() {}
    /// Whether the key, pressed with Ctrl, was one of the adapter's.
    virtual bool RunControlKey(int key);
    /// Whether the cursor is being moved about by work that the grid should not show.
    virtual bool IsCursorBusy() const;
    /// Writes inside the cursor's open edit.
    void WriteField(TlmDataRecord& record, const TlmGridColumn& column, const QString& text);

    void FollowView() override;
    CellClass CellClassOf(const TlmGridColumn& column, int col) const override;
    TextWrap DataWrap() const override;
    void StoreText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text) override;
    bool PastesRowAsOneEdit() const override { return false; }
    bool AppendsLookupText() const override { return true; }

    void GridGetCellText(QPoint cell, QString& text, CellText kind) override;
    void GridSetCellText(QPoint cell, QString& text) override;
    void GridCellCanEdit(QPoint cell, bool& allow) override;
    void GridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void GridGetCellEditor(QPoint cell, QWidget*& control) override;
    void GridEditorLoadCell(QPoint cell, QWidget* control) override;
    void GridEditorSaveCell(QPoint cell, QWidget* control) override;

private:
    using Adapter::SetDataView;

    const TlmViewColumn* LookupAt(int col) const;

    QPointer<DataCursor> m_cursor;
    QPointer<TWqDBLookupComboBox> m_lookupEditor;
    bool m_followWaits = false;
};

} // namespace kovalt
