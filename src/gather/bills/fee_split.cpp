/*
 * Gathers the labour, material and machine fees of several sections into one row per bill. Each
 * section's bills are walked into a shared tree: section 0 lays down the rows, and later sections
 * are paired with them or add rows of their own. The tree holds the place of a row, while its
 * texts and figures lie in a map under the same ID. Once the sections are read, the leaf rows go
 * to the sheet, one row per bill, and to the report, one row per section, bill and fee.
 */
#include "data/dataset/guards.h"
#include "foundation/text/text_helpers.h"
#include "gather/bills/cache_trees.h"
#include "gather/bills/item_codes.h"
#include "gather/gather_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/sqlite.h"

#include <array>

namespace kovalt {
namespace {

using Column = GatherTable::Column;
constexpr int kFees = 3; // labour, material and machine
// Both arrays share one order, which is also that of the sums in ReadFees: an index into one must
// mean the same fee in the others.
constexpr QStringView kFeeStems[kFees] = {u"Labour", u"Material", u"Machine"};
constexpr QStringView kFeeTypes[kFees] = {u"人工费", u"材料费", u"机械费"};

/// A split row's figures of one section, in both sides.
struct SectionFees
{
    // Stays -1 while the section has no bill in the row, and Write tells by it whether to fill the
    // section's cells. With several bills it holds the largest ID.
    int billId = -1;
    double amount = 0;
    std::array<double, kFees> fees{}, tenderFees{};
};

// The texts and the leaf flag come from the bill that created the row; bills paired with it later
// change only their section's figures.
struct SplitRow
{
    QString num, fullCode, name, units;
    bool isLeaf = false;
    int serialNo = 0;
    std::vector<SectionFees> sections;
};

/// The number a code is placed by: its digits once Chinese numerals are digits; a code that is not a whole number
/// reads as its leading digits, 0 without any.
std::pair<qint64, bool> NumberOf(const QString& code)
{
    const QString digits = ChineseNumeralsToDigits(code);
    bool whole = false;
    const qint64 number = digits.toLongLong(&whole);
    if (whole)
        return {number, true};
    // A code such as 12-3 stops at the hyphen and gives 12 and false; an empty code or one
    // starting with a letter gives 0 and false.
    qsizetype end = 0;
    while (end < digits.size() && digits.at(end).isDigit())
        ++end;
    return {end == 0 ? 0 : digits.first(end).toLongLong(), false};
}

/// The fees of each bill, from its rations.
QHash<int, std::array<double, 2 * kFees>> ReadFees(SqlDatabase& database)
{
    // Each array holds the three plain fees at 0 to 2 and the tender fees at 3 to 5. A bill
    // without rations has no entry.
    QHash<int, std::array<double, 2 * kFees>> fees;
    SqlStatement rows = database.Prepare(
        u"SELECT BillsItemID, SUM(LabourFee), SUM(MaterialFee), SUM(MachineFee), SUM(TenderLabourFee), "
        "SUM(TenderMaterialFee), SUM(TenderMachineFee) FROM RationCalcList GROUP BY BillsItemID ORDER BY BillsItemID");
    while (rows.Step()) {
        auto& bill = fees[rows.IntAt(0)];
        // Column 0 is the bill's ID, so the fees start one further: index 4, the tender material
        // fee, is read from column 5.
        for (int fee = 0; fee < 2 * kFees; ++fee)
            bill[fee] = rows.DoubleAt(fee + 1);
    }
    return fees;
}

// ReadSection must run for section 0 first and for the others before Write, because rows are
// paired with those already there and the totals run over all sections.
class FeeSplit
{
public:
    explicit FeeSplit(int sectionCount)
        : m_sectionCount(sectionCount)
    {
    }

    void ReadSection(int section, TKvProject& project)
    {
        const auto fees = ReadFees(project.GetConnection());
        QHash<int, TCacheNode*> rowOfBill;
        // Each bill waits together with the row of its parent, under which its own row is looked
        // up or added; null stands for the top level.
        std::vector<std::pair<const TKvBillsItem*, TCacheNode*>> pending;
        if (const TKvBillsItem* first = project.BillsTree().FirstNode())
            pending.push_back({first, nullptr});
        while (!pending.empty()) {
            const auto [bill, parentRow] = pending.back();
            pending.pop_back();
            TCacheNode& row = RowFor(section, *bill, parentRow);
            SectionFees& figures = m_rows[row.ID].sections[section];
            // A second bill of the section in the same row adds to the first.
            figures.billId = std::max(figures.billId, bill->ID());
            figures.amount += bill->Record().Quantity();
            // These are the fees of rations attached to this very bill. Nothing is summed up from
            // children into their parents.
            const auto found = fees.constFind(bill->ID());
            if (found != fees.cend()) {
                for (int fee = 0; fee < kFees; ++fee) {
                    figures.fees[fee] += (*found)[fee];
                    figures.tenderFees[fee] += (*found)[kFees + fee];
                }
            }
            // The sibling is pushed last and popped first, so a whole run of siblings gets its
            // rows before their children do. In section 0 the top-level rows can thus take their
            // bills' IDs before children are numbered: after top-level IDs 1, 2 and 30 the first
            // child row gets 31.
            if (const TKvBillsItem* child = bill->FirstChild())
                pending.push_back({child, &row});
            if (const TKvBillsItem* next = bill->NextSibling())
                pending.push_back({next, parentRow});
        }
    }

    void Write(TKvProjGatherDM& module, GatherTable& sheet, GatherTable& report, bool bills) const
    {
        std::vector<Column> columns{{u"ID"_s, FieldType::Integer},          {u"ParentID"_s, FieldType::Integer},
                                    {u"Next"_s, FieldType::Integer},        {u"Num"_s, FieldType::String, 50},
                                    {u"FullCode"_s, FieldType::String, 20}, {u"Name"_s, FieldType::String, 255},
                                    {u"Units"_s, FieldType::String, 12},    {u"Amount"_s, FieldType::Float},
                                    {u"IsLeaf"_s, FieldType::Boolean}};
        for (int i = 0; i < m_sectionCount; ++i) {
            columns.push_back({TKvProjGatherDM::FieldOf(u"ProjBillsID", i), FieldType::Integer});
            for (QStringView stem : {u"ProjAmount", u"ProjLabourFee", u"ProjMaterialFee", u"ProjMachineFee"})
                columns.push_back({TKvProjGatherDM::FieldOf(stem, i)});
        }
        for (QStringView fee : kFeeStems)
            columns.push_back({fee.toString() + u"Fee"_s});
        // The tender columns exist only for a bills gather, so each write to them below is under
        // the same condition.
        if (bills) {
            for (int i = 0; i < m_sectionCount; ++i) {
                for (QStringView fee : kFeeStems)
                    columns.push_back({TKvProjGatherDM::FieldOf(u"TenderProj"_s + fee.toString() + u"Fee"_s, i)});
            }
            for (QStringView fee : kFeeStems)
                columns.push_back({u"Tender"_s + fee.toString() + u"Fee"_s});
        }
        columns.push_back({u"SerialNo"_s, FieldType::Integer});
        sheet.Rebuild(columns, u"idxSortByID"_s, u"ID"_s);
        const BulkUpdate bulk(sheet.Table());

        std::vector<const TCacheNode*> kept;
        for (const TCacheNode* node : m_tree.PreOrder()) {
            const SplitRow& row = m_rows.at(node->ID);
            // A section without a bill has -1 and passes this test too: IDs -1 and 45 drop the
            // row, while 45 and 120 keep it.
            const bool fixedOnly =
                std::ranges::all_of(row.sections, [](const SectionFees& s) { return s.billId < 100; });
            if (row.isLeaf && !fixedOnly)
                kept.push_back(node);
        }
        // Numbered in the order of their IDs, as the view lists them.
        std::vector<const TCacheNode*> byId = kept;
        // Only the copy is sorted; the rows are still appended in tree order. Kept IDs 31, 40, 35
        // are written in that order with serial numbers 1, 3, 2.
        std::ranges::sort(byId, {}, &TCacheNode::ID);
        QHash<int, int> serialNo;
        for (size_t i = 0; i < byId.size(); ++i)
            serialNo.insert(byId[i]->ID, static_cast<int>(i) + 1);

        for (const TCacheNode* node : kept) {
            const SplitRow& split = m_rows.at(node->ID);
            TlmDataRecord& row = sheet.Append();
            sheet.Set(row, u"ID"_s, node->ID);
            // ParentID and Next are taken from the full tree, so they can name a row that was not
            // kept.
            sheet.Set(row, u"ParentID"_s, node->ParentIDOf());
            sheet.Set(row, u"Next"_s, node->NextIDOf());
            sheet.Set(row, u"Num"_s, split.num);
            sheet.Set(row, u"FullCode"_s, split.fullCode);
            sheet.Set(row, u"Name"_s, split.name);
            sheet.Set(row, u"Units"_s, split.units);
            sheet.Set(row, u"IsLeaf"_s, true);
            sheet.Set(row, u"SerialNo"_s, serialNo.value(node->ID));
            double amount = 0;
            std::array<double, kFees> sums{}, tenderSums{};
            for (int i = 0; i < m_sectionCount; ++i) {
                const SectionFees& figures = split.sections[i];
                // Cells of a section without a bill stay unset instead of becoming zero, and the
                // totals lose nothing by the skip.
                if (figures.billId < 0)
                    continue;
                sheet.Set(row, TKvProjGatherDM::FieldOf(u"ProjBillsID", i), figures.billId);
                sheet.Set(row, TKvProjGatherDM::FieldOf(u"ProjAmount", i), figures.amount);
                amount += figures.amount;
                for (int fee = 0; fee < kFees; ++fee) {
                    sheet.Set(row, TKvProjGatherDM::FieldOf(u"Proj"_s + kFeeStems[fee].toString() + u"Fee"_s, i),
                              figures.fees[fee]);
                    sums[fee] += figures.fees[fee];
                    tenderSums[fee] += figures.tenderFees[fee];
                    if (bills)
                        sheet.Set(row,
                                  TKvProjGatherDM::FieldOf(u"TenderProj"_s + kFeeStems[fee].toString() + u"Fee"_s, i),
                                  figures.tenderFees[fee]);
                }
            }
            sheet.Set(row, u"Amount"_s, amount);
            for (int fee = 0; fee < kFees; ++fee) {
                sheet.Set(row, kFeeStems[fee].toString() + u"Fee"_s, sums[fee]);
                if (bills)
                    sheet.Set(row, u"Tender"_s + kFeeStems[fee].toString() + u"Fee"_s, tenderSums[fee]);
            }
        }
        // The report reuses the kept list, so both tables hold the same bills in the same order.
        WriteReport(module, report, kept, bills);
    }

private:
    void WriteReport(TKvProjGatherDM& module, GatherTable& report, const std::vector<const TCacheNode*>& kept,
                     bool bills) const
    {
        std::vector<Column> columns{
            {u"SerialNo"_s, FieldType::Integer},       {u"Num"_s, FieldType::String, 50},
            {u"FullCode"_s, FieldType::String, 20},    {u"Name"_s, FieldType::String, 255},
            {u"Units"_s, FieldType::String, 12},       {u"Amount"_s, FieldType::Float},
            {u"TypeFee"_s, FieldType::String, 10},     {u"ProjAmount"_s, FieldType::Currency},
            {u"ProjLabourFee"_s, FieldType::Currency}, {u"Gather"_s, FieldType::Currency},
            {u"ProjectID"_s, FieldType::Integer},      {u"ProjectName"_s, FieldType::String, 255}};
        if (bills)
            columns.insert(columns.end(),
                           {{u"TenderProjLabourFee"_s, FieldType::Currency}, {u"TenderGather"_s, FieldType::Currency}});
        report.Rebuild(columns, u"idxSort"_s, u"SerialNo"_s);
        const BulkUpdate bulk(report.Table());
        // The rows are written once and read, never edited: filled like a load, kept by no list of changes.
        const LoadScope filling(report.Table());
        // The report runs section by section, and within a section bill by bill. A section without
        // a bill in the row still gets its three report rows, with zero figures.
        for (int i = 0; i < m_sectionCount; ++i) {
            for (size_t position = 0; position < kept.size(); ++position) {
                const SplitRow& split = m_rows.at(kept[position]->ID);
                const SectionFees& figures = split.sections[i];
                // These totals cover all sections, so they repeat unchanged on each section's rows
                // for the bill.
                double amount = 0;
                std::array<double, kFees> sums{}, tenderSums{};
                for (const SectionFees& section : split.sections) {
                    amount += section.amount;
                    for (int fee = 0; fee < kFees; ++fee) {
                        sums[fee] += section.fees[fee];
                        tenderSums[fee] += section.tenderFees[fee];
                    }
                }
                for (int fee = 0; fee < kFees; ++fee) {
                    TlmDataRecord& row = report.Append();
                    // The serial number joins the bill's position and the fee: the first bill
                    // gives 11, 12, 13 and the second 21, 22, 23. The numbers repeat for each
                    // section, and ProjectID tells those apart. ProjLabourFee and Gather hold the
                    // fee that TypeFee names, so on a material row they are material figures.
                    const std::pair<QStringView, Variant> values[] = {
                        {u"SerialNo", static_cast<int>(position + 1) * 10 + fee + 1},
                        {u"Num", split.num},
                        {u"FullCode", split.fullCode},
                        {u"Name", split.name},
                        {u"Units", split.units},
                        {u"Amount", amount},
                        {u"TypeFee", kFeeTypes[fee].toString()},
                        {u"ProjAmount", Currency::FromFloat(figures.amount)},
                        {u"ProjLabourFee", Currency::FromFloat(figures.fees[fee])},
                        {u"Gather", Currency::FromFloat(sums[fee])},
                        {u"ProjectID", i},
                        {u"ProjectName", module.Sections()[i].name},
                    };
                    for (const auto& [field, value] : values)
                        report.Set(row, field.toString(), value);
                    // The tender columns depend on the first section's type, but the values also
                    // on this section's own; for a section of another type they stay unset.
                    if (bills && module.Sections()[i].projectType == ProjectType::Bills) {
                        report.Set(row, u"TenderProjLabourFee"_s, Currency::FromFloat(figures.tenderFees[fee]));
                        report.Set(row, u"TenderGather"_s, Currency::FromFloat(tenderSums[fee]));
                    }
                }
            }
        }
    }

    TCacheNode& RowFor(int section, const TKvBillsItem& bill, TCacheNode* parentRow)
    {
        const TCacheNode& holder = parentRow ? *parentRow : m_tree.Root();
        // Section 0 is never paired, so two of its bills with equal code and name keep separate
        // rows.
        if (section > 0) {
            if (!parentRow) {
                // Top-level bills are paired by ID alone. A child row's ID is a running number
                // that may happen to equal a bill's ID, so a row with a parent is refused.
                if (TCacheNode* same = m_tree.FindNode(bill.ID()); same && !same->Parent())
                    return *same;
            } else {
                const QString code = PairingCode(bill), name = TrimmedName(bill.GetName());
                // Below the top level, code and name must both agree, ignoring case, and only
                // under the row that the parent was paired with. The first match wins, so later
                // bills with the same code and name add to that row.
                for (TCacheNode* candidate = holder.FirstChild(); candidate; candidate = candidate->NextSibling()) {
                    if (candidate->PairCode.compare(code, Qt::CaseInsensitive) == 0 &&
                        candidate->Name.compare(name, Qt::CaseInsensitive) == 0)
                        return *candidate;
                }
            }
        }
        // Only top-level bills of section 0 keep their own ID, which lets later sections find them
        // by it. Other rows are numbered on from the largest ID so far.
        const int id = section == 0 && !parentRow && !m_tree.FindNode(bill.ID()) ? bill.ID() : NextID();
        TCacheNode& node = m_tree.AddNode(id, parentRow ? parentRow->ID : -1, PlaceOf(section, bill, holder));
        node.Code = bill.GetCode();
        node.PairCode = PairingCode(bill);
        node.Name = TrimmedName(bill.GetName());
        // The row's figures are filed under the node's ID at once, since Write looks up each node
        // of the tree with at(), which throws on a missing key.
        SplitRow& row = m_rows[id];
        row = {bill.GetCode(),
               bill.GetFullCode(),
               node.Name,
               bill.Record().Units(),
               bill.IsLeaf(),
               bill.Record().SerialNo(),
               std::vector<SectionFees>(m_sectionCount)};
        m_lastId = std::max(m_lastId, id);
        return node;
    }

    // Reserves nothing: the number counts as used only when RowFor raises m_lastId, so two calls
    // in a row give the same one.
    int NextID() { return m_lastId + 1; }

    /// The ID of the row that a new one goes before, -1 to append.
    int PlaceOf(int section, const TKvBillsItem& bill, const TCacheNode& holder) const
    {
        // Section 0 is walked in sibling order, so appending keeps the order of its bills.
        if (section == 0)
            return -1;
        if (&holder == &m_tree.Root()) {
            const TKvBillsItem* next = bill.NextSibling();
            // A new top-level row goes in front of the row with the ID of the bill's next sibling.
            // Only that one sibling is tried; if it has no top-level row, the new row is appended.
            const TCacheNode* before = next ? m_tree.FindNode(next->ID()) : nullptr;
            return before && !before->Parent() ? before->ID : -1;
        }
        const TCacheNode* first = holder.FirstChild();
        if (!first || bill.GetCode().isEmpty())
            return -1;
        const auto [number, whole] = NumberOf(bill.GetCode());
        // The loop below looks at gaps between two rows, so a place before the first row has to be
        // found here.
        if (number < NumberOf(first->Code).first)
            return first->ID;
        const QString converted = ChineseNumeralsToDigits(bill.GetCode());
        // Looks for the first gap that the code fits strictly inside: among 1, 3 and 7, a 5 goes
        // before 7. A code equal to a neighbour or beyond the last row finds no gap and is
        // appended.
        for (const TCacheNode* c = first; c && c->NextSibling(); c = c->NextSibling()) {
            const auto [before, beforeWhole] = NumberOf(c->Code);
            const auto [after, afterWhole] = NumberOf(c->NextSibling()->Code);
            // One whole number among the three codes is enough to compare by number, and the
            // others then count by their leading digits. Only when none is whole are they compared
            // as text, with Chinese numerals turned into digits.
            const bool byNumber = whole || beforeWhole || afterWhole;
            if (byNumber ? before < number && number < after
                         : ChineseNumeralsToDigits(c->Code) < converted &&
                               converted < ChineseNumeralsToDigits(c->NextSibling()->Code))
                return c->NextSibling()->ID;
        }
        return -1;
    }

    int m_sectionCount;
    TCacheTree m_tree;
    // Keyed by the IDs of the nodes in m_tree; RowFor adds to both together.
    std::map<int, SplitRow> m_rows;
    int m_lastId = 0;
};

} // namespace

bool TKvProjGatherDM::GatherLabourMaterialMachine(int buildProjectId, const SectionList& sections)
{
    // Only the kind is carried over from the current run; the other settings of the new run take
    // their defaults. On failure nothing is read, and false is returned before the tables are
    // rebuilt here.
    if (!Prepare(buildProjectId, sections, GatherRun{.kind = m_run.kind}, Families::Both))
        return false;
    FeeSplit split(SectionCount());
    ReadEachSection([&](int i, TProjChapterSum&, TKvProject& section) { split.ReadSection(i, section); });
    // The type of the first section alone decides whether both tables get tender columns.
    split.Write(*this, m_projGatherDWF, m_dwfForReport, FirstSectionType() == ProjectType::Bills);
    kovalt::WriteHeaderRow(m_projDataDWF, m_sections);
    return true;
}

} // namespace kovalt
