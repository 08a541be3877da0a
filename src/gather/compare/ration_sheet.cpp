/*
 * Compares the rations of an audited and a submitted file and leaves the result in two tables, one
 * of bills and one of resource lines. A bill tree merged from both files is written out first, and
 * each file's lines are translated from their own bill IDs to those of that list. The lines are
 * then paired in memory, ration by ration, and written with one set of columns per side. Last,
 * bills that received no line are removed, apart from leaves priced by hand. In the column names,
 * Source is the submitted file and Compare the audited one.
 */
#include "gather/compare/bills_list.h"
#include "gather/compare/project_compare.h"
#include "gather/compare/ration_lines.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>
#include <QSet>

#include <deque>

namespace kovalt {
namespace {

using Column = GatherTable::Column;

// `columns` holds the table position of each side column in SideColumn order, so the same function
// fills either side. Amount, total price and resource quantity come from the line; the rest comes
// from its ration and is repeated on each line of that ration.
void WriteSide(TlmDataRecord& row, const std::array<int, kSideColumnCount>& columns, const RationLine& line)
{
    for (int c = 0; c < kSideColumnCount; ++c) {
        const TlmValue value = row.GetValue(columns[c]);
        if (IsTextColumn(c))
            value.SetAsString(line.ration->texts[c]);
        else if (IsLineColumn(c))
            value.SetAsFloat(c == SideAmount ? line.amount : c == SideTotalPrice ? line.totalPrice : line.gljQuantity);
        else
            value.SetAsFloat(line.ration->numbers[c]);
    }
}

/// A row of the resource-line sheet before it is written.
struct LineRecord
{
    QString code, name, unit, rationCode;
    double budgetPrice = 0;
    int newBillId = -1, billSerialNo = -1, newRationId = 0, rationSerialNo = 0, type = 0, sortParam = 0;
    // An empty sourceRid means that no submitted line has taken this record yet, which the pairing
    // tests. When the sheet is written, an empty ID leaves its column unset.
    std::optional<int> sourceRid, compareRid;
    const RationLine* source = nullptr;
    const RationLine* compare = nullptr;
};

/// A bill of the bills list as the resource lines find it.
struct ListedBill
{
    // These defaults are what a hash lookup returns for a bill that is not in the list, so its
    // lines carry the bill ID -1.
    int id = -1, serialNo = -1;
};

int LargestBillID(TKvProject& project)
{
    return project.GetConnection().QueryValue(u"SELECT MAX(ID) FROM Bills").ToInt();
}

} // namespace

void TKvProjectCompareDM::PrepareRationSheets()
{
    using enum FieldType;
    const Column bills[] = {
        {u"ID"_s, Integer},
        {u"ParentID"_s, Integer},
        {u"NextSiblingID"_s, Integer},
        {u"SourceID"_s, Integer},
        {u"CompareID"_s, Integer},
        {u"Code"_s, String, 20},
        {u"BCode"_s, String, 50},
        {u"FullCode"_s, String, 50},
        {u"Name"_s, String, 255},
        {u"Units"_s, String, 50},
        {u"SourceQuantity"_s},
        {u"CompareQuantity"_s},
        {u"SourceUnitPrice"_s},
        {u"CompareUnitPrice"_s},
        {u"Flag"_s, Integer},
        {u"IsCreatePriceAnalysis"_s, Boolean},
        {u"IsLeaf"_s, Boolean},
        {u"SerialNo"_s, Integer},
        {u"TotalPriceIsZero"_s, Boolean},
        {u"SourceProjName"_s, String, 50},
        {u"CompareProjName"_s, String, 50},
        {u"BuildProjName"_s, String, 50},
        {u"Author"_s, String, 50},
        {u"Auditor"_s, String, 50},
    };
    m_billsData.Rebuild(bills, u"idxSortBySN"_s, u"SerialNo"_s);
    m_billsData.Table().AddIndex(u"idxSortByID", u"ID");

    std::vector<Column> lines{
        {u"GLJCode"_s, WideString, 255}, {u"GLJName"_s, String, 50}, {u"Unit"_s, String, 50}, {u"BudgetPrice"_s}};
    for (QStringView name :
         {u"NewBillsItemID", u"Zero", u"NewRationID", u"Type", u"RationSerialNo", u"BillsSerialNo", u"SortParam"})
        lines.push_back({name.toString(), Integer});
    lines.push_back({u"RationCode"_s, String, 20});
    // The side columns are generated from kSideColumns with a prefix, giving names such as
    // SourceAmount. FillRationLines builds the same names to find them, so the prefixes have to
    // agree in both places.
    for (QStringView side : {u"Source", u"Compare"}) {
        for (int column = 0; column < kSideColumnCount; ++column) {
            const QString name = side.toString() + kSideColumns[column].toString();
            lines.push_back(IsTextColumn(column) ? Column{name, String, 50} : Column{name});
        }
    }
    // Ration IDs of a large project pass 32,767.
    lines.insert(lines.end(), {{u"SourceRID"_s, Integer}, {u"CompareRID"_s, Integer}});
    m_rationsData.Rebuild(lines, u"idxSortBySN"_s, u"BillsSerialNo;RationSerialNo;SortParam;GLJCode"_s);
    TlmDataSet& table = m_rationsData.Table();
    table.AddIndex(u"idxSortByRation", u"NewBillsItemID;RationCode");
    table.AddIndex(u"idxSortByRationID", u"NewRationID");
}

void TKvProjectCompareDM::BuildBillsList(const OpenPair& files)
{
    TKvProject& audited = files.audited.Project();
    TKvProject& submitted = files.submitted.Project();
    // New nodes take IDs above every bill of both files, so that none meets a top-level bill's own.
    const int firstFree =
        std::max(TCacheTree::kFirstFreeID, std::max(LargestBillID(audited), LargestBillID(submitted)) + 1);
    TCacheAuditLeafTree tree;
    BuildBillsListTree(tree, audited.BillsTree(), submitted.BillsTree(), audited.GetProjType(), firstFree);
    // The fixed bills hold the dayworks and the bills priced by hand.
    tree.MergeFixedNodes();
    tree.WriteLeaves(m_billsData.View());
    m_billsData.Table().BeginUpdate();
    const auto end = qScopeGuard([&] { m_billsData.Table().EndUpdate(); });
    for (int position = 0; position < m_billsData.RowCount(); ++position) {
        TlmDataRecord& row = m_billsData.Row(position);
        // BCode is filled in afterwards from the tree, where the node is found by the row's ID; a
        // row without a node is left as it is.
        if (const TCacheNode* node = tree.FindNode(m_billsData.Get(row, u"ID"_s).ToInt()))
            m_billsData.Set(row, u"BCode"_s, node->B_Code);
    }
}

void TKvProjectCompareDM::FillRationLines(const OpenPair& files)
{
    // Both vectors have to live until the sheet is written, since the records below keep pointers
    // to their elements.
    const std::vector<RationLine> auditedLines = ReadRationLines(files.audited.File().GetConnection());
    const std::vector<RationLine> submittedLines = ReadRationLines(files.submitted.File().GetConnection());

    // Two maps are needed because a listed bill names its audited bill in CompareID and its
    // submitted one in SourceID. A NULL or 0 ID is not entered, so it can never be found as a
    // bill.
    QHash<int, ListedBill> byCompareId, bySourceId;
    for (const TlmDataRecord* row : m_billsData.Rows()) {
        const ListedBill bill{m_billsData.Get(*row, u"ID"_s).ToInt(), m_billsData.Get(*row, u"SerialNo"_s).ToInt()};
        if (const Variant id = m_billsData.Get(*row, u"CompareID"_s); !id.IsNull() && id.ToInt() != 0)
            byCompareId.insert(id.ToInt(), bill);
        if (const Variant id = m_billsData.Get(*row, u"SourceID"_s); !id.IsNull() && id.ToInt() != 0)
            bySourceId.insert(id.ToInt(), bill);
    }

    // The audited lines, with each ration of a bill listed once under its key, in order.
    struct AuditedRation
    {
        int rationId = 0, rationSerialNo = 0;
        bool claimed = false;
        std::vector<int> lines; // positions in `records`
    };
    std::vector<LineRecord> records;
    // The sum of both counts is the upper limit, as each input line adds at most one record.
    records.reserve(auditedLines.size() + submittedLines.size());
    // A deque, because the two hashes below hold pointers to its elements: appending to a deque
    // leaves existing elements where they are, while a growing vector would move them.
    std::deque<AuditedRation> rations;
    QHash<std::pair<int, int>, AuditedRation*> rationOf;                // (new bill, audited ration ID)
    QHash<std::pair<int, QString>, QList<AuditedRation*>> rationsByKey; // (new bill, ration key)
    QHash<int, int> lastSerialNoOfBill;
    int lastRationId = 0;
    for (const RationLine& line : auditedLines) {
        const ListedBill bill = byCompareId.value(line.ration->billId);
        LineRecord& record = records.emplace_back();
        record.code = line.code;
        record.name = line.name;
        record.unit = line.unit;
        record.rationCode = line.ration->code;
        record.budgetPrice = line.budgetPrice;
        record.newBillId = bill.id;
        record.billSerialNo = bill.serialNo;
        record.newRationId = line.ration->rationId;
        record.rationSerialNo = line.ration->rationSerialNo;
        record.type = line.type;
        record.sortParam = line.sortParam;
        record.compareRid = line.ration->rationId;
        record.compare = &line;
        // The reference lets the first line of a ration fill its empty slot in the hash, where the
        // later lines find it. Only that first line enters the ration under its key, so it is
        // offered as a partner once.
        AuditedRation*& ration = rationOf[{bill.id, line.ration->rationId}];
        if (!ration) {
            ration = &rations.emplace_back(AuditedRation{line.ration->rationId, line.ration->rationSerialNo});
            rationsByKey[{bill.id, line.ration->Key()}].push_back(ration);
        }
        ration->lines.push_back(static_cast<int>(records.size()) - 1);
        lastSerialNoOfBill[bill.id] = std::max(lastSerialNoOfBill.value(bill.id), line.ration->rationSerialNo);
        lastRationId = std::max(lastRationId, line.ration->rationId);
    }

    // A submitted ration takes the first audited ration of its key under the same bill that no other has taken, and
    // each of its lines the first untaken line of that ration with the same resource. What is left over is listed as
    // the submitted file's alone, after the bill's rations.
    struct SubmittedRation
    {
        AuditedRation* partner = nullptr;
        int newRationId = 0, rationSerialNo = 0;
    };
    QHash<std::pair<int, int>, SubmittedRation> submittedRations; // (new bill, submitted ration ID)
    for (const RationLine& line : submittedLines) {
        const ListedBill bill = bySourceId.value(line.ration->billId);
        const std::pair<int, int> rationKey{bill.id, line.ration->rationId};
        // The partner is chosen at the first line of a submitted ration and kept for its other
        // lines, so that one ration cannot be spread over several audited ones.
        auto found = submittedRations.find(rationKey);
        if (found == submittedRations.end()) {
            SubmittedRation ration;
            // Rations with the same key under one bill pair in order: the first submitted takes
            // the first audited, the second the second, and with two audited ones a third finds
            // none free.
            for (AuditedRation* candidate : rationsByKey.value({bill.id, line.ration->Key()})) {
                if (!candidate->claimed) {
                    candidate->claimed = true;
                    ration.partner = candidate;
                    break;
                }
            }
            if (ration.partner) {
                ration.newRationId = ration.partner->rationId;
                ration.rationSerialNo = ration.partner->rationSerialNo;
            } else {
                // With audited rations numbered 1, 2 and 5 under the bill, the first leftover gets
                // serial number 6 and the next 7. The new ID runs on from the largest audited
                // ration ID of the whole file, so it cannot match an audited one; the submitted
                // file's own ID is kept in sourceRid.
                ration.newRationId = ++lastRationId;
                ration.rationSerialNo = lastSerialNoOfBill[bill.id] = lastSerialNoOfBill.value(bill.id) + 1;
            }
            found = submittedRations.insert(rationKey, ration);
        }
        LineRecord* partner = nullptr;
        if (found->partner) {
            for (const int position : found->partner->lines) {
                LineRecord& candidate = records[position];
                // The test on sourceRid makes each audited line available once: a second submitted
                // line with the same code needs a second audited line or becomes a record of its
                // own.
                if (!candidate.sourceRid && candidate.code.compare(line.code, Qt::CaseInsensitive) == 0) {
                    partner = &candidate;
                    break;
                }
            }
        }
        if (!partner) {
            // The new record is not added to the audited ration's lines, so no later line can pair
            // with it. Its compare side stays empty.
            partner = &records.emplace_back();
            partner->code = line.code;
            partner->name = line.name;
            partner->unit = line.unit;
            partner->rationCode = line.ration->code;
            partner->budgetPrice = line.budgetPrice;
            partner->newBillId = bill.id;
            partner->billSerialNo = bill.serialNo;
            partner->newRationId = found->newRationId;
            partner->rationSerialNo = found->rationSerialNo;
            partner->type = line.type;
            partner->sortParam = line.sortParam;
        }
        // A paired record keeps the audited name, unit and budget price even where the submitted
        // file has others; the submitted figures go into the Source columns alone.
        partner->sourceRid = line.ration->rationId;
        partner->source = &line;
    }

    GatherTable& sheet = m_rationsData;
    TlmDataSet& table = sheet.Table();
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    const auto columnsOf = [&](QStringView side) {
        std::array<int, kSideColumnCount> columns{};
        for (int c = 0; c < kSideColumnCount; ++c)
            columns[c] = sheet.ColumnOf(side.toString() + kSideColumns[c].toString());
        return columns;
    };
    const std::array<int, kSideColumnCount> sourceColumns = columnsOf(u"Source"),
                                            compareColumns = columnsOf(u"Compare");
    const auto column = [&](QStringView name) { return sheet.ColumnOf(name.toString()); };
    const int code = column(u"GLJCode"), name = column(u"GLJName"), unit = column(u"Unit"),
              price = column(u"BudgetPrice"), bill = column(u"NewBillsItemID"), zero = column(u"Zero"),
              ration = column(u"NewRationID"), type = column(u"Type"), rationSerialNo = column(u"RationSerialNo"),
              billSerialNo = column(u"BillsSerialNo"), sortParam = column(u"SortParam"),
              rationCode = column(u"RationCode"), sourceRid = column(u"SourceRID"), compareRid = column(u"CompareRID");
    for (const LineRecord& record : records) {
        TlmDataRecord& row = sheet.Append();
        row.GetValue(code).SetAsString(record.code);
        row.GetValue(name).SetAsString(record.name);
        row.GetValue(unit).SetAsString(record.unit);
        row.GetValue(price).SetAsFloat(record.budgetPrice);
        row.GetValue(bill).SetAsInteger(record.newBillId);
        row.GetValue(zero).SetAsInteger(0);
        row.GetValue(ration).SetAsInteger(record.newRationId);
        row.GetValue(type).SetAsInteger(record.type);
        row.GetValue(rationSerialNo).SetAsInteger(record.rationSerialNo);
        row.GetValue(billSerialNo).SetAsInteger(record.billSerialNo);
        row.GetValue(sortParam).SetAsInteger(record.sortParam);
        row.GetValue(rationCode).SetAsString(record.rationCode);
        if (record.sourceRid)
            row.GetValue(sourceRid).SetAsInteger(*record.sourceRid);
        if (record.compareRid)
            row.GetValue(compareRid).SetAsInteger(*record.compareRid);
        if (record.source)
            WriteSide(row, sourceColumns, *record.source);
        if (record.compare)
            WriteSide(row, compareColumns, *record.compare);
    }
}

// The tables are rebuilt before the files are opened, so a false return leaves them without the
// results of this comparison.
bool TKvProjectCompareDM::CompareRations(const QString& auditedFile, const QString& submittedFile)
{
    PrepareRationSheets();
    m_compareTree->SetActive(false);
    std::optional<OpenPair> files = OpenPairForSql(auditedFile, submittedFile);
    if (!files)
        return false;
    // The bills list has to come before the lines, because FillRationLines looks up its bill IDs
    // there. The removal of empty bills below has to wait for the lines.
    BuildBillsList(*files);
    WriteProjData(files->audited.File());
    FillRationLines(*files);

    GatherTable& bills = m_billsData;
    QSet<int> billsWithLines;
    for (int position = 0; position < m_rationsData.RowCount(); ++position)
        billsWithLines.insert(m_rationsData.Get(m_rationsData.Row(position), u"NewBillsItemID"_s).ToInt());
    const QString sourceName = files->submitted.File().GetProjectName();
    const QString compareName = files->audited.File().GetProjectName();
    const TKvProjProperty& header = files->audited.Project().Property();
    TlmDataSet& table = bills.Table();
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    // Backwards, because deleting a row shifts the rows after it: those have been handled already,
    // while a forward walk would skip the row that moves up.
    for (int position = bills.RowCount() - 1; position >= 0; --position) {
        TlmDataRecord& row = bills.Row(position);
        // A leaf priced by hand stays without rations.
        const bool pricedByHand = bills.Get(row, u"Flag"_s).ToInt() == 1 &&
                                  !bills.Get(row, u"TotalPriceIsZero"_s).ToBool() &&
                                  bills.Get(row, u"IsLeaf"_s).ToBool();
        // A bill that is not a leaf goes too when it has no line of its own, whatever its children
        // have.
        if (!billsWithLines.contains(bills.Get(row, u"ID"_s).ToInt()) && !pricedByHand) {
            table.DeleteRecord(&row);
            continue;
        }
        // The project name is taken from both files; the building project, author and auditor come
        // from the audited one alone.
        bills.Set(row, u"SourceProjName"_s, sourceName);
        bills.Set(row, u"CompareProjName"_s, compareName);
        bills.Set(row, u"BuildProjName"_s, header.GetBuildProjectName());
        bills.Set(row, u"Author"_s, header.GetAuthor());
        bills.Set(row, u"Auditor"_s, header.GetAuditor());
    }
    return true;
}

} // namespace kovalt
