#pragma once

#include "controls/adapters/cursor_binding.h"

namespace kovalt {

/// Shows the records of a cursor in a grid: `TWqGridDBA adapter(grid, kColumns, &cursor);`
/// With a serial field it numbers inserted rows and moves rows by exchanging their numbers; sorting by that field is
/// the cursor's business.
class TWqGridDBA : public CursorBinding<TlmCustomGridDBA>
{
public:
    explicit TWqGridDBA(QObject* parent = nullptr);
    TWqGridDBA(TWQGrid& grid, std::span<const GridColumn> columns, DataCursor* cursor = nullptr);

    void SetDataSet(DataCursor* cursor) { AttachCursor(cursor); }
    const QString& SerialNoFieldName() const { return m_serialFieldName; }
    void SetSerialNoFieldName(const QString& name) { m_serialFieldName = name; }
    /// Numbers the records from 1, in the cursor's order.
    void RenumberSerials();

    bool Insert() override;
    /// Only the current record.
    bool Delete() override;
    void DeleteSelection() override;
    bool CanMoveUp() override;
    bool MoveUp() override { return CanMoveUp() && Exchange(TWqMoveDirection::wmdUp); }
    bool MoveDown() override { return CanMoveDown() && Exchange(TWqMoveDirection::wmdDown); }

protected:
    TlmDataRecord* AppendWithText(const TlmGridColumn& column, const QString& text) override;
    bool AppendsEmptyText() const override { return true; }

private:
    bool HasSerials() const { return IsActive() && DataSet()->DataSet()->FindField(m_serialFieldName); }
    int SerialOf(const TlmDataRecord& record) const { return record.ValueByName(m_serialFieldName).GetAsInteger(); }
    void SetSerial(const RecordPtr& record, int serial);
    int MakeRoomAt(int position);
    bool Exchange(TWqMoveDirection direction);

    QString m_serialFieldName;
};

} // namespace kovalt
