#pragma once

#include "libraries/unit_prices/unit_price_listener.h"
#include "model/machines/machine_records.h"
#include "model/materials/cursor_link.h"
#include "model/materials/standard_files.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <vector>

namespace kovalt {

class TFeeTaxDM;
class TKvProject;
class TKvProjectRationLib;
class TProjectGLJ;

/// A fuel that only some machines burn, and the column of the machine view that shows it: "MeiQ", or "Fuel1".
struct FuelColumn
{
    QString name;
    QString column;

    bool operator==(const FuelColumn&) const = default;
};

struct LabourKind
{
    int code = 0;
    QString name;
};

/// Works out the shift prices of machines: fixed costs, operators, fuel and power, and vehicle tax.
/// New prices go straight to TProjectGLJ::MachinePriceChanged. The constructor puts the tables in the undo history.
class TMachineData : public QObject
{
    Q_OBJECT

public:
    using Machine = TKvMachinePriceRecord;
    using Detail = TKvMachineDetailRecord;

    explicit TMachineData(TProjectGLJ& resources);
    ~TMachineData() override;

    void SetActive(bool active);
    bool IsActive() const { return m_machines.Active(); }
    /// Throws when a table cannot be written.
    void SaveMachines();

    /// Indexes idxID and idxCode (the key).
    RecordTable<Machine>& lmsMachinePrice() { return m_machines; }
    RecordTable<Detail>& lmsMachineDetail() { return m_details; }
    RecordTable<MachineLabourRecord>& lmsMachineLabours() { return m_labours; }

    /// Typing into it is the whole edit, also into the fuel columns. Moving in it moves the resource view too.
    RecordView<Machine>& lmvMachinePrice() { return m_machineView; }
    RecordView<Detail>& lmvMachineDetail() { return m_detailView; }
    RecordView<MachineLabourRecord>& lmvMachineLabours() { return m_labourView; }
    void ApplyDisplayFormats();
    void GotoMachine(int id);
    /// 0 when there is none.
    int CurrentMachineID() const;
    /// Follows the last gathering, and whether unused resources are hidden.
    void RefreshVisibility();

    // By the ID of the machine's resource. Null, 0 or false when it has no row.
    Machine* FindMachine(int id) const;
    Currency GetPriceByID(int id) const;
    /// The wages in one shift.
    Currency GetLabourCost(int id) const;
    /// Then its price is a result, and cannot be typed.
    bool HasShiftCosts(int id) const { return RowHasShiftCosts(FindMachine(id)); }
    static bool RowHasShiftCosts(const Machine* machine);
    bool IsPricedMachine(int id) const;
    bool IsLibraryUsed(int libId) const;

    /// From the libraries, or empty. False when the resource has a row already, or is none that is priced.
    /// Like the addition of a resource it is never undone.
    bool AddMachine(int id);

    void CalcPrice(Machine& machine);
    void CalcAllPrices();
    /// Operators, fuel, power or water.
    bool IsMachineCostResource(QStringView key) const;
    enum class Machines { Leave, Recalculate };
    /// True when the shift prices have followed.
    bool ResourcePriceChanged(QStringView key, Machines machines, Currency price);

    // Operators.
    /// For a kind without a price of its own, that of the project's machine operator.
    Currency GetLabourPrice(int kind) const;
    /// Of the machine operator, and of the kinds that were paid like him.
    void SetLabourPrices(Currency price);
    std::vector<LabourKind> GetLabourKinds() const;
    /// Empty when there is none.
    QString GetLabourName(int kind) const;

    // What a machine consumes beyond its own columns.
    RecordRange<Detail> CompositionOf(int id) const { return m_detailsByOwner.Range(id); }
    double GetCompositionQuantity(int id, const QString& name) const;
    /// Prices the machine again. False when it does not consume that.
    bool SetCompositionQuantity(int id, const QString& name, double quantity);
    void DeleteComposition(int id);
    const std::vector<FuelColumn>& AllFuelColumns() const { return m_allFuels; }
    /// Those of the machines in the view.
    const std::vector<FuelColumn>& ViewFuelColumns() const { return m_viewFuels; }
    void RefreshFuelColumns();

    // Road fee and vehicle tax.
    TFeeTaxDM& FeeTax() const { return *m_feeTax; }
    Currency GetRoadTax(QStringView key) const;
    /// Records it in the project. The standard that was open stays when the file is not found.
    bool OpenFeeTaxFile(const QString& fileName, FileSearch search);
    /// The same, and tells the unit-price file.
    bool LoadFeeTaxFile(const QString& fileName, FileSearch search);
    /// Undo and redo of a choice: the standard that the project named then is in use again, none for no name. One
    /// whose file has gone since leaves none open, as when a project is opened.
    void PutBackFeeTaxFile(const QString& fileName);
    /// It prices nothing.
    void RefreshRoadTax();

    // The unit-price file.
    void ApplyUnitPriceFile();
    /// False without an open file.
    bool WriteToUnitPriceFile();
    void ApplySharedChange(const SharedPriceChange& change);
    void ApplySharedComposition(const UnitPriceMachineDetailRecord& source, QStringView key, QStringView ownerKey);

signals:
    void FuelColumnsChanged();

private:
    struct LibraryMachine
    {
        const MachineCostRecord* costs = nullptr;
        const TKvProjectRationLib* library = nullptr;
    };

    void InstallViewRules();
    void CreateDefaultLabours();
    MachineLabourRecord* FindLabour(int kind) const;
    Detail* FindDetail(int id, const QString& name) const;
    LibraryMachine FindLibraryMachine(const QString& key) const;
    void CopyLibraryComposition(int id, const ResourceKey& key, const TKvProjectRationLib& library);
    Currency FuelCosts(const Machine& machine) const;
    void AddCompatibilityNote();

    void Report(SharedPriceTable table, TlmDataRecord& record, const QString& key = {});
    void ReportMachine(Machine& machine);
    void TakeFixedCostRate();
    void TakeMachine(int id, const ResourceKey& key);
    void OpenSharedFeeTaxFile(const QString& name);
    void ApplySharedMachinePrice(const UnitPriceMachineRecord& source, const QString& key);

    TProjectGLJ& m_resources;
    TKvProject& m_project;
    RecordTable<Machine> m_machines{u"MachinePrice"_s};
    RecordTable<Detail> m_details{u"MachineDetail"_s};
    RecordTable<MachineLabourRecord> m_labours{u"MachineLabours"_s};
    RecordIndex<Machine> m_machinesById = m_machines.AddIndex(u"idxID", u"ID");
    RecordIndex<Detail> m_detailsByOwner = m_details.AddIndex(u"idxOwner", u"OwnerID;Code");
    RecordView<Machine> m_machineView{m_machines};
    RecordView<Detail> m_detailView{m_details};
    RecordView<MachineLabourRecord> m_labourView{m_labours};
    CursorLink m_link{m_machineView};
    // Every machine line of every ration asks for its row. Undo changes rows unannounced, so entries are checked.
    mutable QHash<int, RecordPtr> m_foundById;

    std::unique_ptr<TFeeTaxDM> m_feeTax;
    std::vector<FuelColumn> m_allFuels;
    std::vector<FuelColumn> m_viewFuels;
    bool m_updating = false; // what is being written is not to be reported to the unit-price file
};

} // namespace kovalt
