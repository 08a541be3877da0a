/*
 * Carries one table between a packed file and the view that shows it. Opening unpacks the file
 * into the archiver's database and binds the dataset to it; saving goes the other way, rows first
 * and then the pack. The view is opened separately by OpenView. Whoever sets OnFileChanged hears
 * of each opened file by its path and of each closing by an empty one.
 */
#include "libraries/prices/price_table_file.h"

#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"
#include "data/schema/schema.h"
#include "data/schema/schemas.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/version.h"
#include "libraries/library_files.h"
#include "libraries/resources/resource_records.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/sqlite.h"
#include "platform/text_encoding.h"

namespace kovalt {

PriceTableFile::PriceTableFile(std::unique_ptr<TlmDataSet> table)
    : m_table(std::move(table))
    , m_view(m_table.get())
{
    m_view.SetIndexName(m_table->AddIndex(u"idxSort", u"Code").Name());
    m_table->AddIndex(u"idxCode", kResourceKeyFields);
    for (int position = 0; position < m_table->FieldCount(); ++position)
        m_view.AddColumn(m_table->Fields().GetField(position)->FieldName());
}

PriceTableFile::~PriceTableFile() = default;

bool PriceTableFile::Open(const QString& fileName)
{
    const QString path = fileName; // which may be this object's own FileName
    // The former file is gone from here on, even if the new one fails to open. OnFileChanged may
    // thus be called twice: with an empty path, then with the new one.
    Close();
    try {
        if (!m_archiver.SetFileName(path) || !m_archiver.OpenFile())
            return false;
        OpenLibraryTable(*m_table, m_archiver.GetConnection());
    } catch (const Error& error) {
        // Undoes an opening that stopped halfway, such as an unpacked archive whose table could
        // not be read.
        Close();
        LogError(error.Message());
        ShowErrorMessage(u"无法打开数据文件[%1]！"_s.arg(path));
        return false;
    }
    if (OnFileChanged)
        OnFileChanged(path);
    return true;
}

bool PriceTableFile::Create(const QString& fileName)
{
    const DatabaseSchema* schema = FindSchema(m_table->Name());
    // Thrown outside the try, so it reaches the caller instead of becoming a message.
    if (!schema)
        throw Error(u"No schema for the table %1"_s.arg(m_table->Name()));
    try {
        SqlDatabase database;
        CreateTables(database, *schema);
        TKvFileHeader header;
        header.SetFileVersion(schema->version.isEmpty() ? GetAppVersion() : schema->version);
        header.SetTitle(ExtractFileTitle(fileName));
        header.StampForSave();
        // The key is made from the header, so version, title and stamp must be set before this.
        const QByteArray key = BodyKey(header, DefaultArchiveKey(ArchiveKey::CommonData));
        ReplaceFile(fileName, header.Bytes() + PackBody(kDatabaseEntryName, database.Serialize(), key));
    } catch (const Error& error) {
        LogError(error.Message());
        ShowErrorMessage(u"无法新建文件[%1]！\n%2"_s.arg(fileName, error.Message()));
        return false;
    }
    // The file that was open until now is closed only here, once the new one has been written.
    return Open(fileName);
}

void PriceTableFile::Close()
{
    // Asked before anything is closed; closing an object that holds no file stays silent.
    const bool wasOpen = IsOpen();
    m_view.Close();
    m_table->Close();
    m_archiver.Close();
    m_fileIsBehind = false;
    if (wasOpen && OnFileChanged)
        OnFileChanged({});
}

bool PriceTableFile::Save()
{
    return Store([this] { return m_archiver.SaveChecked(); });
}

bool PriceTableFile::SaveAs(const QString& fileName)
{
    return Store([&] { return m_archiver.SaveAs(fileName); });
}

// Saving and saving under another name differ only in the pack step. False means that nothing was
// open or that packing failed.
bool PriceTableFile::Store(const std::function<bool()>& pack)
{
    if (!IsOpen())
        return false;
    // Packing takes what the database holds, so changed rows have to get there first.
    m_table->Save();
    m_fileIsBehind = true; // also if packing throws
    m_fileIsBehind = !pack();
    return !m_fileIsBehind;
}

bool PriceTableFile::Reload()
{
    if (!IsOpen() || !m_archiver.Refresh())
        return false;
    // Noted before the table is reopened, so that a view that was showing is put back and a closed
    // one stays closed.
    const bool wasShown = m_view.Active();
    OpenLibraryTable(*m_table, m_archiver.GetConnection());
    m_view.SetActive(wasShown);
    m_fileIsBehind = false;
    return true;
}

void PriceTableFile::OpenView()
{
    if (!IsOpen())
        return;
    m_view.Open();
    m_view.First();
}

// Compares the code alone, ignoring case, and goes through the rows one by one.
bool PriceTableFile::CodeExists(const QString& code) const
{
    for (const TlmDataRecord& row : m_table->Records()) {
        if (SameText(row.Get(ResourceKeyRecord::Col::Code), code))
            return true;
    }
    return false;
}

} // namespace kovalt
