#pragma once

#include "data/dataset/record.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>

namespace kovalt {

class TKvBillsItem;
class TKvBillsRecord;
class TKvDrawingQuantityRecord;
class TKvExprsRecord;
class TKvFTDetailRecord;
class TKvFZAdjustRecord;
class TKvGLJRecord;
class TKvMultiMinorGLJRecord;
class TKvMultiMinorRationRecord;
class TKvPBAdjustRecord;
class TKvProject;
class TKvRationRecord;
class TKvXSAdjustRecord;
class TKvYSRateRecord;
class TNodeRecycleBinDM;
struct RecycledRows;

struct RestoreOptions
{
    /// The bill takes the target's place instead of following it. A target that holds anything goes to the bin.
    bool replace = false;
    /// Bills get the quantity 1, rations and drawing quantities 0.
    bool noQuantities = false;
};

/// The recycle bin of a project: one file for each deleted bill, with all that belonged to it. A project that has never
/// been written keeps none: its bin would follow a name that is no file's, such as that of a section that an import
/// is still building and may never register.
class TPersistentData
{
public:
    /// Brackets the deletion of a bill. It copies the bill and those below it; the modules add their rows as they
    /// delete them. Without Write, nothing is kept. An entry inside another one joins it.
    class [[nodiscard]] Entry
    {
    public:
        Entry(TPersistentData& bin, const TKvBillsItem& bill);
        ~Entry();
        Q_DISABLE_COPY_MOVE(Entry)

        void Write();

    private:
        TPersistentData& m_bin;
        bool m_outermost;
    };

    explicit TPersistentData(TKvProject& project);
    /// Removes the entries of deletions that were never saved.
    ~TPersistentData();
    Q_DISABLE_COPY_MOVE(TPersistentData)

    // Rows that are about to be deleted. Outside an Entry they are not kept.
    void AddRation(const TKvRationRecord& record);
    void AddGLJ(const TKvGLJRecord& record);
    void AddFZ(const TKvFZAdjustRecord& record);
    void AddPB(const TKvPBAdjustRecord& record);
    void AddXS(const TKvXSAdjustRecord& record);
    void AddYSRate(const TKvYSRateRecord& record);
    void AddMMr(const TKvMultiMinorRationRecord& record);
    void AddMMg(const TKvMultiMinorGLJRecord& record);
    void AddFormula(const TKvExprsRecord& record);
    void AddDrawingQuantity(const TKvDrawingQuantityRecord& record);
    void AddFTDetail(const TKvFTDetailRecord& record);

    /// It follows the name of the project's file.
    QString GetFolder() const;
    /// The files of the entries that can be restored.
    QStringList ListFiles() const;
    /// Adds the entry to the browser. Throws when the file cannot be read.
    static void BrowseFile(const QString& path, TNodeRecycleBinDM& browser, int fileNo);
    /// Every entry, with the oldest one current. Gives the files that could not be read.
    QStringList Browse(TNodeRecycleBinDM& browser) const;

    /// Puts the entry back, with new IDs, as one undo step, and marks it restored. False when the file is gone or
    /// the entry is not offered.
    bool Restore(const QString& path, TKvBillsItem& target, RestoreOptions options = {});
    /// While its bill is not in the section: neither restored nor brought back by undoing its deletion.
    bool IsOffered(const QString& path) const;
    /// False again once the restored bill has left the project by undo. A restored bill deleted again keeps its
    /// former entry restored: the new entry holds it.
    bool IsRestored(const QString& path) const;

    /// The project's file has been written: new entries stay for good, and restored ones go, as do those whose
    /// deletion was undone (a save ends the redo).
    void ProjectSaved();

private:
    bool HasFolder() const;
    bool IsBillBack(const QString& path) const;
    void KeepBill(const TKvBillsRecord& bill);
    void WriteEntry();
    QString NewFileName() const;

    TKvProject& m_project;
    std::unique_ptr<RecycledRows> m_collected; // of the open entry
    RecordPtr m_entryBill;                     // the bill whose deletion the open entry records
    QMap<QString, RecordPtr> m_deletedBills;   // by file, while the deletion can be undone
    // Since the last save.
    QStringList m_createdFiles;
    QMap<QString, RecordPtr> m_restoredBills; // by file
    QSet<QString> m_supersededFiles;          // restored, and the bill deleted again since
    QStringList m_deletedRestores;            // files whose restored bill the open entry deletes
};

} // namespace kovalt
