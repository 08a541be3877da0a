/*
 * Edits the rows of a flat grid through a cursor and, where the serial field exists, keeps a
 * running number in it. Inserting first shifts the numbers of the records that follow, deleting a
 * selection numbers everything anew, and moving a row swaps two numbers. These steps walk the
 * cursor over other records, so each ends by going back to a record or selecting a row.
 */
#include "controls/adapters/cursor_adapter.h"

namespace kovalt {

TWqGridDBA::TWqGridDBA(QObject* parent)
    : CursorBinding(parent)
{
}

TWqGridDBA::TWqGridDBA(TWQGrid& grid, std::span<const GridColumn> columns, DataCursor* cursor)
    : TWqGridDBA()
{
    Bind(grid, columns);
    SetDataSet(cursor);
}

TlmDataRecord* TWqGridDBA::AppendWithText(const TlmGridColumn& column, const QString& text)
{
    TlmDataRecord& record = DataSet()->Append([&](TlmDataRecord& added) { WriteField(added, column, text); });
    SelectRow(RowOfRecord(&record));
    return &record;
}

void TWqGridDBA::SetSerial(const RecordPtr& record, int serial)
{
    // A record that already has the number is not edited, and one that the cursor cannot reach
    // keeps its old number.
    if (SerialOf(*record) != serial && DataSet()->GotoRecord(record.get()))
        DataSet()->Modify([&](TlmDataRecord& edited) { edited.ValueByName(m_serialFieldName).SetAsInteger(serial); });
}

void TWqGridDBA::RenumberSerials()
{
    if (!HasSerials())
        return;
    const RecordPtr current = DataSet()->Current();
    const auto lead = Lead();
    int serial = 0;
    for (TlmDataRecord& record : DataSet()->Records())
        SetSerial(&record, ++serial);
    DataSet()->GotoRecord(current.get());
}

/// Renumbers the records from this position on, and gives the serial that is then free.
int TWqGridDBA::MakeRoomAt(int position)
{
    const TlmDataView& view = *DataView();
    const int free = position > 0 ? SerialOf(*view.GetRecord(position - 1)) + 1 : 1;
    std::vector<RecordPtr> following;
    for (int index = position; index < view.RecordCount(); ++index)
        following.emplace_back(view.GetRecord(index));
    // Goes from the last record up, so that a raised number does not land on one still in use.
    // With serials 1, 2, 3 and position 1, `free` is 2: the 3 becomes 4, then the 2 becomes 3. At
    // position 0 each number just grows by one.
    for (int index = static_cast<int>(following.size()) - 1; index >= 0; --index)
        SetSerial(following[index], position > 0 ? free + index + 1 : SerialOf(*following[index]) + 1);
    return free;
}

bool TWqGridDBA::Insert()
{
    if (!CanInsert())
        return false;
    DataCursor& cursor = *DataSet();
    RecordPtr added;
    {
        const auto lead = Lead();
        const int row = std::min(Grid()->GetCurrentRow(), EndRow());
        const RecordPtr before = RecordAtRow(row);
        const int serial = HasSerials() ? MakeRoomAt(row - FirstRow()) : 0;
        // On the row below the records there is nothing to insert before, so the record is
        // appended.
        added = cursor.GotoRecord(before.get()) ? &cursor.Insert() : &cursor.Append();
        cursor.Modify([&](TlmDataRecord& record) {
            if (HasSerials())
                record.ValueByName(m_serialFieldName).SetAsInteger(serial);
        });
    }
    SelectRow(RowOfRecord(added.get()));
    return true;
}

bool TWqGridDBA::Delete()
{
    return CanDelete() && GotoRow(Grid()->GetCurrentRow()) && DataSet()->Delete();
}

void TWqGridDBA::DeleteSelection()
{
    CursorBinding::DeleteSelection();
    RenumberSerials();
}

bool TWqGridDBA::CanMoveUp()
{
    // The first record has none above it, and the row at EndRow() holds no record to move.
    return HasOption(aoAllowUpMove) && IsReady() && Grid()->GetCurrentRow() > FirstRow() &&
           Grid()->GetCurrentRow() < EndRow();
}

bool TWqGridDBA::Exchange(TWqMoveDirection direction)
{
    if (!HasSerials())
        return false;
    Fire(OnBeforeGridRowMove, Grid()->Selection().Current(), direction);
    // Read after the event, so a handler that changes the current row also changes which records
    // are exchanged.
    const int row = Grid()->GetCurrentRow();
    const RecordPtr record = RecordAtRow(row);
    const RecordPtr neighbour = RecordAtRow(row + (direction == TWqMoveDirection::wmdUp ? -1 : 1));
    if (!record || !neighbour)
        return false;
    {
        const auto lead = Lead();
        // Kept in a variable because the next line overwrites it: serials 4 and 5 become 5 and 4.
        const int serial = SerialOf(*neighbour);
        SetSerial(neighbour, SerialOf(*record));
        SetSerial(record, serial);
    }
    SelectRow(RowOfRecord(record.get()));
    Fire(OnGridRowMoved, Grid()->Selection().Current(), direction);
    return true;
}

} // namespace kovalt
