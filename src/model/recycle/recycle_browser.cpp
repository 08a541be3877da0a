/*
 * Keeps copies of the rows of all added entries in three in-memory tables and shows them through
 * views that narrow one another. Each copied row carries its entry's number in an extra column, so
 * entries can share the tables even where their bill IDs coincide. A move in the entry view sets
 * the range of the bill view, and a move there sets the ranges of the two row views. Adding and
 * deleting entries and going to the first one also end with that refresh.
 */
#include "model/recycle/recycle_browser.h"

#include "data/provider/custom_provider.h"
#include "foundation/files/file_names.h"
#include "model/recycle/recycled_rows.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>

namespace kovalt {

namespace {

constexpr int kNoFile = -1;
constexpr QStringView kFileID = u"FileID";
const QString kOwnerIndex = u"idxOwner"_s;

// `FileID` is appended behind the columns of the record class, so its position equals the value
// count of a source record. AddCopy relies on this: a source with 20 values fills columns 0 to 19,
// and the entry number goes into column 20.
void OpenWithFileID(TlmDataSet& table, TlmDataView& view, QStringView ownerFields)
{
    table.Fields().Add(kFileID, FieldType::Integer);
    table.AddIndex(kOwnerIndex, ownerFields);
    OpenInMemory(table);
    view.SetDataSet(&table);
    view.SetIndexName(kOwnerIndex);
    view.Open();
}

TlmDataRecord& AddCopy(TlmDataSet& table, const TlmDataRecord& source, int fileNo)
{
    TlmDataRecord& copy = table.AppendStoredRecord();
    for (int column = 0; column < source.ValueCount(); ++column)
        copy.LoadValue(column, source.GetValue(column).GetAsVariant());
    copy.LoadInteger(source.ValueCount(), fileNo);
    return copy;
}

QString NarrowReservedCharacters(QString name)
{
    for (const QChar reserved : QStringView(u"*<>/\\?:|\""))
        name.replace(WidenReservedCharacters(reserved), reserved);
    return name;
}

// The user knows an entry by the bill that was deleted, which comes first, not by the file that keeps it.
QString DeletedBillCaption(const RecycledRows& rows, const QString& path)
{
    // The loop returns in its first pass, so only the first bill counts. A code "101" without a
    // name gives "101"; the file title serves when both are blank or there is no bill.
    for (const TKvBillsRecord& bill : rows.bills.Records()) {
        const QString caption =
            (bill.Code().trimmed() + u' ' + NarrowReservedCharacters(bill.Name()).trimmed()).trimmed();
        return caption.isEmpty() ? ExtractFileTitle(path) : caption;
    }
    return ExtractFileTitle(path);
}

} // namespace

TNodeRecycleBinDM::TNodeRecycleBinDM()
    : m_files(u"cdsFileInfo"_s)
    , m_bills(u"cdsBills"_s, TKvBillsRecord::kFields)
    , m_rations(u"cdsRations"_s, TKvRationRecord::kFields)
    , m_items(u"cdsCountPrice"_s, TKvRationRecord::kFields)
    , m_filesView(m_files)
{
    OpenWithFileID(m_bills, m_billsView, u"FileID");
    OpenWithFileID(m_rations, m_rationsView, u"FileID;BillsItemID");
    OpenWithFileID(m_items, m_itemsView, u"FileID;BillsItemID");
    m_files.AddIndex(u"idxDeleteTime", u"DeleteTime");
    OpenInMemory(m_files);
    m_filesView.SetIndexName(u"idxDeleteTime"_s);
    m_filesView.Open();
    m_filesView.OnCurrentChanged = [this](TlmDataRecord*) { ShowCurrentEntry(); };
    m_billsView.OnCurrentChanged = [this](TlmDataRecord*) { ShowCurrentBill(); };
}

void TNodeRecycleBinDM::AddEntry(int fileNo, const QString& path, const RecycledRows& rows)
{
    {
        // The scopes end before the entry itself is added, so the detail tables have finished
        // loading when the views are refreshed.
        const LoadScope bills(m_bills), rations(m_rations), items(m_items);
        for (const TKvBillsRecord& bill : rows.bills.Records()) {
            AddCopy(m_bills, bill, fileNo).LoadValue(TKvBillsRecord::Col::Name, NarrowReservedCharacters(bill.Name()));
        }
        for (const TKvRationRecord& row : rows.rations.Records())
            AddCopy(row.IsRation() ? m_rations : m_items, row, fileNo);
    }
    m_files.AddRecord([&](RecycleFileRecord& file) {
        file.SetID(fileNo);
        file.SetName(DeletedBillCaption(rows, path));
        file.SetDeleteTime(rows.deleteTime);
        file.SetFullName(path);
    });
    ShowCurrentEntry();
}

void TNodeRecycleBinDM::DeleteEntry(DeleteFile deleteFile)
{
    RecycleFileRecord* file = m_filesView.CurrentRecord();
    if (!file)
        return;
    // A file that is already gone counts as deleted. The exception comes before any row is
    // touched, so the entry then stays whole in the browser.
    if (deleteFile == DeleteFile::Yes && !QFile::remove(file->FullName()) && QFile::exists(file->FullName()))
        throw FileError(u"无法删除文件：%1"_s.arg(file->FullName()));
    for (TlmDataSet* table : {&m_items, &m_rations, &m_bills}) {
        for (TlmDataRecord* record : table->GetRecordsByIndex(kOwnerIndex, file->ID()))
            record->Delete();
    }
    file->Delete();
    ShowCurrentEntry();
}

void TNodeRecycleBinDM::First()
{
    m_filesView.First();
    ShowCurrentEntry();
}

QString TNodeRecycleBinDM::GetFullName() const
{
    const RecycleFileRecord* file = m_filesView.CurrentRecord();
    return file ? file->FullName() : QString();
}

void TNodeRecycleBinDM::ShowCurrentEntry()
{
    const RecycleFileRecord* file = m_filesView.CurrentRecord();
    // Without an entry the range holds only kNoFile, so the numbers given to AddEntry must differ
    // from it for the lists to come out empty.
    const int id = file ? file->ID() : kNoFile;
    m_billsView.SetRange(id, id);
    m_billsView.First();
    ShowCurrentBill();
}

void TNodeRecycleBinDM::ShowCurrentBill()
{
    const TlmDataRecord* bill = m_billsView.CurrentRecord();
    // The bill's FileID and ID are matched with FileID and BillsItemID of the rows: bill 7 of
    // entry 2 shows the rows under (2, 7).
    const KeyValues owner = bill ? bill->GetValues(u"FileID;ID") : KeyValues(kNoFile);
    m_rationsView.SetRange(owner, owner);
    m_itemsView.SetRange(owner, owner);
}

} // namespace kovalt
