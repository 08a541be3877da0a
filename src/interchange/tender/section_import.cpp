#include "interchange/tender/section_import.h"

#include "data/history/operation_manager.h"
#include "interchange/tender/bill_appender.h"
#include "interchange/tender/section_records.h"
#include "interchange/xml/xml_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/parsed_row.h"
#include "model/rations/ration_data.h"
#include "model/rations/ration_record.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kSpecialInterimType = 21;
constexpr int kHighestSummaryCategory = 6;
// A summary row's category names the fixed bill it describes; 5 and 6 stand for the last two.
constexpr int kCategoryOfProvisionalSum = 5;
constexpr int kCategoryOfGrandTotal = 6;
constexpr double kOneProvisionalSum = 1;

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

/// Writes the rows as bills; the tree is built from the records at the end.
class SectionWriter
{
public:
    SectionWriter(TKvProject& project, const TenderSectionContent& content)
        : m_project(project)
        , m_content(content)
        , m_bills(project)
    {
    }

    void Run()
    {
        LockTopLevelBills();
        DeleteBillsBelow(m_project, FixedBill::Chapters);
        NameSummaryBills();
        DeleteBillsBelow(m_project, FixedBill::DayWork);
        AddBills(m_content.bills, FixedBill::Chapters);
        AddDayWork(m_content.dayWork, FixedBill::DayWork);
        m_bills.Write();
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

    void NameSummaryBills()
    {
        for (const TenderSummaryRow& row : m_content.summary) {
            TKvBillsRecord* record = SummaryBillOf(row);
            if (!record)
                continue;
            const RecordEdit edit(*record);
            if (row.category > 0)
                NameAfter(*record, row);
            if (record->ID() == FixedBill::ProvisionalSum && row.amount)
                TakeAmount(*record, *row.amount);
        }
    }

    // A row names its fixed bill by its category. A bid written from a section of its own leaves the category empty;
    // its rows are known by the names of the bills they stand for, the section's top-level bills.
    TKvBillsRecord* SummaryBillOf(const TenderSummaryRow& row) const
    {
        if (row.category > kHighestSummaryCategory)
            return nullptr;
        if (row.category > 0)
            return m_project.BillsModule().FindRecordByID(SummaryBillOfCategory(row.category));
        for (TKvBillsItem* top : m_project.BillsTree().TopLevelNodes()) {
            if (top->GetName() == row.name)
                return &top->Record();
        }
        return nullptr;
    }

    static void NameAfter(TKvBillsRecord& record, const TenderSummaryRow& row)
    {
        record.SetName(row.name);
        record.SetCategory(row.category);
        if (row.chapter)
            record.SetChapterCode(*row.chapter);
        else
            record.Clear(TKvBillsRecord::Col::ChapterCode);
    }

    // Of the summary bills, the calculation works out all but the provisional sum again from the list and the day
    // work. The file's amount stands in its place, so the section adds up to the total the file states. It is one
    // of its unit, as a provisional sum worked out from a formula is.
    static void TakeAmount(TKvBillsRecord& record, Currency amount)
    {
        record.SetQuantity(kOneProvisionalSum);
        record.SetUnitPrice(amount);
        record.SetTotalPrice(amount);
        record.SetPricing(BillPricing::Amount);
    }

    std::optional<int> CategoryOfChapter(const QString& name) const
    {
        for (const TenderSummaryRow& row : m_content.summary) {
            if (row.name == name)
                return row.category;
        }
        return std::nullopt;
    }

    void AddBills(const std::vector<TenderBillRow>& rows, int parentId)
    {
        for (const TenderBillRow& row : rows) {
            const std::optional<int> category =
                parentId == FixedBill::Chapters ? CategoryOfChapter(row.name) : std::nullopt;
            const int id =
                m_bills.Append(parentId, [&row, category](TKvBillsRecord& bill) { FillBill(bill, row, category); });
            if (!row.rations.empty())
                m_rationsOf.emplace_back(id, &row.rations);
            AddBills(row.children, id);
        }
    }

    static void FillBill(TKvBillsRecord& bill, const TenderBillRow& row, std::optional<int> category)
    {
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
        if (category)
            bill.SetCategory(*category);
        if (row.chapterCode)
            bill.SetChapterCode(*row.chapterCode);
        bill.SetLocked(true);
        if (row.dataType == kSpecialInterimType) {
            bill.SetIsSpecialInterim(true);
            bill.SetInterimType(static_cast<int>(InterimKind::SpecialistWorks));
        }
        bill.SetPricing(BillPricing::Amount);
    }

    // The groups of labour, materials and machines are the fixed bills 5, 6 and 7.
    void AddDayWork(const std::vector<TenderDayWorkRow>& rows, int parentId)
    {
        for (const TenderDayWorkRow& row : rows) {
            const bool group = row.dataType >= 1 && row.dataType <= 3;
            const int id = m_bills.Append(
                parentId,
                [&row](TKvBillsRecord& bill) {
                    bill.SetCode(row.code);
                    bill.SetName(row.name);
                    bill.SetUnits(row.units);
                    bill.SetTotalPrice(row.totalPrice);
                    bill.SetQuantity(row.quantity);
                    bill.SetPricing(BillPricing::Amount);
                    bill.SetLocked(true);
                },
                group ? std::optional(FixedBill::DayWork + row.dataType) : std::nullopt);
            AddDayWork(row.children, id);
        }
    }

    void AddRations()
    {
        if (m_rationsOf.empty())
            return;
        TKvRationData& rations = m_project.RationData();
        int id = rations.NewRationID();
        std::vector<ParsedRationRow> rows;
        for (const auto& [billId, rationsOfBill] : m_rationsOf) {
            int serialNo = 0;
            for (ParsedRationRow row : *rationsOfBill) {
                row.id = id++;
                row.billId = billId;
                row.serialNo = ++serialNo;
                rows.push_back(std::move(row));
            }
        }
        rations.AddRationsFromList(rows);
    }

    TKvProject& m_project;
    const TenderSectionContent& m_content;
    BillAppender m_bills;
    std::vector<std::pair<int, const std::vector<ParsedRationRow>*>> m_rationsOf;
};

} // namespace

void WriteTenderSection(TKvProject& project, const TenderSectionContent& content)
{
    const RealTimeCalcPause pause(project);
    const UndoStep step(project.OpManager(), u"导入招投标文件"_s);
    SectionWriter(project, content).Run();
}

} // namespace kovalt
