#pragma once

#include "controls/adapters/grid_adapter.h"

#include <memory>

namespace kovalt {

class TKvProject;
class TWqComboBox;
class UndoStep;

/// A grid on one of the project's views, in which every entry is an undo step of its own.
class EntryGrid : public TWQGrid
{
    Q_OBJECT

public:
    struct Setup
    {
        QStringView name;
        std::span<const GridColumn> columns;
        /// What an entry's caption begins with: 修改配比"调整配合比"为6.
        QStringView entryVerb;
        /// Of the column of row numbers; 0 for none.
        int fixedColWidth = 25;
    };

    EntryGrid(TKvProject& project, TlmDataView& view, const Setup& setup, QWidget* parent = nullptr);
    ~EntryGrid() override;

    TlmCustomGridDBA& Adapter() const { return *m_adapter; }
    /// Null for a blank row.
    template <class Record = TlmDataRecord>
    Record* RecordAt(int row) const
    {
        return m_adapter->RecordAtRow<Record>(row);
    }
    QString FieldAt(int col) const { return m_adapter->FieldNameAtGridCol(col); }
    QString CurrentField() const { return FieldAt(GetCurrentCol()); }
    bool HasCurrentRecord() const { return RecordAt(GetCurrentRow()) != nullptr; }
    bool HasSeveralSelected() const { return m_adapter->SelectedRecords().size() > 1; }

    /// No rows can be added, and there are no blank ones.
    void KeepRows(TlmGridDBAOptions options = aoAllowEdit);
    /// Copies every column of the selected rows.
    void CopyRows();

signals:
    /// From the event loop, once for any number of changes of the rows.
    void RecordsChanged();

protected:
    TKvProject& Project() const { return m_project; }
    /// For a cell editor: the units of the settings.
    TWqComboBox* MakeUnitEditor();

    virtual QString EntryVerb(QPoint) const { return m_entryVerb; }
    /// The entry has been stored or refused, and its step is still open.
    virtual void FinishEntry(UndoStep& step);

private:
    class EntryAdapter;

    TKvProject& m_project;
    QString m_entryVerb;
    std::unique_ptr<TlmCustomGridDBA> m_adapter;
};

} // namespace kovalt
