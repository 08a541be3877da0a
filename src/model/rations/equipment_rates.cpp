/*
 * Gathers the project's equipment items into an in-memory table, one row for equal code, name,
 * specs and unit, where prices, distances and rates can be changed together. LoadRows comes first,
 * since it fills both the rows and the item lists that Save relies on. Changes by hand, by batch
 * and by import meet the same rule on the view, which marks the row modified and derives the
 * freight rate from the distance. The project stays untouched until Save writes the modified rows
 * back and recalculates the bills.
 */
#include "model/rations/equipment_rates.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "data/provider/custom_provider.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/resources/resource_key.h"
#include "libraries/resources/device_std_data.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr QStringView kMefSuffix = u".mef";
constexpr QStringView kRootElement = u"ME";
constexpr QStringView kRowElement = u"MEFeeRate";
// The same four fields make up Key() and find the row on import, so the three places must change
// together.
constexpr QStringView kIdentity[] = {u"Code", u"Name", u"Unit", u"Specs"};
constexpr QStringView kFigures[] = {u"UnitDirectFee", u"UnitPrice", u"Length",
                                    u"YZFeeRate",     u"YBFeeRate", u"CBFeeRate"};
// In the order in which an import sets them, so that the file's own rates win over those that follow from them.
constexpr QStringView kImported[] = {u"Length",    u"UnitDirectFee", u"UnitPrice",
                                     u"YZFeeRate", u"YBFeeRate",     u"CBFeeRate"};

using Col = EquipmentRateRecord::Col;

void ShowUnpricedHint(const QString& distances)
{
    ShowHintMessage(u"运杂费费率表中没有%1km的费率，运杂费费率未改变。"_s.arg(distances));
}

// A null figure is exported as empty text, which keeps it distinct from 0.
QString TextOf(const TlmValue& value)
{
    return value.GetIsNull() ? QString() : FloatToStr(value.GetAsFloat());
}

} // namespace

QString EquipmentRateRecord::Key() const
{
    return MakeGLJKey(Code(), Name(), Specs(), Unit());
}

TMEFeeRateData::TMEFeeRateData(TKvProject& project)
    : m_project(project)
    , m_rows(u"MEFeeRate"_s)
    , m_view(m_rows)
{
    OpenInMemory(m_rows);
    for (const QString& field :
         {u"Selected"_s, u"Code"_s, u"Name"_s, u"Unit"_s, u"Specs"_s, u"Quantity"_s, u"UnitDirectFee"_s, u"UnitPrice"_s,
          u"Length"_s, u"YZFeeRate"_s, u"YBFeeRate"_s, u"CBFeeRate"_s, u"IsCalcTax"_s})
        m_view.AddColumn(field);
    InstallRules();
    m_view.Open();
}

void TMEFeeRateData::InstallRules()
{
    m_view.OnSetText = [this](QString&, TlmDataRecord& record, TlmValue value, const TlmViewColumn&) {
        // A false result turns the typed text down. Other columns are not restricted here.
        return value.GetFieldIndex() != Col::UnitPrice || CanEditBasePrice(static_cast<const Record&>(record));
    };
    m_view.AfterValueChanged = [this](TlmValue value) {
        const int field = value.GetFieldIndex();
        // Ticking a row is not an edit to be saved, and skipping Modified keeps the SetModified
        // call below from coming back through this rule.
        if (field == Col::Selected || field == Col::Modified)
            return;
        Record& row = RecordOf<Record>(value);
        row.SetModified(true);
        // The freight rate follows each change of distance, so whoever sets both must set the
        // distance first.
        if (field == Col::Length)
            ApplyDistance(row);
        else if (field == Col::UnitDirectFee && row.UnitPrice() == 0 && CanEditBasePrice(row))
            row.SetUnitPrice(row.UnitDirectFee());
    };
}

// Looks up the freight rate for the row's distance. If there is none, the old rate stays and the
// user is told, either at once or, while m_unpricedDistances holds a list, in one message at the
// end. A distance shared by several rows is listed once.
void TMEFeeRateData::ApplyDistance(Record& row)
{
    if (const std::optional<double> rate = GetDeviceStdData().FreightRateByDistance(row.Length())) {
        row.SetYZFeeRate(*rate);
        return;
    }
    const QString distance = FloatToStr(row.Length());
    if (!m_unpricedDistances)
        ShowUnpricedHint(distance);
    else if (!m_unpricedDistances->contains(distance))
        m_unpricedDistances->append(distance);
}

// Runs the work with the list of unpriced distances open, then shows one hint for all of them
// instead of one per row. Calls must not be nested, since the inner one would empty the outer
// one's list and close it.
void TMEFeeRateData::TellUnpricedDistancesOnce(const std::function<void()>& work)
{
    m_unpricedDistances.emplace();
    // Closes the list even if the work throws, as an import with a bad number does; otherwise
    // later edits by hand would be collected and never reported.
    const auto forget = qScopeGuard([this] { m_unpricedDistances.reset(); });
    work();
    if (!m_unpricedDistances->isEmpty())
        ShowUnpricedHint(m_unpricedDistances->join(u"、"));
}

bool TMEFeeRateData::CanEditBasePrice(const Record& row) const
{
    // A row without a resource or a code has no library price to protect.
    if (row.IsNull(Col::ID) || row.Code().isEmpty())
        return true;
    const auto* resource = m_project.ProjectGLJ().FindByID(row.ID());
    // A resource that cannot be found leaves the price closed.
    return resource && resource->New();
}

void TMEFeeRateData::LoadRows()
{
    const ControlsLock lock(m_rows);
    m_rows.DeleteAll();
    m_itemsByKey.clear();
    // The sort order matters: items are merged just with the row before them, so equal keys have
    // to be neighbours.
    const auto items = m_project.RationData().lmsRations().Select(
        [](const TKvRationRecord& row) { return row.IsItem() && row.IsMECalc(); }, u"Code;Name;Specs;Unit");
    Record* current = nullptr;
    for (const TKvRationRecord& item : items) {
        const QString key = MakeGLJKey(item.Code(), item.Name(), item.Specs(), item.Unit());
        if (current && current->Key() == key) {
            // Items with quantities 2 and 3 share one row with quantity 5. Prices, distance and
            // rates come from the first item, and saving a modified row gives them to the others
            // too.
            current->SetQuantity(current->Quantity() + item.Quantity());
        } else {
            current = m_rows.AddRecord([&](Record& row) {
                row.SetID(item.GLJID());
                row.SetCode(item.Code());
                row.SetName(item.Name());
                row.SetSpecs(item.Specs());
                row.SetUnit(item.Unit());
                row.SetUnitDirectFee(item.UnitDirectFee().ToDouble());
                row.SetUnitPrice(item.UnitPrice().ToDouble());
                row.SetQuantity(item.Quantity());
                row.SetLength(item.Length());
                row.SetYZFeeRate(item.YZFeeRate());
                row.SetYBFeeRate(item.YBFeeRate());
                row.SetCBFeeRate(item.CBFeeRate());
                row.SetIsCalcTax(item.IsCalcTax());
                // Rows start unmodified, so Save leaves alone whatever the user did not touch.
                row.SetModified(false);
            });
        }
        // Done for merged items as well, because WriteBack reaches the items through these IDs.
        m_itemsByKey[key].push_back(item.ID());
    }
    m_view.First();
}

void TMEFeeRateData::SelectAll(bool selected)
{
    for (Record& row : m_rows.Records())
        row.SetSelected(selected);
}

bool TMEFeeRateData::ApplyToSelected(const EquipmentBatch& batch)
{
    // True means that the batch was run, even if no row was selected.
    if (m_rows.RecordCount() == 0 || !batch.SetsARate())
        return false;
    const TKvWaitCursor wait;
    TellUnpricedDistancesOnce([&] { ApplyBatch(batch); });
    return true;
}

void TMEFeeRateData::ApplyBatch(const EquipmentBatch& batch)
{
    // Goes through the view's records and edits, so that the change rule marks the rows and looks
    // up the freight rates.
    for (Record& row : m_view.Records()) {
        if (!row.Selected())
            continue;
        const RecordEdit edit(m_view, row);
        // The distance first, so that a rate given here wins over the one that follows from it.
        if (batch.length)
            row.SetLength(*batch.length);
        // A batch with distance 50 and freight rate 2 first gets the rate for 50 and then ends
        // with 2. Values the batch leaves unset keep what the row has.
        if (batch.freightRate)
            row.SetYZFeeRate(*batch.freightRate);
        if (batch.insuranceRate)
            row.SetYBFeeRate(*batch.insuranceRate);
        if (batch.storageRate)
            row.SetCBFeeRate(*batch.storageRate);
    }
}

bool TMEFeeRateData::Save()
{
    if (m_rows.RecordCount() == 0)
        return false;
    const TKvWaitCursor wait;
    // Makes the whole save a single undo step.
    const UndoStep step(m_project.OpManager(), u"批量调整设备"_s);
    const bool realTime = m_project.IsRealTimeCalc();
    // Switched off so that the project is not recalculated item by item. The old setting is
    // restored on both ways out, also when a write throws.
    m_project.SetRealTimeCalc(false);
    try {
        for (const Record& row : m_view.Records()) {
            if (row.Modified())
                WriteBack(row);
        }
    } catch (...) {
        m_project.SetRealTimeCalc(realTime);
        throw;
    }
    m_project.SetRealTimeCalc(realTime);
    // One calculation replaces those held back above. It leaves out the rations, as WriteBack has
    // already calculated the items it changed.
    if (realTime)
        m_project.BillsData().CalculateAll(Side::Budget, WithRations::No);
    return true;
}

// Writes one row to its project resource and to the items it was merged from. The lookup uses the
// row's key, so the identity fields must still be as LoadRows stored them.
void TMEFeeRateData::WriteBack(const Record& row)
{
    const QString key = row.Key();
    const Currency exWorks = Currency::FromFloat(row.UnitDirectFee());
    if (!row.Code().isEmpty()) {
        // A row without a code has no resource to update, and an equal price is not written again.
        if (auto* resource = m_project.ProjectGLJ().FindByKey(key); resource && resource->BudgetPrice() != exWorks) {
            const RecordEdit edit(*resource);
            resource->SetBudgetPrice(exWorks);
        }
    }
    // Only the row's own items: another spelling of the key is another row.
    TKvRationData& rations = m_project.RationData();
    for (const int id : m_itemsByKey.value(key)) {
        TKvRationRecord* item = rations.FindRation(id);
        // An item may have gone since the rows were loaded.
        if (!item)
            continue;
        {
            // The inner block ends this edit before the item is calculated, so the calculation
            // sees the finished values.
            const RecordEdit edit(rations.lmvMachineElectron(), *item);
            item->SetUnitDirectFee(exWorks);
            item->SetUnitPrice(Currency::FromFloat(row.UnitPrice()));
            item->SetLength(row.Length());
            item->SetYZFeeRate(row.YZFeeRate());
            item->SetYBFeeRate(row.YBFeeRate());
            item->SetCBFeeRate(row.CBFeeRate());
            item->SetIsCalcTax(row.IsCalcTax());
        }
        rations.CalculateRation(*item, WithBill::No);
    }
}

QString TMEFeeRateData::MefFileName(const QString& chosen)
{
    // "rates" becomes "rates.mef", while "rates.MEF" stays as it is.
    return chosen.endsWith(kMefSuffix, Qt::CaseInsensitive) ? chosen : chosen + kMefSuffix.toString();
}

void TMEFeeRateData::ExportFile(const QString& fileName) const
{
    XmlDocument document(kRootElement.toString());
    for (const Record& row : m_view.Records()) {
        XmlElement& element = document.Root().AddChild(kRowElement.toString());
        for (const QStringView field : kIdentity)
            element.SetAttribute(field.toString(), row.ValueByName(field).GetAsString());
        for (const QStringView field : kFigures)
            element.SetAttribute(field.toString(), TextOf(row.ValueByName(field)));
        element.SetAttribute(u"IsCalcTax"_s, row.IsCalcTax() ? u"True"_s : u"False"_s);
    }
    document.Save(fileName);
}

void TMEFeeRateData::ImportFile(const QString& fileName)
{
    const XmlDocument document = XmlDocument::Load(fileName);
    const TKvWaitCursor wait;
    // The file is loaded before this point, so one that cannot be read changes no row.
    TellUnpricedDistancesOnce([&] { ImportElements(document); });
}

// Copies the figures of each element to the row with the same code, name, specs and unit. Elements
// without such a row are passed over and no rows are added.
void TMEFeeRateData::ImportElements(const XmlDocument& document)
{
    int position = 0;
    for (const XmlElement& element : document.Root().Children()) {
        // Counts skipped elements too, so the number in an error message is the element's place in
        // the file, starting at 1.
        ++position;
        Record* row = m_rows.Locate(u"Code;Name;Specs;Unit", {element.Attribute(u"Code"), element.Attribute(u"Name"),
                                                              element.Attribute(u"Specs"), element.Attribute(u"Unit")});
        if (!row)
            continue;
        const RecordEdit edit(m_view, *row);
        for (const QStringView field : kImported) {
            const QString* text = element.FindAttribute(field);
            // A missing UnitPrice keeps the row's price, including one just filled in from
            // UnitDirectFee. Other missing figures are set from empty text.
            if (field == u"UnitPrice" && !text)
                continue;
            try {
                row->ValueByName(field).SetAsString(text ? *text : QString());
            } catch (const Error&) {
                throw Error(u"第%1个元素<%2>（编号“%3”）的属性%4不是有效的数值：“%5”"_s.arg(position).arg(
                    element.Name(), element.Attribute(u"Code"), field, *text));
            }
        }
        const QString* tax = element.FindAttribute(u"IsCalcTax");
        // A missing attribute counts as taxed; otherwise anything but "True", in whatever case,
        // means untaxed.
        row->SetIsCalcTax(!tax || tax->compare(u"True", Qt::CaseInsensitive) == 0);
    }
}

} // namespace kovalt
