#pragma once

#include "data/archive/database_archivers.h"
#include "data/dataset/data_view.h"

namespace kovalt {

/// A data file around one table of resources, which an editor may change.
class PriceTableFile
{
public:
    virtual ~PriceTableFile();
    Q_DISABLE_COPY_MOVE(PriceTableFile)

    /// With the name of the file opened, or an empty one when the file is closed.
    std::function<void(const QString& fileName)> OnFileChanged;

    /// Closes the file that was open. False, after a message, when the new one is no file of this kind.
    bool Open(const QString& fileName);
    /// Writes an empty file of this kind, titled after its name, and opens it. False after a message.
    bool Create(const QString& fileName);
    void Close();
    bool IsOpen() const { return m_table->Active(); }
    /// That of the file last opened.
    const QString& FileName() const { return m_archiver.FileName(); }

    /// Until a save has reached the file.
    bool HasChanges() const { return m_fileIsBehind || m_table->HasChanges(); }
    // False after a message.
    bool Save();
    bool SaveAs(const QString& fileName);
    /// Reads the file again, dropping what was not saved.
    bool Reload();

    /// For the editor, in the order of the codes.
    TlmDataView& View() { return m_view; }
    /// Opens the view on its first row.
    void OpenView();
    /// Case is ignored.
    bool CodeExists(const QString& code) const;

protected:
    /// The dataset has the name of its table, and records derived from ResourceKeyRecord.
    explicit PriceTableFile(std::unique_ptr<TlmDataSet> table);
    TlmDataSet& DataSet() const { return *m_table; }

private:
    bool Store(const std::function<bool()>& pack);

    TKvCommonDataArchiver m_archiver;
    std::unique_ptr<TlmDataSet> m_table;
    TlmDataView m_view;
    bool m_fileIsBehind = false;
};

} // namespace kovalt
