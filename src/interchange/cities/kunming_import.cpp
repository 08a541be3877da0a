#include "interchange/cities/kunming_port.h"

#include "foundation/messages/message_boxes.h"
#include "interchange/tender/bill_appender.h"
#include "interchange/xml/number_checks.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>
#include <map>

// Reading a Kunming file back into the bills of the bound section.

namespace kovalt {
namespace {

/// One element of BQTable or DayWorkTable, read and checked before anything is written.
struct KunmingRow
{
    QString code;
    QString name;
    QString memo;
    QString units;
    double quantity = 0;
    Currency rate;
    /// Only a bill with a rate takes its total; the others are priced by the program.
    std::optional<Currency> total;
    std::vector<KunmingRow> children;
};

/// The number of the attribute, 0 when it is empty; throws naming the row ("203-1-a 挖土方") for a text that is no
/// number, or one that no amount can hold.
Extended AmountOf(const QString& row, const XmlElement& element, QStringView attribute)
{
    CheckNumber(u"“%1”"_s.arg(row), element, attribute);
    return TryStrToFloat(element.Attribute(attribute).trimmed()).value_or(0);
}

KunmingRow ReadRow(const XmlElement& element)
{
    const QString label = (element.Attribute(u"Code") + u' ' + element.Attribute(u"Name")).trimmed();
    const auto amount = [&](QStringView attribute) { return AmountOf(label, element, attribute); };
    KunmingRow row{.code = element.Attribute(u"Code"),
                   .name = element.Attribute(u"Name"),
                   .memo = element.Attribute(u"Remark"),
                   .units = element.Attribute(u"Unit"),
                   .quantity = static_cast<double>(amount(u"Quantity")),
                   .rate = Currency::FromFloat(amount(u"Rate"))};
    if (!row.rate.IsZero())
        row.total = Currency::FromFloat(amount(u"Total"));
    return row;
}

// The rows of a title nest by the dashes of their codes: 203-1 lies below 203, 203-1-1 below 203-1.
std::vector<KunmingRow> NestByCode(const XmlElement& title)
{
    std::vector<KunmingRow> top;
    std::vector<std::pair<int, std::vector<KunmingRow>*>> open; // level, and the list that takes its siblings
    for (const XmlElement& element : title.Children()) {
        const int level = TXMLPort::CountDashes(element.Attribute(u"Code"));
        while (!open.empty() && open.back().first > level)
            open.pop_back();
        std::vector<KunmingRow>* siblings = &top;
        if (!open.empty())
            siblings = open.back().first == level ? open.back().second : &open.back().second->back().children;
        if (!open.empty() && open.back().first == level)
            open.pop_back();
        siblings->push_back(ReadRow(element));
        open.emplace_back(level, siblings);
    }
    return top;
}

KunmingRow ReadWithChildren(const XmlElement& element)
{
    KunmingRow row = ReadRow(element);
    for (const XmlElement& child : element.Children())
        row.children.push_back(ReadWithChildren(child));
    return row;
}

} // namespace

/// A total of the file's summary that one bill of the section gives once the file is read back.
struct SummaryTotal
{
    QString name;
    int billId;
    Currency total;
};

struct TkmXMLPort::KunmingFile
{
    std::vector<KunmingRow> list;
    std::map<int, std::vector<KunmingRow>> dayWork; // by group bill
    std::vector<std::pair<QString, InterimKind>> provisional;
    std::vector<std::pair<QString, QString>> additions;
    std::vector<SummaryTotal> summary;
};

namespace {

/// The rows of a bid's Summary that are totals of the section's bills, by their Remark. The others add up the
/// rations' fees, which the file's bills do not bring.
constexpr std::pair<QStringView, int> kSummaryTotals[] = {
    {u"VZ_HJ", FixedBill::Chapters},        {u"LXXM_HJ", FixedBill::DayWork},
    {u"ZGJ_HJ", FixedBill::SpecialInterim}, {u"BKYJF_HJ", FixedBill::ProvisionalSum},
    {u"VZ_ZZJ", FixedBill::GrandTotal},
};

std::vector<SummaryTotal> ReadSummary(const XmlElement& summary)
{
    std::vector<SummaryTotal> totals;
    for (const XmlElement& item : summary.Children()) {
        const QString remark = item.Attribute(u"Remark").trimmed();
        const auto bill = std::ranges::find(kSummaryTotals, remark, [](const auto& entry) { return entry.first; });
        if (bill == std::end(kSummaryTotals))
            continue;
        const QString name = item.Attribute(u"Name");
        totals.push_back(
            {.name = name, .billId = bill->second, .total = Currency::FromFloat(AmountOf(name, item, u"Total"))});
    }
    return totals;
}

constexpr std::pair<QStringView, InterimKind> kProvisionalTables[] = {
    {u"MaterialProvisionalPriceTable", InterimKind::Material},
    {u"ProjEquipmentPriceTable", InterimKind::Equipment},
    {u"ProjProvisionalPriceTable", InterimKind::SpecialistWorks},
};

TkmXMLPort::KunmingFile ReadFile(const XmlElement& root)
{
    TkmXMLPort::KunmingFile file;
    const XmlElement* single = root.FindChild(u"SingleProject");
    const XmlElement* unit = single ? single->FindChild(u"UnitProject") : nullptr;
    if (!unit)
        throw Error(u"文件中没有单位工程（UnitProject），不是昆明市工程造价数据交换文件。"_s);
    if (const XmlElement* list = unit->FindChild(u"BQTable")) {
        for (const XmlElement& title : list->Children()) {
            KunmingRow row{.name = title.Attribute(u"Name"), .memo = title.Attribute(u"Remark")};
            row.children = NestByCode(title);
            file.list.push_back(std::move(row));
        }
    }
    if (const XmlElement* dayWork = unit->FindChild(u"DayWorkTable")) {
        for (const XmlElement& element : dayWork->Children()) {
            const std::optional<int> kind = TryStrToInt(element.Attribute(u"CostKind"));
            // Rows of no known group go to the day work itself.
            const int group = kind && *kind >= 1 && *kind <= 3 ? FixedBill::DayWork + *kind : FixedBill::DayWork;
            file.dayWork[group].push_back(ReadWithChildren(element));
        }
    }
    for (const auto& [name, kind] : kProvisionalTables) {
        if (const XmlElement* table = unit->FindChild(name)) {
            for (const XmlElement& item : table->Children())
                file.provisional.emplace_back(item.Attribute(u"Name"), kind);
        }
    }
    if (const XmlElement* summary = unit->FindChild(u"Summary"))
        file.summary = ReadSummary(*summary);
    if (const XmlElement* additions = root.FindChild(u"ProjectAddInfo")) {
        for (const XmlElement& item : additions->Children())
            file.additions.emplace_back(item.Attribute(u"Name"), item.Attribute(u"Value"));
    }
    return file;
}

void Append(BillAppender& bills, int parentId, const KunmingRow& row)
{
    const int id = bills.Append(parentId, [&row](TKvBillsRecord& bill) {
        bill.SetCode(row.code);
        bill.SetName(row.name);
        bill.SetMemoStr(row.memo);
        bill.SetUnits(row.units);
        bill.SetQuantity(row.quantity);
        bill.SetUnitPrice(row.rate);
        if (row.total)
            bill.SetTotalPrice(*row.total);
        bill.SetPricing(BillPricing::Amount);
    });
    for (const KunmingRow& child : row.children)
        Append(bills, id, child);
}

void MarkProvisional(TKvProject& project, const QString& name, InterimKind kind)
{
    for (TKvBillsItem* bill : project.BillsTree().Nodes()) {
        if (bill->GetName() == name) {
            TKvBillsRecord& record = bill->Record();
            const RecordEdit edit(record);
            record.SetIsSpecialInterim(true);
            record.SetInterimType(static_cast<int>(kind));
            return;
        }
    }
}

/// Names the totals of the file's summary that the section, calculated from the bills read back, does not reach: the
/// provisional sum above all, which is a fixed bill of the section and no row of the bill list.
void ReportSummaryDifferences(const TKvProject& project, const std::vector<SummaryTotal>& summary)
{
    QStringList lines;
    for (const SummaryTotal& row : summary) {
        const TKvBillsItem* bill = project.BillsTree().FindItem(row.billId);
        const Currency section = bill ? bill->Record().TotalPrice() : Currency{};
        if (section != row.total)
            lines << u"%1：文件中 %2，分段中 %3"_s.arg(row.name, FormatFloat(u"#,##0.00", row.total),
                                                       FormatFloat(u"#,##0.00", section));
    }
    if (!lines.isEmpty())
        ShowWarningMessage(u"文件的汇总表中有以下金额与导入后的分段不同，请核对（汇总表不导入）：\n"_s +
                           lines.join(u'\n'));
}

/// The tenderee, the compiling unit and its legal representative.
constexpr std::pair<QStringView, QStringView> kAdditions[] = {
    {u"招标人(建设单位)", u"ZhaoBiaoRen"}, {u"编制单位", u"Bidder"}, {u"编制单位法定代表人", u"BidderRepresentative"}};

} // namespace

TkmXMLPort::TkmXMLPort() = default;
TkmXMLPort::~TkmXMLPort() = default;

void TkmXMLPort::Load()
{
    Import();
    m_read = std::make_unique<const KunmingFile>(ReadFile(Root()));
}

QString TkmXMLPort::SectionName() const
{
    const XmlElement* single = Root().FindChild(u"SingleProject");
    const XmlElement* unit = single ? single->FindChild(u"UnitProject") : nullptr;
    return unit ? FieldAttribute(*unit, u"Name", u"单位工程名称", kCatalogueNameWidth).trimmed() : QString();
}

void TkmXMLPort::ImportIntoSection()
{
    if (!m_read)
        Load();
    const KunmingFile& file = *m_read;
    TKvProject& project = Project();
    {
        const RealTimeCalcPause pause(project);
        const UndoStep step(project.OpManager(), u"导入昆明数据交换文件"_s);
        DeleteBillsBelow(project, FixedBill::Chapters);
        BillAppender bills(project);
        for (const KunmingRow& title : file.list)
            Append(bills, FixedBill::Chapters, title);
        for (const auto& [group, rows] : file.dayWork) {
            if (!FindBill(group))
                continue;
            for (const KunmingRow& row : rows)
                Append(bills, group, row);
        }
        bills.Write();
        for (const auto& [name, kind] : file.provisional)
            MarkProvisional(project, name, kind);
        for (const auto& [name, value] : file.additions) {
            for (const auto& [caption, key] : kAdditions) {
                if (name == caption)
                    project.Property().SetString(key, value);
            }
        }
    }
    project.Calculate();
    ReportSummaryDifferences(project, file.summary);
}

} // namespace kovalt
