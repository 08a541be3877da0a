/*
 * Keeps the project's machine tables: a price row for a machine resource, the composition rows
 * tied to it by OwnerID, and the wages by kind of operator. AddMachine takes the costs from a
 * ration library or else from the custom machines, copies the composition and has the price worked
 * out last. Changed machine and labour rows are reported through the tables' AfterRecordChanged
 * handlers. The tables must be active first: AddMachine and SaveMachines do nothing otherwise.
 */
#include "model/machines/machine_data.h"

#include "data/archive/database_archivers.h"
#include "data/dataset/record_copy.h"
#include "data/provider/table_provider.h"
#include "libraries/prices/fee_tax_file.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/resources/custom_machine.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/machines/machine_costs.h"
#include "model/materials/exact_amounts.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/text_encoding.h"

#include <QScopedValueRollback>

namespace kovalt {

namespace {

constexpr int kMachineOperator = 0;
// The position in this array becomes the Code of the labour row, to which a machine's RGType
// refers. Reordering the names would no longer fit the codes already stored.
constexpr std::array<QStringView, 3> kLabourNames = {u"机械工", u"船舶工", u"潜水工"};
// The LibID of a machine whose costs came from the custom machines. AddMachine sets no LibID at
// all when it found no costs.
constexpr int kNoLibrary = -1;

} // namespace

TMachineData::TMachineData(TProjectGLJ& resources)
    : m_resources(resources)
    , m_project(resources.Project())
    , m_feeTax(std::make_unique<TFeeTaxDM>())
{
    for (TlmDataSet* table : std::initializer_list<TlmDataSet*>{&m_machines, &m_labours, &m_details}) {
        BindTable(*table, m_project.GetConnection(), table->Name());
        m_project.OpManager().AddDataSet(*table);
    }
    m_machines.AddIndex(u"idxCode", u"Code;Name;Specs;Unit");
    m_machines.AfterRecordChanged = ForRecord<Machine>([this](Machine& machine) { ReportMachine(machine); });
    m_labours.AfterRecordChanged = [this](TlmDataRecord& labour) { Report(SharedPriceTable::MachineLabours, labour); };
    InstallViewRules();
}

TMachineData::~TMachineData() = default;

void TMachineData::SetActive(bool active)
{
    // Entries from before the switch must not answer for the rows of the tables afterwards.
    m_foundById.clear();
    m_link.Rearrange([&] {
        for (TlmDataView* view : std::initializer_list<TlmDataView*>{&m_labourView, &m_machineView, &m_detailView}) {
            view->SetActive(active);
            view->DataSet()->SetActive(active);
        }
    });
    if (!active)
        return;
    // Has to wait until the tables are open, as it adds rows only when the labour table is empty.
    CreateDefaultLabours();
    RefreshFuelColumns();
}

void TMachineData::SaveMachines()
{
    if (!IsActive())
        return;
    // Rows with the code "0" are not kept. Locate starts afresh after each deletion, and the loop
    // ends when it finds none. The composition goes first, while the row can still tell its ID.
    while (Machine* nameless = m_machines.Locate(u"Code", u"0")) {
        DeleteComposition(nameless->ID());
        nameless->Delete();
    }
    m_machines.Save();
    m_details.Save();
    m_labours.Save();
    AddCompatibilityNote();
}

// Older programs do not know compositions, and would price these machines differently.
void TMachineData::AddCompatibilityNote()
{
    // A single composition row is enough to need the note. The library it names is that of the
    // first row's owner; without one, the general wording is used.
    const Detail* detail = m_details.GetRecord(0);
    if (!detail)
        return;
    const Machine* owner = FindMachine(detail->OwnerID());
    const TKvProjectRationLib* library = owner ? m_project.RationLibs().LibByID(owner->LibID()) : nullptr;
    m_project.BaseData().Archiver().AddCompatibilityNote(
        u"10.1.5.1012 当前版本不支持%1,金额会发生变化"_s.arg(library ? library->GetLibName() : u"新的机械台班"_s));
}

// Tries m_foundById first. An entry counts only while its record is in the data set and still has
// this ID; otherwise the index is searched and a hit replaces the entry. Misses are not
// remembered, so a row added later is found.
TMachineData::Machine* TMachineData::FindMachine(int id) const
{
    auto* machine = static_cast<Machine*>(m_foundById.value(id).get());
    if (machine && machine->IsInDataSet() && machine->ID() == id)
        return machine;
    machine = m_machinesById.FindRecord(id);
    if (machine)
        m_foundById.insert(id, machine);
    return machine;
}

Currency TMachineData::GetPriceByID(int id) const
{
    const Machine* machine = FindMachine(id);
    return machine ? machine->Price() : Currency{};
}

Currency TMachineData::GetLabourCost(int id) const
{
    const Machine* machine = FindMachine(id);
    // With an RG of 1.5 and a wage of 120, the cost is 180.
    return machine ? machine->RG() * GetLabourPrice(machine->RGType()) : Currency{};
}

bool TMachineData::RowHasShiftCosts(const Machine* machine)
{
    return machine && (!machine->BBFee().IsZero() || !machine->DLRL().IsZero());
}

bool TMachineData::IsPricedMachine(int id) const
{
    const QString code = m_resources.GetCode(id);
    return !code.isEmpty() && code != kSmallToolsCode;
}

bool TMachineData::IsLibraryUsed(int libId) const
{
    return IsActive() && m_machines.Locate(u"LibID", libId);
}

// A priced resource gets a row even when no library knows it, with its fixed costs, operators and
// fuels at 0. Small tools get one only when a source lists them.
bool TMachineData::AddMachine(int id)
{
    const TKvProjectGLJRecord* resource = m_resources.FindByID(id);
    if (!IsActive() || !resource || FindMachine(id))
        return false;
    // Taken before resources are added below; from there on the code works with key and id and no
    // longer with the resource pointer.
    const ResourceKey key = resource->KeyParts();
    const LibraryMachine source = FindLibraryMachine(resource->Key());
    if (!source.costs && !IsPricedMachine(id))
        return false;

    // Lasts until the method returns, so the fuel resources, the composition, the row and its
    // price all stay out of the undo history.
    const HistoryPause unrecorded(m_project.OpManager());
    m_resources.AddMachineFuelResources();
    if (source.library)
        CopyLibraryComposition(id, key, *source.library);
    const auto fill = [&](Machine& machine) {
        machine.SetID(id);
        SetMachineKey(machine, key);
        CopyShiftComponents(source.costs, machine);
        machine.SetYLCC(GetRoadTax(MakeGLJKey(key)));
        if (source.costs)
            machine.SetLibID(source.library ? source.library->ID() : kNoLibrary);
    };
    m_link.Rearrange([&] { m_machines.AddRecord(fill); });
    CalcPrice(*FindMachine(id));
    RefreshFuelColumns();
    return true;
}

// The first opened and selected library that lists the key wins, in the order of Libs(). The
// custom machines are asked last; library then stays null, which tells AddMachine that there is no
// composition to copy. Both members are null when nobody knows the key.
TMachineData::LibraryMachine TMachineData::FindLibraryMachine(const QString& key) const
{
    for (const TKvProjectRationLib* library : m_project.RationLibs().Libs()) {
        if (!library->IsOpened() || !library->IsSelected())
            continue;
        if (const MachineCostRecord* costs = library->RationLib()->FindMachine(key))
            return {costs, library};
    }
    return {.costs = GetCustomMachine().FindMachine(key)};
}

void TMachineData::CopyLibraryComposition(int id, const ResourceKey& key, const TKvProjectRationLib& library)
{
    // Rows left under this ID would otherwise mix with those of the library.
    DeleteComposition(id);
    const auto isOfMachine = [&](const LibMachineDetailRecord& row) {
        return row.OwnerCode() == key.code && row.OwnerName() == key.name && row.OwnerSpecs() == key.specs &&
               SameUnit(row.OwnerUnit(), key.unit);
    };
    for (const LibMachineDetailRecord& source : library.RationLib()->MachineDetail().Select(isOfMachine)) {
        // When two library rows lead to the same resource, the first one stands and the second is
        // skipped, not added to it: quantities of 3 and 2 leave 3.
        const TKvProjectGLJRecord* resource =
            m_resources.AddGLJ(library.ID(), source.Key(), ResourceSearch::Everywhere).record;
        // What no library knows has no price to add.
        if (!resource || m_details.Locate(u"OwnerID;ID", {id, resource->ID()}))
            continue;
        m_details.AddRecord([&](Detail& detail) {
            // The setters come after the copy, so that the project's ID, owner and budget price
            // stand whatever the library row brings along.
            CopyValues(source, detail);
            detail.SetID(resource->ID());
            detail.SetOwnerID(id);
            detail.SetBudgetPrice(resource->BudgetPrice());
        });
    }
}

TMachineData::Detail* TMachineData::FindDetail(int id, const QString& name) const
{
    for (Detail& detail : CompositionOf(id)) {
        if (SameText(detail.Name(), name))
            return &detail;
    }
    return nullptr;
}

// A result of 0 can mean a listed quantity of 0 or a resource that is not listed.
// SetCompositionQuantity tells the two apart by its return value.
double TMachineData::GetCompositionQuantity(int id, const QString& name) const
{
    const Detail* detail = FindDetail(id, name);
    return detail ? detail->Quantity() : 0;
}

// Changes a row that exists and never adds one. The quantity is stored even when the machine has
// no price row; only the calculation is then left out.
bool TMachineData::SetCompositionQuantity(int id, const QString& name, double quantity)
{
    Detail* detail = FindDetail(id, name);
    if (!detail)
        return false;
    detail->SetQuantity(quantity);
    if (Machine* machine = FindMachine(id))
        CalcPrice(*machine);
    return true;
}

void TMachineData::DeleteComposition(int id)
{
    for (Detail& detail : CompositionOf(id))
        detail.Delete();
}

// Fills an empty labour table, one row for each name in kLabourNames, and leaves a filled one
// alone. A shared price of 0 counts as missing: with an operator price of 100 and shared prices of
// 0, 120 and 0, the rows get 100, 120 and 100.
void TMachineData::CreateDefaultLabours()
{
    const TKvUnitPriceLib* file = m_resources.UnitPriceFile();
    if (!file || m_labours.RecordCount() > 0)
        return;
    const HistorySuspension unrecorded(m_labours);
    // Keeps these defaults from being reported to the file from which they are being read.
    const QScopedValueRollback quiet(m_updating, true);
    // Read while the table is still empty, so it comes from the project's labour resource and not
    // from a row added below.
    const Currency operatorPrice = GetLabourPrice(kMachineOperator);
    for (int kind = 0; kind < std::ssize(kLabourNames); ++kind) {
        const Currency shared = file->GetMachineLabourPrice(kind);
        m_labours.AddRecord([&](MachineLabourRecord& labour) {
            labour.SetCode(kind);
            labour.SetName(kLabourNames[kind].toString());
            labour.SetPrice(shared.IsZero() ? operatorPrice : shared);
        });
    }
}

MachineLabourRecord* TMachineData::FindLabour(int kind) const
{
    for (int position = 0; position < m_labours.RecordCount(); ++position) {
        if (MachineLabourRecord* labour = m_labours.GetRecord(position); labour->Code() == kind)
            return labour;
    }
    return nullptr;
}

// Goes from the kind's own price to the project's machine labour resource, then to a resource with
// the machine labour code, and ends at 0. A stored price of 0 counts as none, so it cannot be used
// to make a kind free.
Currency TMachineData::GetLabourPrice(int kind) const
{
    if (const MachineLabourRecord* labour = FindLabour(kind); labour && !labour->Price().IsZero())
        return labour->Price();
    const TKvProjectGLJRecord* resource = m_resources.MachineLabourGLJ();
    if (!resource)
        resource = m_resources.FindByCode(kMachineLabourCode);
    return resource ? resource->BudgetPrice() : Currency{};
}

void TMachineData::SetLabourPrices(Currency price)
{
    const MachineLabourRecord* machineOperator = FindLabour(kMachineOperator);
    // A copy is needed, because the loop overwrites the operator's own row. From 100, 120 and 100,
    // a new price of 110 gives 110, 120 and 110. Without an operator row the former price is 0,
    // and the kinds still at 0 are set.
    const Currency former = machineOperator ? machineOperator->Price() : Currency{};
    for (MachineLabourRecord& labour : m_labours.Records()) {
        if (labour.Price() == former)
            labour.SetPrice(price);
    }
}

std::vector<LabourKind> TMachineData::GetLabourKinds() const
{
    std::vector<LabourKind> kinds;
    for (const MachineLabourRecord& labour : m_labours.Records())
        kinds.push_back({labour.Code(), labour.Name()});
    return kinds;
}

QString TMachineData::GetLabourName(int kind) const
{
    const MachineLabourRecord* labour = FindLabour(kind);
    return labour ? labour->Name() : QString();
}

Currency TMachineData::GetRoadTax(QStringView key) const
{
    // Rounded like a budget price: with two digits, a tax of 12.346 becomes 12.35.
    return RoundMoney(m_feeTax->GetFeeTax(key), m_project.Digits().GetBudgetPriceDigit());
}

bool TMachineData::OpenFeeTaxFile(const QString& fileName, FileSearch search)
{
    const auto path = FindStandardFile(fileName, search);
    // The project's property is written only after the file has opened, and then with the path
    // that was found, not the name that was asked for.
    if (!path || !m_feeTax->Open(*path))
        return false;
    m_project.Property().SetFeeTaxFile(*path);
    return true;
}

void TMachineData::PutBackFeeTaxFile(const QString& fileName)
{
    if (!fileName.isEmpty() && LoadFeeTaxFile(fileName, FileSearch::AlsoStandardsFolder))
        return;
    // The name is recorded although nothing is open, so the project goes on naming the standard
    // that was chosen at that point of the history.
    m_feeTax->Close();
    m_project.Property().SetFeeTaxFile(fileName);
}

void TMachineData::RefreshRoadTax()
{
    for (Machine& machine : m_machines.Records())
        machine.SetYLCC(GetRoadTax(m_resources.GetKeyText(machine.ID())));
}

} // namespace kovalt
