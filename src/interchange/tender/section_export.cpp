#include "interchange/tender/section_export.h"

#include "foundation/numbers/money.h"

#include "foundation/resources/resource_types.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/calculation/remark_source.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/rations/ration_record.h"
#include "model/resources/project_glj.h"
#include "model/resources/project_glj_record.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <map>
#include <tuple>

namespace kovalt {
namespace {

const QString kZero = u"0"_s;

QString Text(Currency value)
{
    return value.ToString();
}

QString Text(double value)
{
    return FloatToStr(value);
}

QString Text(int value)
{
    return QString::number(value);
}

constexpr int kResourceSummaryDecimals = 2;

/// 人材机类别 of a resource type: the tender file counts semi-finished products, materials, equipment and machines
/// under numbers of its own.
QString ResourceClassOf(int type)
{
    switch (static_cast<ResourceType>(type)) {
    case ResourceType::SemiFinished:
        return u"5"_s;
    case ResourceType::Material:
        return u"2"_s;
    case ResourceType::Equipment:
        return u"4"_s;
    case ResourceType::Machine:
        return u"6"_s;
    default:
        return QString::number(type);
    }
}

} // namespace

TenderSectionExport::TenderSectionExport(TKvProject& project, Options options)
    : m_project(project)
    , m_options(std::move(options))
{
}

QString TenderSectionExport::RowGuid(const QString& own, int id) const
{
    return PricesShown() && !own.isEmpty() ? own : m_options.fallbackGuid(id);
}

void TenderSectionExport::WriteBills(XmlElement& table)
{
    const TKvBillsItem* chapters = m_project.BillsTree().FindItem(FixedBill::Chapters);
    if (!chapters)
        return;
    std::vector<ChapterTable::Chapter> list;
    for (const TKvBillsItem* chapter : chapters->Children())
        list.push_back({.billId = chapter->ID(), .name = chapter->GetName()});
    if (m_options.kind == ExportKind::Tender)
        m_chapters.emplace(list);
    for (const TKvBillsItem* chapter : chapters->Children()) {
        if (m_chapters)
            m_currentChapter = m_chapters->MapID(chapter->ID());
        WriteBill(*chapter, table);
    }
}

void TenderSectionExport::WriteBill(const TKvBillsItem& bill, XmlElement& parent)
{
    XmlElement& row = parent.AddChild(u"工程量清单明细"_s);
    WriteBillAttributes(bill, row);
    WriteBillFees(bill, row);
    if (bill.IsLeaf() && bill.HasOwnRations()) {
        if (m_options.kind == ExportKind::Bid)
            WriteMainMaterials(bill, row);
        if (m_options.kind != ExportKind::ControlPrice)
            WriteRations(bill, row);
    }
    const bool chapter = bill.Parent() && bill.Parent()->ID() == FixedBill::Chapters;
    for (const TKvBillsItem* child : bill.Children()) {
        WriteBill(*child, row);
        if (chapter && m_options.billWritten)
            m_options.billWritten(row);
    }
}

void TenderSectionExport::WriteBillAttributes(const TKvBillsItem& bill, XmlElement& row) const
{
    const TKvBillsRecord& record = bill.Record();
    const bool chapter = bill.Parent() && bill.Parent()->ID() == FixedBill::Chapters;
    const QString code =
        chapter && record.Code().isEmpty() ? TXMLPort::ChapterCodeOf(record.FullCode(), record.Name()) : record.Code();
    row.SetAttribute(u"序号"_s, Text(record.SerialNo()));
    row.SetAttribute(u"GUID"_s, RowGuid(record.GUIDstr(), bill.ID()));
    row.SetAttribute(u"清单章节"_s,
                     PricesShown()
                         ? (record.IsNull(TKvBillsRecord::Col::ChapterCode) ? QString{} : Text(record.ChapterCode()))
                         : Text(m_currentChapter));
    row.SetAttribute(u"子目长编号"_s, code);
    row.SetAttribute(u"子目号"_s, code);
    row.SetAttribute(u"子目名称"_s, record.Name());
    row.SetAttribute(u"单位"_s, record.Units());
    row.SetAttribute(u"数量"_s, Text(record.Quantity()));
    if (PricesShown()) {
        row.SetAttribute(u"单价"_s, Text(record.UnitPrice(m_options.side)));
        row.SetAttribute(u"合价"_s, Text(record.TotalPrice(m_options.side)));
        row.SetAttribute(u"备注"_s, record.MemoStr());
        row.SetAttribute(u"数据类型"_s,
                         record.IsNull(TKvBillsRecord::Col::DataType) ? QString{} : Text(record.DataType()));
    } else {
        // The owner prices only the special provisional items.
        const bool priced = record.IsSpecialInterim();
        row.SetAttribute(u"单价"_s, priced ? Text(record.UnitPrice()) : kZero);
        row.SetAttribute(u"合价"_s, priced ? Text(record.TotalPrice()) : kZero);
        row.SetAttribute(u"备注"_s, {});
        row.SetAttribute(u"数据类型"_s, Text(TenderBillDataType({.code = record.Code(),
                                                                 .name = record.Name(),
                                                                 .specialInterim = record.IsSpecialInterim(),
                                                                 .leaf = bill.IsLeaf()})));
    }
}

void TenderSectionExport::WriteBillFees(const TKvBillsItem& bill, XmlElement& row) const
{
    // The owner's fees would rebuild his price of every bill; a tender leaves them to the bidders.
    const auto sums = PricesShown() ? m_options.fees->find(bill.ID()) : m_options.fees->end();
    const auto fee = [&](BillFee which) {
        return sums == m_options.fees->end() ? kZero : Text(sums->second[static_cast<int>(which)]);
    };
    row.SetAttribute(u"人工费"_s, fee(BillFee::LabourFee));
    row.SetAttribute(u"人工单价"_s, kZero);
    row.SetAttribute(u"人工消耗量"_s, kZero);
    row.SetAttribute(u"主材费"_s, fee(BillFee::MaterialFee));
    row.SetAttribute(u"辅材费"_s, kZero);
    row.SetAttribute(u"设备费"_s, kZero);
    row.SetAttribute(u"机械使用费"_s, fee(BillFee::MachineFee));
    row.SetAttribute(u"措施费1"_s, fee(BillFee::OtherFee1));
    row.SetAttribute(u"措施费2"_s, fee(BillFee::OtherFee2));
    row.SetAttribute(u"企业管理费"_s, fee(BillFee::ManageFee));
    row.SetAttribute(u"规费"_s, fee(BillFee::LocaleFee));
    row.SetAttribute(u"利润"_s, fee(BillFee::Profit));
    row.SetAttribute(u"税金"_s, fee(BillFee::Tax));
    row.SetAttribute(u"评审清单"_s, kZero);
}

// The bill's materials, one row for each code, name, unit and price, with the quantities of its rations summed.
void TenderSectionExport::WriteMainMaterials(const TKvBillsItem& bill, XmlElement& row) const
{
    // By resource and price first, which is quick; a bill has only a few of them.
    std::map<std::pair<int, Currency>, double> byResource;
    for (const TKvGLJRecord& line : m_project.GLJData().GetLinesOfBill(bill.ID()))
        byResource[{line.GLJID(), line.BudgetPrice(m_options.side)}] += line.Quantity(m_options.side);
    using Key = std::tuple<QString, QString, QString, Currency>;
    std::map<Key, double> materials;
    const TProjectGLJ& resources = m_project.ProjectGLJ();
    for (const auto& [resourcePrice, quantity] : byResource) {
        const auto& [id, price] = resourcePrice;
        const TKvProjectGLJRecord* resource = resources.FindByID(id);
        if (resource && resource->Is(ResourceType::Material))
            materials[{resource->Code(), resource->Name(), resource->Unit(), price}] += quantity;
    }
    XmlElement& table = row.AddChild(u"清单主材表"_s);
    int number = 0;
    for (const auto& [key, quantity] : materials) {
        const auto& [code, name, unit, price] = key;
        table.AddChild(u"清单主材明细"_s)
            .SetAttribute(u"序号"_s, Text(++number))
            .SetAttribute(u"材料编码"_s, code)
            .SetAttribute(u"主材名称"_s, name)
            .SetAttribute(u"单位"_s, unit)
            .SetAttribute(u"主材消耗量"_s, Text(quantity))
            .SetAttribute(u"单价"_s, Text(price))
            .SetAttribute(u"合价"_s, FormatFixed(Times(price, quantity), 2))
            .SetAttribute(u"备注"_s, {});
    }
}

bool TenderSectionExport::UsesEvaluatedResource(const TKvRationRecord& ration) const
{
    const TKvProjectGLJRecord* resource = m_project.ProjectGLJ().FindByID(ration.GLJID());
    return resource && resource->IsEvaluate();
}

void TenderSectionExport::WriteRations(const TKvBillsItem& bill, XmlElement& row) const
{
    for (const TKvRationRecord& ration : m_project.RationData().ListBillRations(bill.ID())) {
        // A tender shows only the rows that carry an owner-evaluated resource.
        if (m_options.kind == ExportKind::Tender && !UsesEvaluatedResource(ration))
            continue;
        WriteRation(ration, row);
    }
}

QString TenderSectionExport::RationUnitPrice(const TKvRationRecord& ration) const
{
    if (ration.IsRation())
        return Text(ration.BuildingUnitPrice(m_options.side));
    return Text(ration.UnitDirectFee());
}

// A tender lists the rows of the evaluated resources for their quantities; their prices reach the bidders in the
// resource summary, and what the owner's rates made of them stays with him.
void TenderSectionExport::WriteRation(const TKvRationRecord& ration, XmlElement& row) const
{
    const Side side = m_options.side;
    const auto money = [this](Currency value) { return PricesShown() ? Text(value) : kZero; };
    XmlElement& element = row.AddChild(u"定额信息表"_s);
    element.SetAttribute(u"序号"_s, Text(ration.SerialNo()))
        .SetAttribute(u"GUID"_s, RowGuid(ration.GUIDStr(), ration.ID()))
        .SetAttribute(u"定额编号"_s, ration.Code())
        .SetAttribute(u"定额名称"_s, ration.Name())
        .SetAttribute(u"单位"_s, ration.Unit().isEmpty() ? u"-"_s : ration.Unit())
        .SetAttribute(u"数量"_s, Text(ration.Quantity()))
        .SetAttribute(u"单价"_s, PricesShown() ? RationUnitPrice(ration) : kZero)
        .SetAttribute(u"合价"_s, money(ration.BuildingFee(side)))
        .SetAttribute(u"备注"_s, {})
        .SetAttribute(u"数据类型"_s, Text(RationDataType(ration.CountPriceType(), ration.GLJMode())))
        .SetAttribute(u"人工费"_s, money(ration.LabourFee(side)))
        .SetAttribute(u"主材费"_s, money(ration.MaterialFee(side)))
        .SetAttribute(u"辅材费"_s, kZero)
        .SetAttribute(u"机械使用费"_s, money(ration.MachineFee(side)))
        .SetAttribute(u"设备费"_s, kZero)
        .SetAttribute(u"措施费1"_s, money(ration.OtherFee1(side)))
        .SetAttribute(u"措施费2"_s, money(ration.OtherFee2(side)))
        .SetAttribute(u"企业管理费"_s, money(ration.ManageFee(side)))
        .SetAttribute(u"规费"_s, money(ration.LocaleFee(side)))
        .SetAttribute(u"利润"_s, money(ration.Profit(side)))
        .SetAttribute(u"税金"_s, money(ration.Tax(side)));
    if (!ration.IsRation())
        return;
    const TProjectGLJ& resources = m_project.ProjectGLJ();
    for (const TKvGLJRecord& line : m_project.GLJData().GetLinesOfRation(ration.ID())) {
        const TKvProjectGLJRecord* resource = resources.FindByID(line.GLJID());
        element.AddChild(u"定额人材机含量明细"_s)
            .SetAttribute(u"人材机编号"_s, resource ? resource->Code() : QString{})
            .SetAttribute(u"人材机含量"_s, Text(line.Quantity(side)));
    }
}

void TenderSectionExport::WriteDayWork(XmlElement& table)
{
    const TKvBillsItem* dayWork = m_project.BillsTree().FindItem(FixedBill::DayWork);
    if (!dayWork)
        return;
    const auto total = [this](const TKvBillsItem& bill) {
        return PricesShown() ? Text(bill.Record().TotalPrice()) : kZero;
    };
    table.AddChild(u"计日工信息标题"_s)
        .SetAttribute(u"序号"_s, Text(dayWork->Record().SerialNo()))
        .SetAttribute(u"名称"_s, dayWork->GetName())
        .SetAttribute(u"数据类型"_s, kZero)
        .SetAttribute(u"合价"_s, total(*dayWork));
    for (const TKvBillsItem* group : dayWork->Children()) {
        const std::optional<int> kind = DayWorkGroupKind(group->GetName());
        XmlElement& title = table.AddChild(u"计日工信息标题"_s);
        title.SetAttribute(u"序号"_s, Text(group->Record().SerialNo())).SetAttribute(u"名称"_s, group->GetName());
        if (kind)
            title.SetAttribute(u"数据类型"_s, Text(*kind));
        title.SetAttribute(u"合价"_s, total(*group));
        if (!kind && !group->IsLeaf())
            throw Error(
                u"计日工“%1”的名称中没有“劳务”、“材料”或“机械”，无法确定其明细的类型。"_s.arg(group->GetName()));
        for (const TKvBillsItem* item : group->Children()) {
            const TKvBillsRecord& record = item->Record();
            title.AddChild(u"计日工信息明细"_s)
                .SetAttribute(u"编号"_s, record.Code())
                .SetAttribute(u"名称"_s, record.Name())
                .SetAttribute(u"数据类型"_s, Text(*kind + 3))
                .SetAttribute(u"单位"_s, record.Units())
                .SetAttribute(u"暂定数量"_s, Text(record.Quantity()))
                .SetAttribute(u"单价"_s, PricesShown() ? Text(record.UnitPrice()) : kZero)
                .SetAttribute(u"合价"_s, total(*item));
        }
    }
}

void TenderSectionExport::WriteCostSummary(XmlElement& table)
{
    std::vector<const TKvBillsItem*> rows;
    if (const TKvBillsItem* chapters = m_project.BillsTree().FindItem(FixedBill::Chapters)) {
        for (const TKvBillsItem* chapter : chapters->Children())
            rows.push_back(chapter);
    }
    for (const TKvBillsItem* top : m_project.BillsTree().TopLevelNodes())
        rows.push_back(top);
    int number = 0;
    for (const TKvBillsItem* bill : rows) {
        const TKvBillsRecord& record = bill->Record();
        const bool top = bill->Parent() == nullptr;
        const int id = bill->ID();
        const bool amountShown = PricesShown() || id == FixedBill::SpecialInterim || id == FixedBill::ProvisionalSum;
        QString chapter;
        QString category;
        if (PricesShown()) {
            chapter = record.IsNull(TKvBillsRecord::Col::ChapterCode) ? QString{} : Text(record.ChapterCode());
            category = record.IsNull(TKvBillsRecord::Col::Category) ? QString{} : Text(record.Category());
        } else if (top) {
            category = id <= FixedBill::DayWork          ? Text(id)
                       : id == FixedBill::ProvisionalSum ? u"5"_s
                       : id == FixedBill::GrandTotal     ? u"6"_s
                                                         : kZero;
        } else {
            chapter = category = Text(m_chapters ? m_chapters->MapID(id) : 0);
        }
        table.AddChild(u"造价汇总明细"_s)
            .SetAttribute(u"序号"_s, Text(++number))
            .SetAttribute(u"章次"_s, chapter)
            .SetAttribute(u"名称"_s, record.Name())
            .SetAttribute(u"金额"_s, amountShown ? Text(record.TotalPrice(m_options.side)) : kZero)
            .SetAttribute(u"类别"_s, category)
            .SetAttribute(u"备注"_s,
                          PricesShown() || RemarkGoesToBidders(*bill, amountShown) ? record.MemoStr() : QString{});
    }
}

void TenderSectionExport::WriteResourceSummary(XmlElement& table)
{
    for (const TKvProjectGLJRecord& resource : m_project.ProjectGLJ().Records()) {
        const bool listed =
            m_options.kind == ExportKind::Tender ? resource.IsEvaluate() : !resource.Is(ResourceType::RationBasePrice);
        if (!listed)
            continue;
        table.AddChild(u"人材机汇总明细表"_s)
            .SetAttribute(u"人材机编号"_s, resource.Code())
            .SetAttribute(u"人材机名称"_s, resource.Name())
            .SetAttribute(u"规格型号"_s, resource.Specs())
            .SetAttribute(u"单位"_s, resource.Unit())
            .SetAttribute(u"数量"_s, Text(RoundHalfEven(resource.Amount().ToDouble(), kResourceSummaryDecimals)))
            .SetAttribute(u"单价"_s, Text(RoundHalfEven(resource.BudgetPrice().ToDouble(), kResourceSummaryDecimals)))
            .SetAttribute(u"人材机类别"_s, ResourceClassOf(resource.Type()))
            .SetAttribute(u"是否主要材料"_s, resource.Main() ? u"1"_s : u"0"_s)
            .SetAttribute(u"是否甲供"_s, kZero)
            .SetAttribute(u"备注"_s, resource.Remark());
    }
}

} // namespace kovalt
