/*
 * Puts a cursor between a grid adapter and its data. Attaching a cursor hands its view to the
 * adapter; after that, moving to a row moves the cursor, and text is stored by going to the record
 * and modifying it there. Lookup columns store the key of a choice rather than its text, whether
 * it was typed, pasted or picked from the list. While the cursor is busy the grid does not follow
 * it, and a later row refresh catches up. Most grid events run both the adapter's own answer and a
 * handler's.
 */
#include "controls/adapters/cursor_binding.h"

#include "controls/adapters/tree_adapter.h"
#include "controls/grid/cells/button_cells.h"
#include "controls/grid/cells/check_box_cell.h"
#include "controls/grid/editors/combo_editors.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kLookupRows = 13;

[[noreturn]] void ThrowWrongType()
{
    throw EWqGridDBA(u"  您输入的数据类型不正确！     "_s);
}

// Copies the key of the chosen record into the key fields of the edited one, paired by position.
// If the two field lists differ in length, the surplus is left alone.
void StoreLookupKey(TlmDataRecord& record, const TlmViewColumn& column, const TlmDataRecord& chosen)
{
    const KeyValues key = chosen.GetValues(column.LookupKeyFields());
    const QList<QStringView> fields = SplitFieldNames(column.KeyFields());
    for (qsizetype level = 0; level < std::min(fields.size(), key.size()); ++level)
        record.ValueByName(fields[level]).SetAsVariant(key[level]);
}

/// A text in a lookup column names one of the choices. It must not rename the one that is chosen now.
void StoreLookupText(TlmDataRecord& record, const TlmViewColumn& column, const QString& text)
{
    // Empty text means no choice, so the key fields are cleared and the list is not searched.
    if (text.isEmpty()) {
        for (const QStringView field : SplitFieldNames(column.KeyFields()))
            record.ValueByName(field).Clear();
        return;
    }
    for (const TlmDataRecord& choice : column.LookupDataSet()->Records()) {
        // The comparison is exact, and if several choices show the same text the first one wins.
        if (choice.GetValue(column.LookupField()->GetIndex()).GetAsString() == text)
            return StoreLookupKey(record, column, choice);
    }
    ThrowWrongType();
}

} // namespace

template <class Adapter>
CursorBinding<Adapter>::CursorBinding(QObject* parent)
    : Adapter(parent)
{
}

template <class Adapter>
void CursorBinding<Adapter>::AttachCursor(DataCursor* cursor)
{
    if (cursor == m_cursor)
        return;
    if (this->Grid())
        this->Grid()->SetEditing(false);
    // Without this the old cursor's Opened signal would still reach this adapter.
    if (m_cursor)
        m_cursor->disconnect(this);
    // Set before the view is attached, because DataSet() hands out this pointer as soon as there
    // is a view.
    m_cursor = cursor;
    if (cursor)
        QObject::connect(cursor, &DataCursor::Opened, this, [this] { CursorOpened(); });
    this->AttachView(cursor ? &cursor->View() : nullptr);
}

template <class Adapter>
bool CursorBinding<Adapter>::GotoRow(int row)
{
    if (!this->IsActive())
        return false;
    const RecordPtr record = this->RecordAtRow(row);
    // Moving the cursor may shift the rows, so the row is looked up again from the record instead
    // of using `row`.
    if (record)
        return m_cursor->GotoRecord(record.get()) && Adapter::GotoRow(this->RowOfRecord(record.get()));
    // A cursor always stands on a record: below the rows, on the last.
    m_cursor->GotoRecord(this->RecordAtRow(this->EndRow() - 1));
    return false;
}

template <class Adapter>
bool CursorBinding<Adapter>::IsCursorBusy() const
{
    // Needs a cursor; FollowView() asks IsActive() first for that reason.
    return this->IsUpdating() || m_cursor->DataSet()->ControlsDisabled();
}

template <class Adapter>
void CursorBinding<Adapter>::FollowView()
{
    // Remembers a skipped follow, so that RefreshRow() can try again once the cursor is free. An
    // inactive adapter does not wait but lets the base follow at once.
    m_followWaits = this->IsActive() && IsCursorBusy();
    if (!m_followWaits)
        Adapter::FollowView();
}

template <class Adapter>
void CursorBinding<Adapter>::RefreshRow(int index)
{
    Adapter::RefreshRow(index);
    if (m_followWaits)
        FollowView();
}

template <class Adapter>
void CursorBinding<Adapter>::DeleteSelection()
{
    if (!this->IsReady())
        return;
    const int row = this->Grid()->GetCurrentRow();
    // Goes by record and not by row, since each deletion moves the rows below it. With rows 3 and
    // 4 selected, the second record is found at row 3 by the time its turn comes. A record that
    // has gone along with an earlier one has no row any more and is skipped.
    for (const RecordPtr& record : this->SelectedRecords()) {
        if (const int at = this->RowOfRecord(record.get()); at >= 0) {
            this->SelectRow(at);
            // Delete() takes the current row, so if the selection could not get there another
            // record would be deleted.
            if (this->Grid()->GetCurrentRow() == at)
                this->Delete();
        }
    }
    // The old row may now lie past the end: row 9 becomes 7 when 8 rows are left.
    this->SelectRow(std::min(row, this->Grid()->RowCount() - 1));
}

template <class Adapter>
const TlmViewColumn* CursorBinding<Adapter>::LookupAt(int col) const
{
    const TlmViewColumn* const column = this->ViewColumnAtGridCol(col);
    return column && column->LookupField() ? column : nullptr;
}

template <class Adapter>
CellClass CursorBinding<Adapter>::CellClassOf(const TlmGridColumn& column, int col) const
{
    const CellClass declared = Adapter::CellClassOf(column, col);
    const TlmViewColumn* const bound = column.ViewColumn();
    // A cell class chosen for the column is kept; only the plain edit cell is replaced by one that
    // suits the field.
    if (declared != kCellClass<TWqProEditCell> || !bound)
        return declared;
    if (bound->LookupField() && !column.ReadOnly())
        return kCellClass<TWqComboCell>;
    // Read-only lookup columns come here too, and get a check box if the field is Boolean.
    const TlmField* const field = bound->Field() ? bound->Field() : bound->LookupField();
    return field && field->DataType() == FieldType::Boolean ? kCellClass<TWqCheckBoxCell> : declared;
}

template <class Adapter>
TextWrap CursorBinding<Adapter>::DataWrap() const
{
    return this->Grid()->HasOption(goWarpText) ? TextWrap::Words : TextWrap::SingleLine;
}

template <class Adapter>
void CursorBinding<Adapter>::WriteField(TlmDataRecord& record, const TlmGridColumn& column, const QString& text)
{
    // Data set and conversion errors both reach the user as the same message about a wrong type.
    // An EWqGridDBA from the lookup search already carries it and passes through.
    try {
        if (const TlmViewColumn& bound = *column.ViewColumn(); bound.LookupField())
            StoreLookupText(record, bound, text);
        else
            this->SetViewText(record, column, text);
    } catch (const ElmDataSet&) {
        ThrowWrongType();
    } catch (const ConversionError&) {
        ThrowWrongType();
    }
}

template <class Adapter>
void CursorBinding<Adapter>::StoreText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text)
{
    const RecordPtr current = m_cursor->Current();
    // Clearing or filling a range writes to many rows, and must not take the selection along.
    const bool elsewhere = current.get() != &record;
    const auto write = [&] {
        // If the cursor cannot go to the record, nothing is written and no error is raised.
        if (m_cursor->GotoRecord(&record))
            m_cursor->Modify([&](TlmDataRecord& edited) { WriteField(edited, column, text); });
    };
    if (!elsewhere)
        return write();
    {
        const auto lead = this->Lead();
        try {
            write();
        } catch (...) {
            // The cursor has to return on failure too, or it would stay on the record that refused
            // the text.
            m_cursor->GotoRecord(current.get());
            throw;
        }
        m_cursor->GotoRecord(current.get());
    }
    // Runs after `lead` has ended. On the row below the records there is no record to follow.
    if (this->Grid()->GetCurrentRow() < this->EndRow())
        FollowView();
}

template <class Adapter>
void CursorBinding<Adapter>::GridGetCellText(QPoint cell, QString& text, CellText kind)
{
    Adapter::GridGetCellText(cell, text, kind);
    Fire(OnGridGetCellText, cell, text, kind);
}

template <class Adapter>
void CursorBinding<Adapter>::GridSetCellText(QPoint cell, QString& text)
{
    // The handler gets the text by reference, so what it puts there is what the adapter writes.
    Fire(OnGridSetCellText, cell, text);
    Adapter::GridSetCellText(cell, text);
}

template <class Adapter>
void CursorBinding<Adapter>::GridCellCanEdit(QPoint cell, bool& allow)
{
    Adapter::GridCellCanEdit(cell, allow);
    Fire(OnGridCellCanEdit, cell, allow);
}

template <class Adapter>
bool CursorBinding<Adapter>::RunControlKey(int key)
{
    // The pointers name virtual methods of the interface, so a derived adapter's own MoveUp() or
    // Delete() is the one that runs.
    static const QHash<int, bool (IGridDBAAction::*)()> kOperations = {{Qt::Key_Up, &IGridDBAAction::MoveUp},
                                                                       {Qt::Key_Down, &IGridDBAAction::MoveDown},
                                                                       {Qt::Key_Insert, &IGridDBAAction::Insert},
                                                                       {Qt::Key_Delete, &IGridDBAAction::Delete}};
    const auto operation = kOperations.value(key);
    // A key that is not in the table yields a null pointer, and the caller treats the key as an
    // ordinary one.
    if (!operation)
        return false;
    // Ends the edit first, so that the operation does not move or delete a row under an open
    // editor. The key counts as used even if the operation then refuses.
    this->Grid()->SetEditing(false);
    (this->*operation)();
    return true;
}

template <class Adapter>
void CursorBinding<Adapter>::GridKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    // A used key is set to 0, and that is what OnGridKeyDown then receives.
    if (modifiers.testFlag(Qt::ControlModifier) && this->IsReady() && RunControlKey(key))
        key = 0;
    Fire(OnGridKeyDown, key, modifiers);
}

template <class Adapter>
void CursorBinding<Adapter>::GridGetCellEditor(QPoint cell, QWidget*& control)
{
    if (LookupAt(cell.x())) {
        // One combo box serves all lookup columns. It belongs to the grid, and if it is destroyed
        // the QPointer turns null and the next call makes a new one.
        if (!m_lookupEditor) {
            m_lookupEditor = new TWqDBLookupComboBox(this->Grid());
            m_lookupEditor->setMaxVisibleItems(kLookupRows);
        }
        control = m_lookupEditor;
    }
    Fire(OnGridGetCellEditor, cell, control);
}

template <class Adapter>
void CursorBinding<Adapter>::GridEditorLoadCell(QPoint cell, QWidget* control)
{
    // A handler may have supplied another kind of control, which is left for OnGridEditorLoadCell
    // to fill.
    auto* const editor = qobject_cast<TWqDBLookupComboBox*>(control);
    if (const TlmViewColumn* const column = LookupAt(cell.x()); column && editor) {
        const RecordPtr record = this->RecordAtRow(cell.y());
        TlmDataSet& choices = *column->LookupDataSet();
        LookupLink link;
        for (const TlmDataRecord& choice : choices.Records())
            link.items.push_back({choice.Position(), choice.GetValue(column->LookupField()->GetIndex()).GetAsString()});
        // The list identifies a choice by its position in the lookup data set, so the record's key
        // values are translated into that position.
        if (record)
            link.key = choices.IndexOfRecord(
                choices.Locate(column->LookupKeyFields(), record->GetValues(column->KeyFields())));
        // Holds the record itself, so a choice goes to the record that the editor was opened on,
        // even if the cursor has moved since. Column and choice are looked up again at that moment
        // instead of being kept as pointers.
        link.post = [this, cell, record](const QVariant& position) {
            const TlmViewColumn* const lookup = LookupAt(cell.x());
            const TlmDataRecord* const chosen = lookup ? lookup->LookupDataSet()->GetRecord(position.toInt()) : nullptr;
            if (chosen && record && m_cursor->GotoRecord(record.get()))
                m_cursor->Modify([&](TlmDataRecord& edited) { StoreLookupKey(edited, *lookup, *chosen); });
            else if (chosen && !record)
                this->Grid()->GetCellAt(cell).SetText(m_lookupEditor->currentText());
        };
        editor->SetLink(std::move(link));
    }
    Fire(OnGridEditorLoadCell, cell, control);
}

template <class Adapter>
void CursorBinding<Adapter>::GridEditorSaveCell(QPoint cell, QWidget* control)
{
    Fire(OnGridEditorSaveCell, cell, control);
}

// The member bodies are in this source file, so each adapter base needs its own instantiation
// here; a new one without it would fail to link.
template class CursorBinding<TlmCustomGridDBA>;
template class CursorBinding<TlmGridTreeDBA>;

} // namespace kovalt
