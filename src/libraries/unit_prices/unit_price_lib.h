#pragma once

#include "data/provider/property_table.h"
#include "libraries/library_pool.h"
#include "libraries/unit_prices/unit_price_listener.h"
#include "libraries/unit_prices/unit_price_records.h"

#include <cstdint>

namespace kovalt {

struct GLJCorrection;

class EKvUnitPriceLib : public Error
{
public:
    using Error::Error;
};

/// The named properties of a unit-price file.
class TKvUnitPriceProperty
{
public:
    void SetConnection(SqlDatabase* connection) { m_table.SetConnection(connection); }

    /// The vehicle-tax standard of the machine prices.
    QString GetFeeTaxFile() const;
    void SetFeeTaxFile(const QString& fileName);
    /// The factor on the fixed part of shift prices; -1 when the file has none.
    double GetMachineBBFeeRate() const;
    void SetMachineBBFeeRate(double rate);

private:
    TKvPropertyTable m_table{nullptr, QStringLiteral("Property")};
};

/// An open unit-price file: the budget prices, and what they are calculated from, that several projects may share.
/// Giving a resource or a calculated material a key that another has throws EKvUnitPriceLib.
class TKvUnitPriceLib : public PooledFile
{
public:
    struct SaveResult
    {
        bool saved = false;            // else the user has been told why not
        bool resourcesChanged = false; // then the revision has gone up
    };

    TKvUnitPriceLib();
    ~TKvUnitPriceLib();
    Q_DISABLE_COPY_MOVE(TKvUnitPriceLib)

    // For the pool. Without a file name the new file stays unsaved until SaveAs.
    bool Open(const QString& fileName);
    bool CreateFromTemplate(const QString& fileName);

    [[nodiscard]] SaveResult Save();
    bool SaveAs(const QString& fileName);
    bool IsOpen() const { return m_archiver.IsConnected() && m_resources.Active(); }
    /// Made from the template, and without a name of its own.
    bool IsNew() const { return m_isNew; }
    /// Until a save has reached the file.
    bool HasChanges() const;

    /// Empty while it is new.
    QString FileName() const { return m_isNew ? QString() : m_archiver.FileName(); }
    TKvUnitPriceFileArchiver& Archiver() { return m_archiver; }
    SqlDatabase& GetConnection() const { return m_archiver.GetConnection(); }
    QString GetTitle() const { return m_archiver.GetTitle(); }
    void SetTitle(const QString& title) { m_archiver.SetTitle(title); }
    /// Counts the saves that changed the resources.
    int GetRevision() const { return m_archiver.GetRevision(); }
    TKvUnitPriceProperty& Properties() { return m_properties; }

    void AddListener(IKvSharedUnitPriceListener* listener);
    void RemoveListener(IKvSharedUnitPriceListener* listener);
    void Broadcast(const SharedPriceChange& change) const;
    /// While a project replays an undo step into the file, a key may be there twice.
    bool Replaying() const { return m_replaying; }
    void SetReplaying(bool replaying) { m_replaying = replaying; }

    // Null, -1, empty or 0 when there is none.
    UnitPriceGLJRecord* FindGLJ(QStringView key) const;
    UnitPriceGLJRecord* FindGLJByID(int id) const;
    int FindGLJID(QStringView key) const;
    QString GetGLJKeyByID(int id) const;
    UnitPriceMachineRecord* FindMachinePrice(QStringView key) const;
    UnitPriceMaterialRecord* FindMaterialPrice(QStringView key) const;
    Currency GetMachineLabourPrice(int code) const;

    /// Above every ID in use, also by the rows that a deleted resource has left behind.
    int NextGLJID() const;
    /// Gives the new row its ID and has the rest filled within the same edit.
    UnitPriceGLJRecord& AppendGLJ(const std::function<void(UnitPriceGLJRecord&)>& fill);
    void ClearMaterialData();
    /// With its freight, its sources and its rations.
    void DeleteMaterialPrice(UnitPriceMaterialRecord& material);

    // Each table's Locate is indexed on its key, and on OwnerID where it has one ("idxOwnerID").
    RecordTable<UnitPriceGLJRecord>& lmsGLJList() { return m_resources; }
    RecordTable<UnitPriceMachineRecord>& lmsMachinePrice() { return m_machines; }
    RecordTable<UnitPriceMachineDetailRecord>& lmsMachineDetail() { return m_machineDetails; }
    RecordTable<UnitPriceLabourRecord>& lmsMachineLabours() { return m_labours; }
    RecordTable<UnitPriceMaterialRecord>& lmsMtPrice() { return m_materials; }
    RecordTable<UnitPriceFreightRecord>& lmsMtTransPrice() { return m_freights; }
    RecordTable<UnitPriceSupplyRecord>& lmsMtOrgPrice() { return m_supplies; }
    RecordTable<UnitPriceRationRecord>& lmsMtRations() { return m_rations; }
    /// Its key is "RationID;RGLJID".
    RecordTable<UnitPriceRationLineRecord>& lmsMtGLJList() { return m_rationLines; }
    RecordTable<UnitPriceMinorRecord>& lmsMtMinorRation() { return m_minors; }
    RecordTable<UnitPriceCoefficientRecord>& lmsMtXSAdjust() { return m_coefficients; }
    RecordTable<UnitPriceRationLibRecord>& lmsMtRationLibs() { return m_rationLibs; }

private:
    void AddIndexes();
    bool OpenArchive(const QString& fileName);
    void Load();
    void Repair(bool mayWrite);
    void SaveDataSets();
    bool HasChangedTables() const;
    SaveResult Store(const std::function<bool()>& pack);
    void CheckUnique(const TlmDataSet& table, const ResourceKeyRecord& record, QStringView message) const;

    bool ApplyGLJCorrections();
    void RenameResource(int id, const ResourceKey& key);
    void CorrectMaterialPrices(const GLJCorrection& correction);
    void MoveMaterialPrice(UnitPriceMaterialRecord& material, int id);
    void RemoveDuplicateResources();
    void RedirectRationLines(const QHash<int, int>& survivors);
    void RemoveDuplicateMaterials();

    TKvUnitPriceFileArchiver m_archiver;
    TKvUnitPriceProperty m_properties;
    RecordTable<UnitPriceGLJRecord> m_resources{u"GLJList"_s};
    RecordTable<UnitPriceMachineRecord> m_machines{u"MachinePrice"_s};
    RecordTable<UnitPriceMachineDetailRecord> m_machineDetails{u"MachineDetail"_s};
    RecordTable<UnitPriceLabourRecord> m_labours{u"MachineLabours"_s};
    RecordTable<UnitPriceMaterialRecord> m_materials{u"MaterialPrice"_s};
    RecordTable<UnitPriceFreightRecord> m_freights{u"MaterialTransPrice"_s};
    RecordTable<UnitPriceSupplyRecord> m_supplies{u"MaterialOrgPrice"_s};
    RecordTable<UnitPriceRationRecord> m_rations{u"MaterialRations"_s};
    RecordTable<UnitPriceRationLineRecord> m_rationLines{u"MaterialGLJList"_s};
    RecordTable<UnitPriceMinorRecord> m_minors{u"MaterialMinorRation"_s};
    RecordTable<UnitPriceCoefficientRecord> m_coefficients{u"MaterialXSAdjust"_s};
    RecordTable<UnitPriceRationLibRecord> m_rationLibs{u"MaterialRationLibs"_s};
    const std::array<TlmDataSet*, 12> m_tables{&m_resources,   &m_machines, &m_machineDetails, &m_labours,
                                               &m_materials,   &m_freights, &m_supplies,       &m_rations,
                                               &m_rationLines, &m_minors,   &m_coefficients,   &m_rationLibs};
    std::vector<IKvSharedUnitPriceListener*> m_listeners;
    int m_lowestUnusedId = 0; // the indexes lag during a bulk update
    // The working database's count of changed rows when the file last held all of it; the properties are written
    // straight into it.
    std::int64_t m_changesInFile = -1;
    bool m_isNew = false;
    bool m_repairing = false;
    bool m_replaying = false;
    bool m_fileIsBehind = false;      // a save has reached the working copy but not the file
    bool m_revisionIsUnsaved = false; // and had raised the revision
};

/// The open unit-price files.
class TKvUnitPriceLibs : public LibraryPool<TKvUnitPriceLib>
{
public:
    /// Makes a file from the template and opens it; kNoFileHandle when that fails.
    int CreateNew(const QString& fileName);
};

TKvUnitPriceLibs& GetUnitPriceLibs();

} // namespace kovalt
