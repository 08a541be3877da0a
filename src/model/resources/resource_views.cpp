/*
 * Keeps a resource list, a bill list and a ration list in step and guards what may be typed into
 * the first. A typed value is first allowed or refused, then rounded and marked in
 * AfterValueChanged; AfterRecordChanged takes the marks and passes the changes on to the project's
 * resources. Moving in the resource list drops the cached relations, and moving in the bills
 * narrows the rations to that bill. New filter settings are only stored until ApplyFilter runs.
 */
#include "model/resources/resource_views.h"

#include "data/dataset/change_mark.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/money.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_module.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/settings_snapshot.h"
#include "model/rations/ration_data.h"
#include "model/resources/electricity_calc.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <limits>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;
using Col = Resource::Col;

const QString kAmountWithoutLoss = u"AmountNoSH"_s;

void FormatUnits(TlmDataView& view, const QString& unitField)
{
    // The field name is captured by value because the handler outlives this call.
    view.OnGetText = [unitField](QString& text, TlmDataRecord&, TlmValue, const TlmViewColumn& column, TextPurpose) {
        if (column.FieldName() == unitField)
            text = FormatUnitText(text);
    };
}

} // namespace

// Only wires the views; nothing is opened yet. The handlers capture this, so the object must stay
// at its address.
ResourceViews::ResourceViews(TProjectGLJ& resources)
    : m_resources(resources)
    , m_project(resources.Project())
    , m_view(resources.lmsProjectGLJ(), u"idxSort"_s)
{
    for (const FieldSpec& field : Resource::kFields)
        m_view.AddColumn(field.name.toString());
    m_view.AddColumn(kAmountWithoutLoss);
    InstallTexts();
    InstallRules();
    m_view.OnCurrentChanged = [this](TlmDataRecord*) { FollowCurrentResource(); };
    m_bills.OnCurrentChanged = [this](TlmDataRecord*) { FollowCurrentBill(); };
    m_rations.SetFilterPredicate(
        [](const TlmDataRecord& row) { return static_cast<const TKvRationRecord&>(row).IsRation(); });
}

void ResourceViews::OpenResources()
{
    m_view.Open();
    ApplyFilter();
}

void ResourceViews::OpenRelations()
{
    if (m_rations.Active())
        return;
    m_rations.SetDataSet(&m_project.RationData().lmsRations());
    // ShowBillRations sets ranges of bill id and number, which rely on this index.
    m_rations.SetIndexName(u"idxSN"_s);
    m_rations.SetFiltered(true);
    m_rations.Open();
    m_bills.SetDataSet(&m_project.BillsModule().lmsBills());
    m_bills.Open();
    FollowCurrentBill();
}

void ResourceViews::Close()
{
    m_rations.Close();
    m_bills.Close();
    m_view.Close();
    ForgetRelations();
}

void ResourceViews::InstallTexts()
{
    FormatUnits(m_bills, u"Units"_s);
    FormatUnits(m_rations, u"Unit"_s);
    // The category is stored as a number and shown as a name. OnSetText turns the name back into
    // the number, so the two must stay a pair. The last column is calculated: an Amount of 105
    // with 5 in SHAmount gives 100.
    m_view.OnGetText = [](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn& column,
                          TextPurpose) {
        const auto& resource = static_cast<const Resource&>(record);
        if (value.GetFieldIndex() == Col::Unit)
            text = FormatUnitText(text);
        else if (value.GetFieldIndex() == Col::CalculateType)
            text = GetMaterialCategoryName(static_cast<MaterialCategory>(resource.CalculateType()));
        else if (column.FieldName() == kAmountWithoutLoss)
            text = (resource.Amount() - Currency::FromFloat(resource.SHAmount())).ToString();
    };
    m_view.OnSetText = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        if (value.GetFieldIndex() == Col::CalculateType)
            text = QString::number(static_cast<int>(GetMaterialCategoryIndex(text)));
        return true;
    };
}

void ResourceViews::InstallRules()
{
    m_view.BeforeValueChange = [this](TlmValue value, const Variant&) {
        const auto& resource = RecordOf<Resource>(value);
        if (value.GetFieldIndex() == Col::IsEvaluate)
            return resource.Is(ResourceType::Material) || resource.Is(ResourceType::Equipment);
        // The price check stands last because it may show a message, so it must run for typed
        // budget prices only.
        return value.GetFieldIndex() != Col::BudgetPrice || AllowsTypedPrice(m_resources, resource);
    };
    m_view.AfterValueChanged = [this](TlmValue value) { AfterValueChanged(value); };
    m_view.AfterRecordChanged = ForRecord<Resource>([this](Resource& resource) { AfterRecordChanged(resource); });
}

bool AllowsTypedPrice(const TProjectGLJ& resources, const Resource& resource)
{
    const auto refuse = [](const QString& reason) {
        ShowHintMessage(reason);
        return false;
    };
    // Electricity is asked about before the calculated material prices. The first reason found
    // ends the check, so the user sees just one message.
    if (resource.Is(ResourceType::Material)) {
        if (resource.Code() == kElectricityCode && resources.ElectricityCalc().HasSources())
            return refuse(u"已有综合电价计算，不允许直接编辑单价。"_s);
        if (resources.MaterialData().HasMaterial(resource.ID()))
            return refuse(u"当前材料单价已进行计算，不允许直接编辑预算价。\n"
                          "如需修改，请进入左下方“材料计算”窗口进行编辑或删除。"_s);
    }
    if (resource.Is(ResourceType::Machine) && resources.MachineData().HasShiftCosts(resource.ID()))
        return refuse(u"当前机械有费用组成，请进入左下方“机械单价”窗口清空该机械费用组成数据，"
                      "即可直接修改机械预算单价。"_s);
    return true;
}

void ResourceViews::AfterValueChanged(TlmValue value)
{
    const int field = value.GetFieldIndex();
    // Both prices are rounded to the digits of budget prices: with two digits, 12.347 becomes
    // 12.35.
    if (field == Col::BudgetPrice || field == Col::BasePrice)
        value.SetAsCurrency(RoundMoney(value.GetAsCurrency(), m_project.Digits().GetBudgetPriceDigit()));
    if (field == Col::BudgetPrice)
        RecordOf<Resource>(value).SetIsPriceMinusTax(false);
    // The marks tell AfterRecordChanged which changes to pass on.
    if (field == Col::BudgetPrice || field == Col::BasePrice || field == Col::CalculateType)
        value.SetChanged(true);
}

void ResourceViews::AfterRecordChanged(Resource& resource)
{
    // The two labour resources also set a project property, whichever field of the record was
    // changed.
    if (resource.Code() == kLabourCode)
        SetPropertyWithStep(m_project, kLabourPriceProperty, resource.BudgetPrice());
    else if (resource.Code() == kMachineLabourCode)
        SetPropertyWithStep(m_project, kMachineLabourPriceProperty, resource.BudgetPrice());

    if (TakeMark(resource.GetValue(Col::BasePrice)))
        m_resources.ApplyBasePriceChange(&resource);
    if (TakeMark(resource.GetValue(Col::BudgetPrice)))
        m_resources.ApplyPriceChange(&resource);
    if (TakeMark(resource.GetValue(Col::CalculateType)))
        m_resources.PropagateCalculateType(&resource);
}

void ResourceViews::FollowCurrentResource()
{
    // Comes before the null check, so that an empty list does not keep the relations of the last
    // resource.
    ForgetRelations();
    const Resource* resource = m_view.CurrentRecord();
    if (!resource)
        return;
    if (m_resources.ViewsActive()) {
        const int id = resource->ID();
        if (m_resources.MachineData().CurrentMachineID() != id)
            m_resources.MachineData().GotoMachine(id);
        m_resources.MaterialData().LocateMaterial(id);
        FollowCurrentBill();
    }
    // Sent even while the views are inactive, but not without a current resource.
    emit m_resources.CurrentChanged();
}

void ResourceViews::FollowCurrentBill()
{
    const auto* bill = static_cast<const TKvBillsRecord*>(m_bills.CurrentRecord());
    ShowBillRations(bill ? bill->ID() : -1);
}

void ResourceViews::ShowBillRations(int billId)
{
    // The widest range of numbers under one bill id takes in all its rations. While the rations
    // are closed nothing happens; OpenRelations sets the range later.
    if (m_rations.Active())
        m_rations.SetRange({billId, std::numeric_limits<int>::min()}, {billId, std::numeric_limits<int>::max()});
}

const ResourceViews::Relations& ResourceViews::CurrentRelations()
{
    if (!m_relations) {
        // Created before the resource is asked for, so an empty result is cached too. The returned
        // reference holds until ForgetRelations, which is also needed after lines have changed, as
        // nothing here watches them.
        m_relations.emplace();
        if (const Resource* resource = m_view.CurrentRecord()) {
            for (const TKvGLJRecord& line : m_project.GLJData().GetLinesOfGLJ(resource->ID())) {
                m_relations->billIds.insert(line.BillsItemID());
                m_relations->rationIds.insert(line.RationID());
            }
        }
    }
    return *m_relations;
}

void ResourceViews::SetFilterParts(const QString& part1, const QString& part2)
{
    // kKeepFilterPart leaves a part as it was, while an empty text clears it.
    if (!SameText(part1, kKeepFilterPart))
        m_filterParts[0] = part1;
    if (!SameText(part2, kKeepFilterPart))
        m_filterParts[1] = part2;
}

void ResourceViews::ApplyFilter()
{
    const auto& [first, second] = m_filterParts;
    // The parts are joined without brackets, so a part with OR must bring its own. A=1 and B=2
    // with unused rows hidden give (A=1 AND B=2) AND (Amount <> 0).
    QString filter = first.isEmpty() || second.isEmpty() ? first + second : u"%1 AND %2"_s.arg(first, second);
    if (m_hideUnused)
        filter = filter.isEmpty() ? u"Amount <> 0"_s : u"(%1) AND (Amount <> 0)"_s.arg(filter);
    m_view.SetFilter(filter);
    // A view that is already filtering has to test its rows again. Otherwise the flag is switched,
    // and it goes off when no condition is left.
    if (m_view.Filtered() && !filter.isEmpty())
        m_view.Refilter();
    else
        m_view.SetFiltered(!filter.isEmpty());
}

} // namespace kovalt
