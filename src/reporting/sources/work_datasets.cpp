/*
 * Builds three in-memory tables for report templates: one row of project details, the equipment
 * fees by bill, and the fees by bill. A build empties its table with Restart, adds rows straight
 * from the project, and opens the view through Shown once the rows are in. The two fee builds keep
 * a map from bill ID to row, so that fees met at a leaf can also be added to the rows of the bills
 * above it.
 */
#include "reporting/sources/work_datasets.h"

#include "data/provider/custom_provider.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <unordered_map>

// Templates take the columns by position.
// clang-format off
#define KOVALT_PROJ_INFO_COLUMNS(COLUMN, TWINS) \
    COLUMN(BuildProjectName, WideString) COLUMN(EditRange, WideString) COLUMN(Author, WideString) \
    COLUMN(Auditor, WideString) COLUMN(ProfitRate, Float) COLUMN(TaxRate, Float)
// Bills and devices share this table: Describe for a bill fills ID and BillsCode, while Describe
// for a device fills DeviceCode, Specs and the two prices instead.
#define KOVALT_DEVICE_FEE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer) COLUMN(SerialNo, Integer) COLUMN(BillsCode, WideString) COLUMN(DeviceCode, WideString) \
    COLUMN(Name, WideString) COLUMN(Specs, WideString) COLUMN(Unit, WideString) COLUMN(Quantity, Float) \
    COLUMN(BasePrice, Currency) COLUMN(UnitPrice, Currency) COLUMN(RationDeviceFee, Currency) \
    COLUMN(DeviceFee, Currency) COLUMN(Tax, Currency) COLUMN(RationBuildingFee, Currency) COLUMN(BuildingFee, Currency)
#define KOVALT_BILL_FEE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer) COLUMN(SerialNo, Integer) COLUMN(Code, WideString) COLUMN(Name, WideString) \
    COLUMN(Unit, WideString) COLUMN(Quantity, Float) COLUMN(RationDirectFee, Currency) \
    COLUMN(RationDeviceFee, Currency) COLUMN(LabourFee, Currency) COLUMN(MaterialFee, Currency) \
    COLUMN(MachineFee, Currency) COLUMN(DirectFee, Currency) COLUMN(DeviceFee, Currency) \
    COLUMN(OtherDirectFee, Currency) COLUMN(ManageFee, Currency) COLUMN(LocaleFee, Currency) COLUMN(Profit, Currency) \
    COLUMN(Tax, Currency) COLUMN(BuildingFee, Currency) COLUMN(UnitPrice, Currency) COLUMN(XiangCode, WideString) \
    COLUMN(MuCode, WideString) COLUMN(JieCode, WideString) COLUMN(XiMuCode, WideString) \
    COLUMN(RationBuildingFee, Currency) COLUMN(B_Code, WideString)
// clang-format on

namespace kovalt {
namespace {

// Leaves room for devices between two bills in the sort order. The bill at flat index 7 gets 7000
// and its devices 7001, 7002 and so on, ahead of the next bill's 8000. This holds while a device's
// serial number stays within 1 to 999.
constexpr int kSerialNosPerBill = 1000;

class ProjInfoRow : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_PROJ_INFO_COLUMNS)
};

class DeviceFeeRow : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_DEVICE_FEE_COLUMNS)

    void Describe(const TKvBillsItem& bill)
    {
        SetID(bill.ID());
        SetSerialNo(kSerialNosPerBill * bill.FlatIndex());
        SetBillsCode(bill.GetCode());
        SetName(bill.GetName());
        SetUnit(bill.Record().Units());
        SetQuantity(bill.Record().Quantity());
    }

    void Describe(const TKvRationRecord& device)
    {
        SetDeviceCode(device.Code());
        SetName(device.Name());
        SetSpecs(device.Specs());
        SetUnit(device.Unit());
        SetQuantity(device.Quantity());
        SetBasePrice(device.UnitPrice());
        SetUnitPrice(device.UnitDirectFee());
    }

    void Add(const TKvRationRecord& device)
    {
        SetRationDeviceFee(RationDeviceFee() + device.RationBuildingFee());
        SetDeviceFee(DeviceFee() + device.EquipmentFee());
        SetTax(Tax() + device.Tax());
        SetRationBuildingFee(RationBuildingFee() + device.RationBuildingFee() + device.Tax());
        SetBuildingFee(BuildingFee() + device.BuildingFee());
    }
};

class BillFeeRow : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_BILL_FEE_COLUMNS)

    void Describe(const TKvBillsItem& bill)
    {
        const TKvBillsRecord& record = bill.Record();
        SetID(bill.ID());
        SetCode(record.Code());
        SetName(record.Name());
        SetUnit(record.Units());
        SetQuantity(record.Quantity());
        // The total and the unit price come from the bill itself; Add leaves them alone, so they
        // are not sums of rations.
        SetBuildingFee(record.TotalPrice());
        SetUnitPrice(record.UnitPrice());
        SetB_Code(record.B_Code());
        constexpr std::array kLevelColumns{Col::XiangCode, Col::MuCode, Col::JieCode, Col::XiMuCode};
        // The code goes into one column chosen by level: level 2 fills MuCode, and level 4 or
        // deeper fills XiMuCode. The level must be at least 1, as at() throws for 0.
        Set(kLevelColumns.at(std::min<size_t>(bill.Level(), kLevelColumns.size()) - 1), record.Code());
    }

    void Add(const TKvRationRecord& ration)
    {
        const auto add = [this](auto column, Currency amount) { Set(column, Get(column) + amount); };
        add(Col::Tax, ration.Tax());
        add(Col::RationBuildingFee, ration.RationBuildingFee());
        // Equipment counts towards the tax, RationBuildingFee and the two device columns; the
        // return keeps it out of labour, material and the other cost columns.
        if (ration.IsEquipment()) {
            add(Col::RationDeviceFee, ration.RationBuildingFee());
            add(Col::DeviceFee, ration.EquipmentFee());
            return;
        }
        add(Col::RationDirectFee, ration.RationDirectFee());
        add(Col::LabourFee, ration.LabourFee());
        add(Col::MaterialFee, ration.MaterialFee());
        add(Col::MachineFee, ration.MachineFee());
        add(Col::DirectFee, ration.DirectFee());
        add(Col::OtherDirectFee, ration.OtherDirectFee());
        add(Col::ManageFee, ration.ManageFee());
        add(Col::LocaleFee, ration.LocaleFee());
        add(Col::Profit, ration.Profit());
    }
};

template <class Row>
struct WorkTable
{
    // The view is built on the table, so the table must stay declared before it.
    RecordTable<Row> table;
    RecordView<Row> view{table};

    WorkTable() { table.SetProvider(std::make_unique<TlmMemoryProvider>()); }

    void Restart()
    {
        // The view is closed before the table it reads, and Shown opens it again only after the
        // new rows are added.
        view.Close();
        table.Close();
        table.Open();
    }

    TlmDataView& Shown()
    {
        view.Open();
        return view;
    }
};

bool IsListed(const TKvBillsItem& bill, BillsLevel level)
{
    if (bill.Record().TotalPrice().IsZero())
        return false;
    if (level == BillsLevel::WithoutListItems)
        return bill.GetB_Code().isEmpty();
    // Xiang has the value 0 and stands for bills of level 1, hence the added 1: Mu has the value 1
    // and lets through levels up to 2.
    return level == BillsLevel::All || bill.Level() <= static_cast<int>(level) + 1;
}

} // namespace

struct TReportTempDataSets::Tables
{
    WorkTable<ProjInfoRow> info;
    WorkTable<DeviceFeeRow> deviceFees;
    WorkTable<BillFeeRow> billFees;
};

TReportTempDataSets::TReportTempDataSets(TKvProject& project)
    : m_project(project)
    , m_tables(std::make_unique<Tables>())
{
    // Rows are added in the order the devices are met, so it is this index that puts each device
    // below its bill in the view.
    m_tables->deviceFees.table.AddIndex(u"idxSN", u"SerialNo");
    m_tables->deviceFees.view.SetIndexName(u"idxSN"_s);
}

// Must be defined here, where Tables is complete, so that unique_ptr can delete it.
TReportTempDataSets::~TReportTempDataSets() = default;

TlmDataView& TReportTempDataSets::BuildProjInfo()
{
    const TKvProjProperty& property = m_project.Property();
    // Rates are fractions and are shown as percent: 0.09 becomes 9.
    const auto percent = [this](RateType type) { return ToDecimal(m_project.FeeRates().GetRate(type) * 100); };
    m_tables->info.Restart();
    m_tables->info.table.AddRecord([&](ProjInfoRow& row) {
        row.SetBuildProjectName(property.GetBuildProjectName());
        row.SetEditRange(property.GetEditRange());
        row.SetAuthor(property.GetAuthor());
        row.SetAuditor(property.GetAuditor());
        row.SetProfitRate(percent(RateType::Profit));
        row.SetTaxRate(percent(RateType::Tax));
    });
    return m_tables->info.Shown();
}

TlmDataView& TReportTempDataSets::BuildBillsDeviceFees()
{
    auto& fees = m_tables->deviceFees;
    fees.Restart();
    std::unordered_map<int, DeviceFeeRow*> billRows;
    for (const TKvRationRecord& device : m_project.RationData().ListEquipment()) {
        const TKvBillsItem* owner = m_project.BillsTree().FindItem(device.BillsItemID());
        // The walk ends below the top-level bill, which has no parent and so gets no row. A null
        // owner adds nothing.
        for (const TKvBillsItem* bill = owner; bill && bill->Parent(); bill = bill->Parent()) {
            // The map gives a new bill a null pointer, so its row is added once, for the first
            // device found under it, and stored through the reference for later devices.
            DeviceFeeRow*& row = billRows[bill->ID()];
            if (!row)
                row = fees.table.AddRecord([bill](DeviceFeeRow& added) { added.Describe(*bill); });
            if (owner->IsLeaf())
                row->Add(device);
        }
        // A device gets a row of its own only under a leaf.
        if (!owner || !owner->Parent() || !owner->IsLeaf())
            continue;
        fees.table.AddRecord([&](DeviceFeeRow& row) {
            row.SetSerialNo(kSerialNosPerBill * owner->FlatIndex() + device.SerialNo());
            row.Describe(device);
            row.Add(device);
        });
    }
    return fees.Shown();
}

TlmDataView& TReportTempDataSets::BuildBillsFees(BillsLevel level)
{
    auto& fees = m_tables->billFees;
    fees.Restart();
    const TKvBillsItem* works = m_project.BillsTree().FirstNode();
    if (!works)
        return fees.Shown();

    // A leaf's rations count for every listed bill above it, whether the leaf itself is listed or not.
    std::unordered_map<int, BillFeeRow*> rows;
    for (const TKvBillsItem* bill : works->Descendants()) {
        if (IsListed(*bill, level)) {
            // The size is read before the new entry goes in, so listed bills are numbered 1, 2, 3
            // without gaps for those left out.
            const int serialNo = static_cast<int>(rows.size()) + 1;
            rows[bill->ID()] = fees.table.AddRecord([&](BillFeeRow& row) {
                row.SetSerialNo(serialNo);
                row.Describe(*bill);
            });
        }
        if (bill->HasChildren())
            continue;
        // Stops short of the first top-level bill, so that one gets no sums. If a leaf is not
        // listed but its parent is, the lookup fails for the leaf and the walk goes on to add its
        // rations to the parent.
        for (const TKvBillsItem* above = bill; above != works; above = above->Parent()) {
            const auto row = rows.find(above->ID());
            if (row == rows.end())
                continue;
            const RecordEdit edit(*row->second);
            for (const TKvRationRecord& ration : m_project.RationData().ListBillRations(bill->ID()))
                row->second->Add(ration);
        }
    }
    return fees.Shown();
}

} // namespace kovalt
