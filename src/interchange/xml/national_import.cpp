#include "interchange/xml/national_port.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/codes/cost_items.h"
#include "foundation/codes/value_maps.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/resources/resource_key.h"
#include "interchange/xml/adjust_notation.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/calculation/leaf_pricing.h"
#include "model/fees/fee_rates.h"
#include "model/formulas/exprs_data.h"
#include "model/machines/machine_data.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "platform/number_format.h"
#include "platform/strings.h"

// Reading a national file back into a new section: its digits, fee rates, resource prices and the bills below the
// first bill with their rations. The standard carries less than a section holds, so the rest is left as a new
// section has it.

namespace kovalt {
namespace {

constexpr int kMostDigits = 10;
constexpr int kFeeKindCodeColumn = 2;
constexpr int kFeeKindNumberColumn = 0;

struct DigitAttribute
{
    QStringView name;
    Digit kind;
};

constexpr DigitAttribute kDigitAttributes[] = {
    {u"ItemPricePrecision", Digit::UnitPrice},    {u"ItemSumPrecision", Digit::TotalPrice},
    {u"NormNumPrecision", Digit::RationQuantity}, {u"NormPricePrecision", Digit::RationBuildPrice},
    {u"NormSumPrecision", Digit::RationFees},     {u"Consumption", Digit::GLJQuantity},
    {u"ConsumePrice", Digit::BudgetPrice},        {u"RatePrecision", Digit::Rate},
};

/// A number that `CheckSection` has let through: empty, which counts as 0, or a number.
Extended NumberOfChecked(const QString& text)
{
    return TryStrToFloat(text.trimmed()).value_or(0);
}

bool IsProfitOrTax(const QString& rateType)
{
    return rateType == u"LRL" || rateType == u"SL";
}

/// The section keeps its digits to itself, so that other projects' totals stay as they were. A value that is missing,
/// no whole number or beyond ten keeps the section's own.
void ImportDecimalOption(TKvProject& project, const XmlElement* option)
{
    TKvDigitManager& digits = project.Digits();
    std::array<int, kAllDigits.size()> own{};
    for (const Digit kind : kAllDigits)
        own[static_cast<std::size_t>(kind)] = digits.GetDigit(kind);
    for (const DigitAttribute& attribute : kDigitAttributes) {
        const std::optional<int> value = option ? TryStrToInt(option->Attribute(attribute.name)) : std::nullopt;
        if (value && *value >= 0 && *value <= kMostDigits)
            own[static_cast<std::size_t>(attribute.kind)] = *value;
    }
    digits.SetIsAlone(true);
    for (const Digit kind : kAllDigits)
        digits.SetDigit(kind, own[static_cast<std::size_t>(kind)]);
    digits.SaveDigits();
    digits.ApplyDisplayFormats();
}

void ImportRateParam(TKvFeeRates& rates, const XmlElement& param)
{
    const QString type = param.Attribute(u"RateTypeNo");
    QString value = param.Attribute(u"RateParamNo");
    if (IsProfitOrTax(type)) {
        if (const auto percent = Currency::TryParse(value))
            rates.SetOtherRate(type == u"LRL" ? RateType::Profit : RateType::Tax, *percent);
        return;
    }
    const ValueMap& params = GetValueMap(u"Map_FeeParams");
    const std::optional<int> id = TryStrToInt(LookupValue(params, type, 0, 1));
    FeeParamRecord* record = id ? rates.FindFeeParam(*id) : nullptr;
    if (!record)
        return;
    const QString captions = LookupValue(params, type, 0, 3);
    const QString caption = captions.isEmpty() ? value : LookupValue(GetValueMap(captions), value, 1, 0);
    if (value.isEmpty() || value == kCodeAcrossZones)
        value = u"0"_s;
    const RecordEdit edit(*record);
    record->SetParam(static_cast<double>(NumberOfChecked(value)));
    record->SetCaption(caption);
}

void ImportRateValue(TKvFeeRates& rates, const XmlElement& rateValue)
{
    const QString type = rateValue.Attribute(u"RateTypeNo");
    if (IsProfitOrTax(type))
        return;
    const std::optional<int> item = TryStrToInt(LookupValue(GetValueMap(u"Map_FeeParams"), type, 0, 1));
    const std::optional<int> kind =
        TryStrToInt(LookupValue(GetValueMap(u"Map_GetFeeKind_GS"), rateValue.Attribute(u"CostTypeNo"),
                                kFeeKindCodeColumn, kFeeKindNumberColumn));
    const std::optional<FloatColumn> column = item ? FeeRecord::ItemColumn(*item) : std::nullopt;
    ProjectFeeRecord* fees = kind ? rates.FindFeeKind(*kind) : nullptr;
    const std::optional<Extended> value = TryStrToFloat(rateValue.Attribute(u"RateValue"));
    if (!column || !fees || !value)
        return;
    const RecordEdit edit(*fees);
    fees->Set(*column, static_cast<double>(*value));
}

void ImportRate(TKvProject& project, const XmlElement& rate)
{
    const XmlElement* params = rate.FindChild(u"RateParams");
    if (!params)
        return;
    TKvFeeRates& rates = project.FeeRates();
    for (const XmlElement& param : params->Children()) {
        if (param.Name() == u"RateParam")
            ImportRateParam(rates, param);
    }
    if (const XmlElement* values = rate.FindChild(u"RateValues")) {
        for (const XmlElement& value : values->Children()) {
            if (value.Name() == u"RateValue")
                ImportRateValue(rates, value);
        }
    }
    for (ProjectFeeRecord& fees : rates.FeeKinds()) {
        const RecordEdit edit(fees);
        fees.UpdateSums();
    }
    rates.LoadAllRateArrays();
}

bool IsTrueText(const QString& text)
{
    return text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
}

void SetMoney(TKvProjectGLJRecord& resource, const XmlElement& element, QStringView attribute,
              void (TKvProjectGLJRecord::*set)(Currency))
{
    if (!element.HasAttribute(attribute))
        return;
    if (const auto value = TryStrToFloat(element.Attribute(attribute)))
        (resource.*set)(Currency::FromFloat(*value));
}

TKvProjectGLJRecord* ImportResource(TProjectGLJ& resources, const XmlElement& element, ResourceType kind)
{
    const QString code = element.Attribute(u"Code");
    if (code.isEmpty())
        return nullptr;
    const QString name = element.Attribute(u"PractName");
    const QString specs = element.Attribute(u"Spec");
    const QString unit = element.Attribute(u"Unit");
    const int type = static_cast<int>(kind);
    const auto typeSort = [](int resourceType) { return resourceType == 2 ? 20 : resourceType; };
    TKvProjectGLJRecord* resource = resources.FindByCode(code);
    if (!resource)
        resource = resources.AddGLJ(0, MakeGLJKey(code, name, specs, unit), ResourceSearch::Everywhere).record;
    if (!resource) {
        resource = resources.AppendRecord([&](TKvProjectGLJRecord& added) {
            added.SetCode(code);
            added.SetName(name);
            added.SetSpecs(specs);
            added.SetUnit(unit);
            added.SetType(type);
            added.SetCalculateType(0);
            added.SetSortParam(0);
            added.SetTypeSort(typeSort(type));
        });
    }
    {
        const RecordEdit edit(*resource);
        resource->SetCode(code);
        resource->SetName(name);
        resource->SetSpecs(specs);
        resource->SetUnit(unit);
        SetMoney(*resource, element, u"BudgetPrice", &TKvProjectGLJRecord::SetBudgetPrice);
        SetMoney(*resource, element, u"NormPrice", &TKvProjectGLJRecord::SetBasePrice);
        SetMoney(*resource, element, u"Num", &TKvProjectGLJRecord::SetAmount);
        if (element.HasAttribute(u"IsAdd"))
            resource->SetNew(IsTrueText(element.Attribute(u"IsAdd")));
        // A provisional price counts in the special provisional sum; the file carries the mark as its own attribute.
        if (element.HasAttribute(u"IsEvaluate"))
            resource->SetIsEvaluate(IsTrueText(element.Attribute(u"IsEvaluate")));
        if (resource->Type() == 0)
            resource->SetType(type);
        if (resource->TypeSort() == 0)
            resource->SetTypeSort(typeSort(resource->Type()));
    }
    resources.ApplyBasePriceChange(resource);
    resources.ApplyPriceChange(resource);
    return resource;
}

/// The items of one group of a shift's costs, by their numbers. The file lists them only when the group's sum is not
/// zero, so a column that the file leaves out is zero.
void ImportShiftCosts(TKvMachinePriceRecord& machine, const XmlElement& group, QStringView itemName,
                      QStringView numberName, QStringView valueName, std::span<const MachineCostItem> items)
{
    for (const MachineCostItem& item : items) {
        Currency value;
        for (const XmlElement& child : group.Children()) {
            if (child.Name() == itemName && child.Attribute(numberName) == item.number) {
                value = Currency::FromFloat(NumberOfChecked(child.Attribute(valueName)));
                break;
            }
        }
        machine.ValueByName(item.column).SetAsCurrency(value);
    }
}

/// A machine's shift as the file composes it: the fixed costs, and what it consumes of operators, fuel and power and
/// the vehicle tax. Operators' wages are labour in the fee bases, so without them a section that lacks the ration
/// library would price its machines but count none of their wages.
void ImportMachineCosts(TKvProject& project, TKvProjectGLJRecord& resource, const XmlElement& element)
{
    const XmlElement* fixed = element.FindChild(u"FixedCost");
    const XmlElement* variable = element.FindChild(u"VariableCost");
    if (!fixed && !variable)
        return;
    TMachineData& machines = project.ProjectGLJ().MachineData();
    machines.AddMachine(resource.ID());
    TKvMachinePriceRecord* machine = machines.FindMachine(resource.ID());
    if (!machine)
        return;
    if (fixed) {
        if (const auto rate = TryStrToFloat(fixed->Attribute(u"FixedRate"));
            rate && static_cast<double>(*rate) != project.Property().GetMachineBBFeeRate())
            project.Property().SetMachineBBFeeRate(static_cast<double>(*rate));
    }
    {
        const RecordEdit edit(*machine);
        if (fixed)
            ImportShiftCosts(*machine, *fixed, u"FixedCostItem", u"FixedCostNo", u"Sum", MachineFixedCostItems());
        if (variable)
            ImportShiftCosts(*machine, *variable, u"VariableCostItem", u"VariableCostNo", u"Consumption",
                             MachineVariableCostItems());
    }
    machines.CalcPrice(*machine);
}

void ImportPract(TKvProject& project, const XmlElement& element)
{
    const XmlElement* pract = element.Name() == u"Pract" ? &element : element.FindChild(u"Pract");
    if (!pract)
        return;
    struct Group
    {
        QStringView group;
        QStringView item;
        ResourceType kind;
    };
    static constexpr Group kGroups[] = {{u"Mps", u"Mp", ResourceType::Labour},
                                        {u"Materials", u"Material", ResourceType::Material},
                                        {u"Mechs", u"Mech", ResourceType::Machine}};
    TProjectGLJ& resources = project.ProjectGLJ();
    for (const XmlElement& group : pract->Children()) {
        for (const Group& known : kGroups) {
            if (group.Name().compare(known.group, Qt::CaseInsensitive) != 0)
                continue;
            for (const XmlElement& item : group.Children()) {
                if (item.Name().compare(known.item, Qt::CaseInsensitive) != 0)
                    continue;
                TKvProjectGLJRecord* resource = ImportResource(resources, item, known.kind);
                if (resource && known.kind == ResourceType::Machine)
                    ImportMachineCosts(project, *resource, item);
            }
        }
    }
}

/// The libraries that the document itself lists.
std::vector<TKvRationData::DocumentLibrary> DocumentLibraries(const XmlElement& eprjInfo)
{
    std::vector<TKvRationData::DocumentLibrary> names;
    const XmlElement* root = eprjInfo.Parent();
    const XmlElement* basis = root ? root->FindChild(u"CostBasis") : nullptr;
    if (!basis)
        return names;
    for (const XmlElement& lib : basis->Children()) {
        if (lib.Name() == u"NormLib")
            names.push_back({lib.Attribute(u"NormLibNo"), lib.Attribute(u"NormLibName")});
    }
    return names;
}

const ValueMap& FormulaMap(const TKvProject& project)
{
    return GetValueMap(project.IsBillsProject() ? u"Map_Formula_Bill" : u"Map_Formula_Budget");
}

/// A parent's total is its children's, and a bill with a total of its own takes no children. A leaf keeps the file's
/// total when it has a quantity and a price, and when nothing in the file would give it one: a formula, or an amount
/// typed without a quantity. A standing bill that the section works out by a rule of its own follows that rule.
bool TakesTotalOfFile(const XmlElement& item, bool worksOutItself)
{
    if (item.FindChild(u"Item"))
        return false;
    if (item.Attribute(u"Num") != u"0" && item.Attribute(u"Price") != u"0")
        return true;
    if (worksOutItself)
        return false;
    const XmlElement* composition = item.FindChild(u"CostComposition");
    return !composition || (!composition->FindChild(u"Norm") && !composition->FindChild(u"Cost"));
}

/// Whether the section gives the standing bill its total from the others': by the formula it starts with, or as the
/// summaries of a bills project. A standing bill without such a rule, as the loan interest whose loans the file does
/// not carry or other added costs typed as an amount, has only the file's total to go by.
bool WorksOutItself(const TKvProject& project, const TKvBillsItem& bill)
{
    return bill.HasFormula() || IsFixedFormulaBill(project, bill.ID());
}

/// A bill that every section of its type starts with and keeps, which formulas and the standard name by its number:
/// the day works of a bills project, the parts and special fees of a budget.
bool IsStanding(const TKvProject& project, const TKvBillsItem& bill)
{
    return bill.ID() <= FixedBill::HighestID &&
           (bill.IsPreDefine() || !LookupValue(FormulaMap(project), u'@' + QString::number(bill.ID()), 0, 0).isEmpty());
}

TKvBillsItem* StandingBill(const TKvProject& project, QStringView reference)
{
    const std::optional<int> id = reference.startsWith(u'@') ? TryStrToInt(reference.mid(1)) : std::nullopt;
    TKvBillsItem* bill = id ? project.BillsTree().FindItem(*id) : nullptr;
    return bill && IsStanding(project, *bill) ? bill : nullptr;
}

/// The standing bill that the element stands for, by the code the export gave it: "JRG" for the day works, "@11" for
/// one the standard has no code for. None for any other bill, whose number means nothing in another section.
TKvBillsItem* StandingBillOf(const TKvProject& project, const XmlElement& element)
{
    const QString code = element.Attribute(u"FormulaCode");
    if (code.startsWith(u'@'))
        return StandingBill(project, code);
    // A code such as ZXZDHJ stands for a bill and for a figure of the whole section alike.
    const ValueMap& map = FormulaMap(project);
    const QString braced = u'{' + code + u'}';
    for (int row = 0; row < map.RowCount(); ++row) {
        if (map.Cell(row, 2) == braced) {
            if (TKvBillsItem* bill = StandingBill(project, map.Cell(row, 0)))
                return bill;
        }
    }
    return nullptr;
}

/// The standard has no empty number: it writes 0 for a quantity, price or amount that a bill lacks, as a heading or an
/// empty chapter does. Read back, such a bill lacks it again rather than show a 0 that nobody entered.
void ClearWhatTheFileLacks(TKvBillsRecord& record, const XmlElement& element)
{
    using Col = TKvBillsRecord::Col;
    const struct
    {
        QStringView attribute;
        ColumnId column;
    } numbers[] = {{u"Num", Col::Quantity},
                   {u"Num1", Col::DesignQuantity},
                   {u"Price", ColumnId(Col::UnitPrice)},
                   {u"Sum", ColumnId(Col::TotalPrice)}};
    for (const auto& [attribute, column] : numbers) {
        if (NumberOfChecked(element.Attribute(attribute)) == 0)
            record.Clear(column);
    }
}

/// A budget writes a bill's indicator (经济指标) as its price. Read back as an amount, the indicator would be worked
/// again from the rounded amount; where the file's indicator gives the amount as written, the bill is priced by it.
void KeepIndicatorOfFile(TKvProject& project, TKvBillsRecord& record, const XmlElement& element, Currency total)
{
    const double indicator = static_cast<double>(NumberOfChecked(element.Attribute(u"Price")));
    if (!project.IsBudgetType() || indicator == 0 || record.IsNull(TKvBillsRecord::Col::DesignQuantity) ||
        record.DesignQuantity() == 0)
        return;
    if (LeafPricing(project, true).IndicatorAmount(indicator, record.DesignQuantity()) != total)
        return;
    record.SetDesignPrice(indicator);
    record.SetCalcFlag(static_cast<int>(BillPricing::DesignPrice));
}

/// Makes room for the file's bills: the others go, the standing ones stay for the file's to be read into.
void ClearBillsBelow(TKvProject& project, const TKvBillsItem& bill)
{
    std::vector<int> others;
    for (const TKvBillsItem* child = bill.FirstChild(); child; child = child->NextSibling()) {
        if (IsStanding(project, *child))
            ClearBillsBelow(project, *child);
        else
            others.push_back(child->ID());
    }
    for (const int id : others)
        project.BillsData().DeleteNodeByID(id);
}

/// The standing bills that the file does not name go as well: the section it was written from had none of them, as
/// when an owner's table 08-1 took the place of the template's 专项费用. The predefined ones every section keeps.
void RemoveStandingBillsNotRead(TKvProject& project, const TKvBillsItem& bill, const QSet<int>& read)
{
    std::vector<int> unread;
    for (const TKvBillsItem* child = bill.FirstChild(); child; child = child->NextSibling()) {
        if (read.contains(child->ID()) || child->IsPreDefine() || !IsStanding(project, *child))
            RemoveStandingBillsNotRead(project, *child, read);
        else
            unread.push_back(child->ID());
    }
    for (const int id : unread)
        project.BillsData().DeleteNodeByID(id);
}

} // namespace

void TQGXMLPort::ImportProject(TKvProject& project, const NationalSection& section)
{
    CheckSection(section);
    const XmlElement* items = section.eprjInfo->FindChild(u"Items");
    const XmlElement* bill1 = items && items->ChildCount() > 0 ? &items->Child(0) : nullptr;
    if (!bill1 || bill1->Name() != u"Item")
        throw Error(u"文件中标段“%1”没有清单数据。"_s.arg(section.eprjInfo->Attribute(u"Name")));
    TKvBillsItem* target = project.BillsTree().FindItem(FixedBill::Chapters);
    if (!target)
        throw Error(u"项目中没有第一部分清单，无法导入。"_s);

    const ProgressScope progress(100, u"导入XML文件"_s);
    const TKvWaitCursor wait;
    // A new section made from the file has nothing before the import to go back to, and the old values of its rows
    // would take as much memory again as the rows.
    const HistoryPause unrecorded(project.OpManager());
    {
        const RealTimeCalcPause pause(project);
        ImportDecimalOption(project, section.decimalOption);
        ImportRate(project, *section.rate);
        ImportPract(project, *section.pract);
        for (const TKvBillsItem* top : project.BillsTree().TopLevelNodes())
            ClearBillsBelow(project, *top);
        m_documentLibs = DocumentLibraries(*section.eprjInfo);
        m_unloadedRations.clear();
        m_standingRead.clear();
        // The first bill of the file is that of the section, and so are the fixed bills after it.
        ImportBills(project, nullptr, *bill1);
        for (const TKvBillsItem* top : project.BillsTree().TopLevelNodes())
            RemoveStandingBillsNotRead(project, *top, m_standingRead);
        project.RationData().ReportUnresolvedAdjustments();
        if (!m_unloadedRations.isEmpty())
            ShowWarningMessage(u"以下定额找不到所属的定额库，没有导入：\n"_s + m_unloadedRations.join(u'\n'));
    }
    project.Calculate();
}

void TQGXMLPort::ImportBillNodes(TKvProject& project, TKvBillsItem& parent, const XmlElement& first)
{
    ImportBills(project, &parent, first);
}

void TQGXMLPort::ImportBills(TKvProject& project, TKvBillsItem* parent, const XmlElement& first)
{
    const XmlElement* container = first.Parent();
    if (!container)
        return;
    bool reached = false;
    for (const XmlElement& element : container->Children()) {
        reached = reached || &element == &first;
        if (!reached)
            continue;
        if (element.Name() == u"Item") {
            TKvBillsItem* bill = ImportBill(project, parent, element);
            if (bill && element.ChildCount() > 0)
                ImportBills(project, bill, element.Child(0));
        } else if (element.Name() == u"CostComposition" && m_currentBill) {
            ImportCostComposition(project, *m_currentBill, element);
        }
    }
}

TKvBillsItem* TQGXMLPort::ImportBill(TKvProject& project, TKvBillsItem* parent, const XmlElement& element)
{
    TKvBillsData& bills = project.BillsData();
    // The first bill of the file is the section's first, whatever code it carries.
    const bool first = !parent && element.Parent() && &element.Parent()->Child(0) == &element;
    TKvBillsItem* bill = first ? project.BillsTree().FindItem(FixedBill::Chapters) : StandingBillOf(project, element);
    if (bill && bill->Parent() != parent)
        bill = nullptr;
    if (!bill && !parent) {
        // A bill at the top that the section does not have: what it holds has no place to go.
        m_currentBill = nullptr;
        return nullptr;
    }
    if (bill)
        m_standingRead.insert(bill->ID());
    const bool worksOutItself = bill && WorksOutItself(project, *bill);
    if (bill && parent && bill->NextSibling()) {
        // In the file's order among the bills read before it.
        project.BillsTree().MoveNode(bill->ID(), parent->ID(), kNoNode);
    }
    if (!bill) {
        const int id = bills.NewBillID();
        bill = project.BillsTree().AddItemWithID(id, parent->ID());
        if (!bill)
            throw Error(u"无法导入清单“%1”。"_s.arg(element.Attribute(u"ListCode")));
        if (project.GetMaxBillID() < TKvBillsData::BillIDAfter(id))
            project.SetMaxBillID(TKvBillsData::BillIDAfter(id));
    }
    const int id = bill->ID();
    StepProgress(1, element.Attribute(u"ListCode") + u"  "_s + element.Attribute(u"ListName"));
    TKvBillsRecord& record = bill->Record();
    const auto number = [&](QStringView name) { return static_cast<double>(NumberOfChecked(element.Attribute(name))); };
    {
        const RecordEdit edit(record);
        record.SetCode(element.Attribute(u"ListCode"));
        record.SetName(element.Attribute(u"ListName"));
        record.SetMemoStr(element.Attribute(u"Remarks"));
        record.SetUnits(element.Attribute(u"Unit"));
        record.SetQuantity(number(u"Num"));
        record.SetDesignQuantity(number(u"Num1"));
        ClearWhatTheFileLacks(record, element);
        // Written one less than the kind: 0 material, 1 equipment, 2 specialist works.
        const std::optional<int> provisional = TryStrToInt(element.Attribute(u"ProvisionalType"));
        if (provisional && *provisional >= 0 && *provisional < static_cast<int>(InterimKind::SpecialistWorks)) {
            record.SetInterimType(*provisional + 1);
            record.SetIsSpecialInterim(true);
        }
        const QString sum = element.Attribute(u"Sum");
        if (sum != u"0" && TakesTotalOfFile(element, worksOutItself)) {
            if (const auto total = Currency::TryParse(sum)) {
                record.SetTotalPrice(*total);
                record.SetCalcFlag(static_cast<int>(BillPricing::Amount));
                KeepIndicatorOfFile(project, record, element, *total);
            }
        }
    }
    const QString expression = element.Attribute(u"NumExpression");
    if (!expression.isEmpty()) {
        const ExprKind kind = project.IsBillsProject() ? ExprKind::Quantity : ExprKind::DesignQuantity;
        project.ExprsData().SetExpr({ExprOwner::Bill, kind, id}, expression,
                                    project.IsBillsProject() ? record.Quantity() : record.DesignQuantity());
    }
    m_currentBill = bill;
    return bill;
}

void TQGXMLPort::ImportCostComposition(TKvProject& project, TKvBillsItem& bill, const XmlElement& composition)
{
    XmlElement rations(composition.Name());
    for (const XmlElement& child : composition.Children()) {
        XmlElement& copy = rations.AddCopy(child);
        if (copy.Name() == u"Norm" && !copy.Attribute(u"AdjustStatus").isEmpty())
            copy.SetAttribute(u"AdjustStatus"_s,
                              StandardToAdjustText(copy.Attribute(u"AdjustStatus"), copy.Attribute(u"DisplayCode")) +
                                  u';');
    }
    m_unloadedRations += project.RationData().ImportNormCostXML(bill, rations, m_documentLibs);
}

} // namespace kovalt
