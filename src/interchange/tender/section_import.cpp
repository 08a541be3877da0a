#include "interchange/tender/section_import.h"

#include "data/history/operation_manager.h"
#include "interchange/tender/section_records.h"
#include "interchange/xml/xml_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/parsed_row.h"
#include "model/rations/ration_data.h"
#include "model/rations/ration_record.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr int kSpecialInterimType = 21;
constexpr int kHighestSummaryCategory = 6;
// A summary row's category names the fixed bill it describes; 5 and 6 stand for the last two.
constexpr int kCategoryOfProvisionalSum = 5;
constexpr int kCategoryOfGrandTotal = 6;

int SummaryBillOfCategory(int category)
{
    switch (category) {
    case kCategoryOfProvisionalSum:
        return FixedBill::ProvisionalSum;
    case kCategoryOfGrandTotal:
        return FixedBill::GrandTotal;
    default:
        return category;
    }
}

/// `数据类型` of a ration row: 3 a ration, 2 an item priced as machine, 1 and 4 items priced as material.
ParsedRationRow RationRowOf(const XmlElement& element)
{
    ParsedRationRow row{.code = element.Attribute(u"定额编号"),
                        .name = element.Attribute(u"定额名称"),
                        .unit = element.Attribute(u"单位"),
                        .quantity = static_cast<double>(TryStrToFloat(element.Attribute(u"数量")).value_or(0))};
    const QString dataType = element.Attribute(u"数据类型");
    if (dataType != u"3") {
        row.type = RowType::Item;
        row.itemKind = dataType == u"2" ? ItemKind::Machine : ItemKind::Material;
        row.price = Currency::TryParse(element.Attribute(u"单价").trimmed()).value_or(Currency{});
    }
    if (row.unit == u"-")
        row.unit.clear();
    return row;
}

/// Writes records with their links; the tree is built from them at the end.
class SectionWriter
{
public:
    SectionWriter(TKvProject& project, const TenderSectionContent& content)
        : m_project(project)
        , m_bills(project.BillsData())
        , m_table(project.BillsModule().lmsBills())
        , m_content(content)
        , m_nextId(m_bills.NewBillID())
    {
    }

    void Run()
    {
        LockTopLevelBills();
        DeleteBelow(FixedBill::Chapters);
        NameSummaryBills();
        DeleteBelow(FixedBill::DayWork);
        {
            m_bills.DetachTree();
            const auto attach = qScopeGuard([this] {
                m_bills.AttachTree();
                m_bills.LoadFormulas();
            });
            WriteBills(m_content.bills, FixedBill::Chapters);
            WriteDayWork(m_content.dayWork, FixedBill::DayWork);
        }
        AddRations();
    }

private:
    void LockTopLevelBills()
    {
        for (TKvBillsItem* top : m_project.BillsTree().TopLevelNodes()) {
            const RecordEdit edit(top->Record());
            top->Record().SetLocked(true);
        }
    }

    void DeleteBelow(int id)
    {
        const TKvBillsItem* bill = m_project.BillsTree().FindItem(id);
        if (!bill)
            return;
        std::vector<int> ids;
        for (const TKvBillsItem* item : bill->Descendants())
            ids.push_back(item->ID());
        m_project.BillsModule().DeleteBillsByIDs(ids);
    }

    void NameSummaryBills()
    {
        for (const TenderSummaryRow& row : m_content.summary) {
            if (row.category > kHighestSummaryCategory)
                continue;
            TKvBillsRecord* record = m_project.BillsModule().FindRecordByID(SummaryBillOfCategory(row.category));
            if (!record)
                continue;
            const RecordEdit edit(*record);
            record->SetName(row.name);
            record->SetCategory(row.category);
            if (row.chapter)
                record->SetChapterCode(*row.chapter);
            else
                record->Clear(TKvBillsRecord::Col::ChapterCode);
        }
    }

    std::optional<int> CategoryOfChapter(const QString& name) const
    {
        for (const TenderSummaryRow& row : m_content.summary) {
            if (row.name == name)
                return row.category;
        }
        return std::nullopt;
    }

    // Children are written after their parent, and each row learns its next sibling's ID before it is added.
    void WriteBills(const std::vector<TenderBillRow>& rows, int parentId)
    {
        std::vector<int> ids(rows.size());
        for (int& id : ids)
            id = TakeId();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TenderBillRow& row = rows[i];
            const int next = i + 1 < rows.size() ? ids[i + 1] : kNoNode;
            m_table.AddRecord([&](TKvBillsRecord& bill) { FillBill(bill, row, ids[i], parentId, next); });
            if (!row.rations.empty())
                m_rationsOf.emplace_back(ids[i], &row.rations);
            WriteBills(row.children, ids[i]);
        }
    }

    void FillBill(TKvBillsRecord& bill, const TenderBillRow& row, int id, int parentId, int next) const
    {
        bill.SetID(id);
        bill.SetParentID(parentId);
        bill.SetNextSiblingID(next);
        bill.SetGUIDstr(row.guid);
        if (row.dataType)
            bill.SetDataType(*row.dataType);
        bill.SetCode(row.code);
        bill.SetName(row.name);
        bill.SetMemoStr(row.memo);
        bill.SetUnits(row.units);
        bill.SetQuantity(row.quantity);
        bill.SetUnitPrice(row.unitPrice);
        bill.SetTotalPrice(row.totalPrice);
        if (parentId == FixedBill::Chapters) {
            if (const std::optional<int> category = CategoryOfChapter(row.name))
                bill.SetCategory(*category);
        }
        if (row.chapterCode)
            bill.SetChapterCode(*row.chapterCode);
        bill.SetIsLeaf(row.children.empty());
        bill.SetLocked(true);
        if (row.dataType == kSpecialInterimType) {
            bill.SetIsSpecialInterim(true);
            bill.SetInterimType(static_cast<int>(InterimKind::SpecialistWorks));
        }
        bill.SetPricing(BillPricing::Amount);
    }

    void WriteDayWork(const std::vector<TenderDayWorkRow>& rows, int parentId)
    {
        std::vector<int> ids(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            ids[i] = rows[i].dataType >= 1 && rows[i].dataType <= 3 ? FixedBill::DayWork + rows[i].dataType : TakeId();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TenderDayWorkRow& row = rows[i];
            const int next = i + 1 < rows.size() ? ids[i + 1] : kNoNode;
            m_table.AddRecord([&](TKvBillsRecord& bill) {
                bill.SetID(ids[i]);
                bill.SetParentID(parentId);
                bill.SetNextSiblingID(next);
                bill.SetCode(row.code);
                bill.SetName(row.name);
                bill.SetUnits(row.units);
                bill.SetTotalPrice(row.totalPrice);
                bill.SetQuantity(row.quantity);
                bill.SetIsLeaf(row.children.empty());
                bill.SetPricing(BillPricing::Amount);
                bill.SetLocked(true);
            });
            WriteDayWork(row.children, ids[i]);
        }
    }

    void AddRations()
    {
        if (m_rationsOf.empty())
            return;
        TKvRationData& rations = m_project.RationData();
        int id = rations.NewRationID();
        std::vector<ParsedRationRow> rows;
        for (const auto& [billId, elements] : m_rationsOf) {
            int serialNo = 0;
            for (const XmlElement* element : *elements) {
                ParsedRationRow row = RationRowOf(*element);
                row.id = id++;
                row.billId = billId;
                row.serialNo = ++serialNo;
                rows.push_back(std::move(row));
            }
        }
        rations.AddRationsFromList(rows);
    }

    int TakeId()
    {
        const int id = m_nextId;
        m_nextId = TKvBillsData::BillIDAfter(id);
        return id;
    }

    TKvProject& m_project;
    TKvBillsData& m_bills;
    BillsTable& m_table;
    const TenderSectionContent& m_content;
    int m_nextId;
    std::vector<std::pair<int, const std::vector<const XmlElement*>*>> m_rationsOf;
};

} // namespace

void WriteTenderSection(TKvProject& project, const TenderSectionContent& content)
{
    const RealTimeCalcPause pause(project);
    const UndoStep step(project.OpManager(), u"导入招投标文件"_s);
    SectionWriter(project, content).Run();
}

} // namespace kovalt
