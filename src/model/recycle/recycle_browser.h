#pragma once

#include "data/dataset/record_table.h"

// clang-format off
#define KOVALT_RECYCLE_FILE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer) \
    COLUMN(Name, WideString) \
    COLUMN(DeleteTime, DateTime) \
    COLUMN(FullName, Memo)
// clang-format on

namespace kovalt {

struct RecycledRows;

class RecycleFileRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_RECYCLE_FILE_COLUMNS)
};

/// What the recycle-bin window shows: the entries, the bills of the current entry, and the rows of the current bill.
/// Bills and rows have the columns of the project's own tables, and `FileID`.
class TNodeRecycleBinDM
{
public:
    enum class DeleteFile { No, Yes };

    TNodeRecycleBinDM();

    /// The oldest first.
    RecordView<RecycleFileRecord>& cdsFileInfo() { return m_filesView; }
    TlmDataView& cdsBills() { return m_billsView; }
    TlmDataView& cdsRations() { return m_rationsView; }
    TlmDataView& cdsCountPrice() { return m_itemsView; }

    void AddEntry(int fileNo, const QString& path, const RecycledRows& rows);
    /// The current one. Throws when its file cannot be deleted.
    void DeleteEntry(DeleteFile deleteFile);
    void First();
    /// Of the current entry; empty when there is none.
    QString GetFullName() const;

private:
    void ShowCurrentEntry();
    void ShowCurrentBill();

    RecordTable<RecycleFileRecord> m_files;
    TlmDataSet m_bills;
    TlmDataSet m_rations;
    TlmDataSet m_items;
    TlmDataView m_rationsView;
    TlmDataView m_itemsView;
    TlmDataView m_billsView;
    RecordView<RecycleFileRecord> m_filesView;
};

} // namespace kovalt
