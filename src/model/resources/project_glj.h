#pragma once

#include "data/history/operation_manager.h"
#include "libraries/unit_prices/unit_price_listener.h"
#include "model/resources/project_glj_record.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>

namespace kovalt {

class PricePropagation;
class ResourceSharing;
class ResourceViews;
class TElectricityCalcDM;
class TKvProject;
class TKvUnitPriceLib;
class TMachineData;
class TMaterialData;

class EKvProjectGLJ : public Error
{
public:
    using Error::Error;
};

// Library IDs that name no attached library.
inline constexpr int kActiveLibID = -1;
inline constexpr int kUserLibID = -10000;

// The project properties that remember what was typed as the price of labour and of operators.
inline constexpr QStringView kLabourPriceProperty = u"LabourPrice";
inline constexpr QStringView kMachineLabourPriceProperty = u"MachineLabourPrice";

/// Stands for the part of the filter that is set already.
inline const QString kKeepFilterPart = u"Default"_s;

/// Whether a resource that the given library lacks is also sought in the national norm books and the user's library.
enum class ResourceSearch { GivenLibrary, Everywhere };

struct ResolvedResource
{
    TKvProjectGLJRecord* record = nullptr;
    /// Where a search found it; otherwise the ID that was given.
    int libId = 0;
};

/// How far a new price is carried.
struct PriceChange
{
    /// The material, machine and electricity prices that use it are worked out again.
    bool updateDependants = true;
    /// So are the rations and bills, if the project calculates in real time.
    bool realTime = false;
    /// It came through the unit-price file: only lines and items take it, with the base price and the category.
    bool queued = false;
};

/// Every resource that a project uses, once each. Prices flow from here into the rations and amounts flow back.
/// Look-ups never throw: they give null, -1, 0 or an empty text. Giving a row the key of another throws EKvProjectGLJ.
class TProjectGLJ : public QObject
{
    Q_OBJECT

public:
    using Record = TKvProjectGLJRecord;

    explicit TProjectGLJ(TKvProject& project);
    ~TProjectGLJ() override;

    TKvProject& Project() const { return m_project; }
    TMaterialData& MaterialData() const { return *m_materials; }
    TMachineData& MachineData() const { return *m_machines; }
    TElectricityCalcDM& ElectricityCalc() const { return *m_electricity; }
    /// The linked unit-price file, or null when none is open.
    TKvUnitPriceLib* UnitPriceFile() const;

    /// Indexes idxSort, idxCode (the key), idxID and idxType.
    RecordTable<Record>& lmsProjectGLJ() { return m_table; }
    const RecordTable<Record>& lmsProjectGLJ() const { return m_table; }

    void SetActive(bool active);
    bool IsActive() const { return m_table.Active(); }
    /// Also opens the material and machine tables. Refused while neither the bills nor the resource lines are open.
    void SetViewsActive(bool active);
    bool ViewsActive() const { return m_viewsActive; }
    void SaveData();
    /// False when the linked file could not be written.
    bool SaveUnitPriceFile();

    // Finding resources.
    int RecordCount() const { return m_table.RecordCount(); }
    RecordRange<Record> Records() const { return m_table.Records(); }
    /// In the order of their IDs.
    RecordRange<Record> RecordsOfType(ResourceType type) const { return m_byType.Range(static_cast<int>(type)); }
    RecordRange<Record> RecordsByKey() const { return m_byKey.Records(); }
    Record* FindByID(int id) const;
    Record* FindByKey(QStringView key) const;
    /// Of several with that code, the first whose name has no "-".
    Record* FindByCode(const QString& code) const;
    Record* FindByName(const QString& name) const;
    Record* FindByShortName(const QString& shortName) const;
    /// Among the code and its variants, the one with the key's name, specification and unit.
    Record* FindVariant(QStringView key) const;
    /// In the project, else in the libraries; nothing is added. Codes under seven characters find nothing.
    const LibraryResourceRecord* FindCodeAnywhere(const QString& code, int libId) const;
    Record* MachineLabourGLJ() const;
    int IDByKey(QStringView key) const { return IdOf(FindByKey(key)); }
    int IDByCode(const QString& code) const { return IdOf(FindByCode(code)); }
    static int IdOf(const Record* resource) { return resource ? resource->ID() : -1; }
    bool ExistsCodeName(const QString& code, const QString& name) const;
    QString GetCode(int id) const;
    QString GetName(int id) const;
    QString GetKeyText(int id) const;
    Currency GetBudgetPrice(int id) const;
    Currency GetBudgetPriceByKey(QStringView key) const;
    bool GetIsEvaluate(int id) const;
    void SetIsEvaluate(int id, bool evaluate);
    /// By a ration's line or by an item.
    bool IsGLJUsed(const Record* resource) const;
    bool IsKeyUsed(QStringView key) const { return IsGLJUsed(FindByKey(key)); }
    /// False when there are calculated materials but the project names no known standard for their data.
    bool MaterialFileValid() const;

    // Adding resources. Additions are never undone, since other projects may share them by then.
    int NextID() const;
    /// Has its ID and the defaults of a new row, and is inside an edit that the caller ends: see FillNewRecord.
    Record* NewRecord();
    /// NewRecord, filled; a machine gets its shift price too.
    Record* AppendRecord(const std::function<void(Record&)>& fill);
    /// The project's resource with that key, copied from a library if need be. "1001001;;;" is sought by code alone.
    ResolvedResource AddGLJ(int libId, const QString& key, ResourceSearch search);
    int AddGLJGetID(int libId, const QString& key, ResourceSearch search);
    /// The name may be empty; only then is the user's library tried too.
    Record* AddGLJByCode(int libId, const QString& code, const QString& name = {});
    /// Null also when the project has a resource of that name already.
    Record* AddFromLibraryByName(int libId, const QString& name);
    /// A copy under the next code of its family, such as "1001001-2".
    Record* AddVariant(int id, EditState edit = EditState::Closed);
    QString NextVariantCode(const QString& code) const;
    void InitBudgetPrice(Record& resource) const;
    void AddLineResources();
    void AddMachineFuelResources();
    struct LabourResources
    {
        Record* labour = nullptr;
        Record* machineLabour = nullptr;

        explicit operator bool() const { return labour && machineLabour; }
    };
    /// Throws EKvProjectGLJ when no national norm book can supply them.
    LabourResources EnsureLabourResources();
    /// What imports could not resolve. They add to it, report it and clear it.
    QStringList& FailedCodes() { return m_failedCodes; }
    /// False when the current resource is no new one, or the user's library has it.
    bool SaveCurrentToUserLib();
    /// How many were added.
    int SaveAllToUserLib();

    // Prices.
    /// These two store the price and carry it on, in real time.
    void SetBudgetPrice(int id, Currency price);
    void SetBasePrice(int id, Currency price);
    /// Rounds the price, and leaves rations and bills to the next calculation. False when no resource has the key.
    bool SetBudgetPriceByKey(QStringView key, Currency price);
    /// These carry on what the resource holds already.
    void ApplyPriceChange(Record* resource, PriceChange change = {});
    /// The same for many, as one wave: what depends on several of them is worked out once.
    void ApplyPriceChanges(std::span<Record* const> resources, PriceChange change = {});
    void ApplyBasePriceChange(Record* resource, PriceChange change = {});
    void PropagateCalculateType(const Record* resource);
    /// Brings lines and items up to the prices that other projects have changed in the shared file.
    void FlushPriceChanges();
    bool HasWaitingPrices() const;
    /// Whether the price of an operator, a fuel or power has changed and the shift prices have yet to follow.
    bool MachinesDirty() const;
    void SetTenderPrices(double coefficient);
    /// Gives the resource the composite price, unless that is 0.
    void SetElectricityPrice(int id);
    /// Puts back the prices of labour and operators as they were last typed.
    void ApplyLabourPriceProperty();
    // For the material and machine prices, when they have worked one out.
    void MaterialPriceChanged(int id);
    void MachinePriceChanged(int id, Currency price);

    // The whole project.
    void GatherAmounts();
    /// Whether the last gathering found an amount of it.
    bool IsGathered(int id) const { return m_gathered.contains(id); }
    void RecalcAllPrices();
    void GatherAndRecalc();
    void RecalcBillsIfChanged();
    void RoundPrices();
    void ResetPeriodQtyCoe();
    void FillCategoryIDs();
    /// Sets them to 0 in every row.
    void ClearColumns(std::span<const FloatColumn> columns);

    // The repairs of a project that is being opened, in their order.
    void ApplyCorrections();
    void MergeDuplicates();
    void ApplyLineCorrections();
    void FixDataError();
    /// The duplicate check that the user asks for.
    void MergeSameCodeName();

    // The resource page. Typing into its view is the whole edit.
    RecordView<Record>& lmvProjectGLJ() const;
    TlmDataView& lmvRelatedBills() const;
    TlmDataView& lmvRelatedRations() const;
    void ApplyDisplayFormats();
    /// Whether the grid offers the cell for editing, for a column that is not read-only.
    static bool CanEdit(const Record& resource, int column);
    Record* CurrentRecord() const;
    int CurrentID() const { return IdOf(CurrentRecord()); }
    bool LocateID(int id);
    void GotoFirst();
    void RememberCurrent() { m_rememberedId = CurrentID(); }
    void RestoreCurrent();
    bool IsCurrentMaterial() const;
    bool IsCurrentSemiFinished() const;
    bool IsCurrentNew() const;
    bool IsConcreteCategory() const;
    bool IsCurrentCalcMaterial() const;
    // Whether they use the current resource.
    bool IsRelatedBill(int billId) const;
    bool IsRelatedRation(int rationId) const;
    int RelatedBillCount() const;
    void ShowBillRations(int billId);
    enum class Position { Keep, First };
    /// Two filter texts, both of which a resource must meet. See kKeepFilterPart.
    void SetFilter(const QString& part1, const QString& part2, Position position);
    void RefreshFilter(Position position);
    bool HideUnused() const;
    void SetHideUnused(bool hide);
    void RefreshViews();
    // For the view's rows from `first` to `last`; true when any was added or removed.
    bool AddCalcMaterials(int first, int last);
    bool RemoveCalcMaterials(int first, int last);
    void CalcMaterialRange(int first, int last);

    // The unit-price file.
    void LoadFromUnitPriceFile();
    enum class FileResources { Update, Replace };
    /// With the machine and material data. False without an open file.
    bool WriteToUnitPriceFile(FileResources resources);
    /// Reports a change whose record is the project's row; the sender need not be filled in.
    void ForwardChange(const SharedPriceChange& change);
    /// Applies one whose record is the file's row.
    void ApplyUnitPriceChange(const SharedPriceChange& change);
    /// While a step of this project's history, or of a project that shares its file, is being passed on.
    bool IsSynchronising() const;
    // For the project's undo hooks. Steps of tables that are not shared are allowed, and otherwise ignored.
    bool AllowsUndoRedo(const HistoryStep& step) const;
    void ForwardUndoRedo(const HistoryStep& step, TlmOperationManager::Direction direction);

signals:
    /// Another resource is current, and its related bills and rations are known.
    void CurrentChanged();
    void ResourceChanged(kovalt::TKvProjectGLJRecord* resource);

private:
    void AfterRecordChanged(Record& resource);
    void MergeIntoUserLib();
    void CollectGathered();
    void RationLibOpened(int rawLibId);
    Record* AddFromUserLib(const QString& key, Record* existing);
    void TakeBudgetPrice(Record* resource, Currency price);
    void AddPriceRows(const Record* resource);

    TKvProject& m_project;
    RecordTable<Record> m_table;
    RecordIndex<Record> m_byKey;
    RecordIndex<Record> m_byId;
    RecordIndex<Record> m_byType;
    // What was found before. Undo changes rows unannounced, so each entry is checked when it is used.
    mutable std::vector<RecordPtr> m_foundById;
    mutable RecordPtr m_machineLabour;

    std::unique_ptr<PricePropagation> m_prices;
    std::unique_ptr<ResourceSharing> m_sharing;
    std::unique_ptr<ResourceViews> m_views;
    std::unique_ptr<TMaterialData> m_materials;
    std::unique_ptr<TMachineData> m_machines;
    std::unique_ptr<TElectricityCalcDM> m_electricity;

    QSet<int> m_gathered;
    QStringList m_failedCodes;
    int m_rememberedId = -1;
    bool m_viewsActive = false;
    bool m_hasGathered = false;
    bool m_gathering = false;
    bool m_correcting = false;
};

} // namespace kovalt
