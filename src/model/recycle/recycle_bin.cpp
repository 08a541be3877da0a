/*
 * Keeps deleted bills as files in a folder belonging to the project and offers them for restoring.
 * While an Entry is open, the Add methods collect the deleted rows in memory, and Write turns them
 * into one file. Files are not removed when a deletion is undone or an entry restored, since both
 * can be reversed; instead the record pointers kept per path tell whether an entry is offered.
 * ProjectSaved then removes the files that are settled, and the destructor those created since the
 * last save.
 */
#include "model/recycle/recycle_bin.h"

#include "data/history/operation_manager.h"
#include "model/bills/bills_item.h"
#include "model/history/backup_folders.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/recycle/bill_restorer.h"
#include "model/recycle/recycle_browser.h"
#include "model/recycle/recycled_rows.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFile>

namespace kovalt {

namespace {

const QString kExtension = u".pdn"_s;

// Prefers the code to the name; text of blanks alone counts as missing.
QString EntryName(const TKvBillsRecord& bill)
{
    for (const QString& text : {bill.Code().trimmed(), bill.Name().trimmed()}) {
        if (!text.isEmpty())
            return SanitizeFileName(text);
    }
    return u"未命名"_s;
}

} // namespace

// Entries may nest while one deletion triggers others. Only the outermost creates the collection,
// and inner ones add their bills to it, so the result is a single file named after the first bill.
TPersistentData::Entry::Entry(TPersistentData& bin, const TKvBillsItem& bill)
    : m_bin(bin)
    , m_outermost(!bin.m_collected)
{
    if (m_outermost) {
        bin.m_collected = std::make_unique<RecycledRows>();
        bin.m_entryBill = bill.GetRecord();
    }
    bin.KeepBill(bill.Record());
    for (const TKvBillsItem* below : bill.Descendants())
        bin.KeepBill(below->Record());
}

// Drops the collected rows whether or not they were written, so leaving the scope without calling
// Write leaves no file behind.
TPersistentData::Entry::~Entry()
{
    if (m_outermost) {
        m_bin.m_collected.reset();
        m_bin.m_entryBill = {};
        m_bin.m_deletedRestores.clear();
    }
}

// Does nothing in an inner entry, whose rows are written with the outermost one.
void TPersistentData::Entry::Write()
{
    if (m_outermost)
        m_bin.WriteEntry();
}

TPersistentData::TPersistentData(TKvProject& project)
    : m_project(project)
{
}

// Without a save, the deletions behind these files never reached the stored project, so the files
// must not outlive it.
TPersistentData::~TPersistentData()
{
    for (const QString& path : std::as_const(m_createdFiles))
        QFile::remove(path);
}

void TPersistentData::KeepBill(const TKvBillsRecord& bill)
{
    // Needs an open entry; unlike the Add methods, it does not check for one.
    RecycledRows::Keep(m_collected->bills, bill);
    for (auto restored = m_restoredBills.cbegin(); restored != m_restoredBills.cend(); ++restored) {
        // Compares addresses, not IDs: the question is whether this very record came from an
        // earlier restore.
        if (restored.value().get() == &bill)
            m_deletedRestores.append(restored.key());
    }
}

// Like the other Add methods, ignores rows deleted while no entry is open.
void TPersistentData::AddRation(const TKvRationRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->rations, record);
}

void TPersistentData::AddGLJ(const TKvGLJRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->lines, record);
}

void TPersistentData::AddFZ(const TKvFZAdjustRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->parameters, record);
}

void TPersistentData::AddPB(const TKvPBAdjustRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->proportions, record);
}

void TPersistentData::AddXS(const TKvXSAdjustRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->coefficients, record);
}

void TPersistentData::AddYSRate(const TKvYSRateRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->rates, record);
}

void TPersistentData::AddMMr(const TKvMultiMinorRationRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->variants, record);
}

void TPersistentData::AddMMg(const TKvMultiMinorGLJRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->variantLines, record);
}

void TPersistentData::AddFormula(const TKvExprsRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->exprs, record);
}

void TPersistentData::AddDrawingQuantity(const TKvDrawingQuantityRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->drawingLines, record);
}

void TPersistentData::AddFTDetail(const TKvFTDetailRecord& record)
{
    if (m_collected)
        RecycledRows::Keep(m_collected->shares, record);
}

QString TPersistentData::GetFolder() const
{
    return NodeRecycleBinFolder(m_project.BaseData().FileName());
}

// Counts up until a name is free: A.pdn, then A_1.pdn, then A_2.pdn. Needs at least one collected
// bill, and a folder path that ends with a separator.
QString TPersistentData::NewFileName() const
{
    const QString stem = GetFolder() + EntryName(*m_collected->bills.GetRecord(0));
    QString path = stem + kExtension;
    for (int number = 1; QFile::exists(path); ++number)
        path = stem + u'_' + QString::number(number) + kExtension;
    return path;
}

void TPersistentData::WriteEntry()
{
    const TKvProjBaseData& file = m_project.BaseData();
    if (!HasFolder())
        return;
    if (!QDir(GetFolder()).exists())
        WriteBackupDescription(GetFolder(), file.BuildProjectPath(), file.GetProjectName());
    // Chosen before writing, as the new file would otherwise count as taken.
    const QString path = NewFileName();
    m_collected->deleteTime = DateTime::Now();
    m_collected->Write(path);
    m_createdFiles.append(path);
    m_deletedBills.insert(path, m_entryBill);
    // The name may have belonged to an earlier file that is gone by now. Its old state must not
    // hide the new entry.
    m_restoredBills.remove(path);
    m_supersededFiles.remove(path);
    // A restored bill deleted again lives on in the new entry alone; undoing that deletion or the restore must not
    // bring its former entry back.
    for (const QString& former : std::as_const(m_deletedRestores))
        m_supersededFiles.insert(former);
}

bool TPersistentData::HasFolder() const
{
    return !m_project.BaseData().IsNew();
}

QStringList TPersistentData::ListFiles() const
{
    if (!HasFolder())
        return {};
    const QString folder = GetFolder();
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({u'*' + kExtension}, QDir::Files | QDir::Hidden)) {
        if (IsOffered(folder + name))
            paths.append(folder + name);
    }
    return paths;
}

void TPersistentData::BrowseFile(const QString& path, TNodeRecycleBinDM& browser, int fileNo)
{
    RecycledRows rows;
    rows.Read(path);
    browser.AddEntry(fileNo, path, rows);
}

// Gives back the paths that could not be read, so one bad file does not hide the rest.
QStringList TPersistentData::Browse(TNodeRecycleBinDM& browser) const
{
    QStringList unreadable;
    int fileNo = 0;
    for (const QString& path : ListFiles()) {
        try {
            // The number rises even if reading fails, so it matches the position in the list: with
            // the second of three files unreadable, the browser gets 1 and 3.
            BrowseFile(path, browser, ++fileNo);
        } catch (const Error&) {
            unreadable.append(path);
        }
    }
    browser.First();
    return unreadable;
}

// False means that the entry is gone or no longer offered. True means only that the file was read
// and processed, even if it held no bills.
bool TPersistentData::Restore(const QString& path, TKvBillsItem& target, RestoreOptions options)
{
    if (!QFile::exists(path) || !IsOffered(path))
        return false;
    RecycledRows rows;
    rows.Read(path);
    // Opened after reading, so a file that fails to load leaves no undo step.
    const UndoStep step(m_project.OpManager(), u"还原节点"_s);
    if (const TKvBillsItem* bill = RestoreBills(rows, target, options))
        m_restoredBills.insert(path, bill->GetRecord());
    return true;
}

// Undoing the restore takes the record out of its data set, which makes the entry available again.
// A superseded entry stays hidden regardless.
bool TPersistentData::IsRestored(const QString& path) const
{
    if (m_supersededFiles.contains(path))
        return true;
    const RecordPtr bill = m_restoredBills.value(path);
    return bill && bill->IsInDataSet();
}

// True once the deletion has been undone. Redoing it takes the record out again, and the entry
// reappears.
bool TPersistentData::IsBillBack(const QString& path) const
{
    const RecordPtr bill = m_deletedBills.value(path);
    return bill && bill->IsInDataSet();
}

bool TPersistentData::IsOffered(const QString& path) const
{
    return !IsRestored(path) && !IsBillBack(path);
}

void TPersistentData::ProjectSaved()
{
    // The deletions stay undoable after the save; only those already undone are over.
    for (const QString& path : m_deletedBills.keys()) {
        // keys() returns a copy of the paths, so entries can be removed from the map inside the
        // loop.
        if (IsBillBack(path)) {
            QFile::remove(path);
            m_deletedBills.remove(path);
        }
    }
    // Must run before the sets are cleared, because IsRestored reads both of them.
    for (const QString& path : m_restoredBills.keys()) {
        if (IsRestored(path))
            QFile::remove(path);
    }
    m_restoredBills.clear();
    m_supersededFiles.clear();
    // From here on the remaining files belong to the saved project, and the destructor leaves them
    // alone.
    m_createdFiles.clear();
}

} // namespace kovalt
