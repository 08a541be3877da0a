#include "foundation/codes/code_order.h"
#include "foundation/numbers/rounding.h"
#include "gather/audit_trees.h"
#include "gather/compare/project_compare.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using Column = GatherTable::Column;

// The fee and figure columns that each side of a resource line carries, in the order the ration query gives them.
constexpr QStringView kSideColumns[] = {u"Amount",           u"TotalPrice",      u"RationName",
                                        u"RationUnit",       u"RationQuantity",  u"CodeForReport",
                                        u"GLJQuantity",      u"RationProjName",  u"OtherDirectFee",
                                        u"InDirectFee",      u"Profit",          u"Tax",
                                        u"BuildingFee",      u"UnitBuildingFee", u"BillUnitBuildingFee",
                                        u"OtherMaterialFee", u"OtherMachineFee", u"ProfitRate",
                                        u"TaxRate",          u"OtherFee1Rate",   u"OtherFee2Rate",
                                        u"LocaleFeeRate",    u"ManageFeeRate",   u"OtherFee1",
                                        u"OtherFee2",        u"LocaleFee",       u"ManageFee"};
constexpr int kSideColumnCount = static_cast<int>(std::size(kSideColumns));
constexpr int kRationNameColumn = 2;

bool IsTextColumn(QStringView name)
{
    return name == u"RationName" || name == u"RationUnit" || name == u"CodeForReport" || name == u"RationProjName";
}

// One row per resource line group: the main resources and the base price of each ration under a bill, a priced item
// as the base price it is, and a bill priced by hand as its own base price. Leading columns: bill, ration, the two
// serial numbers, the resource, its price, the line kind, the sort position and the ration's code; then the side
// columns above.
//
// A Bit read as a flag is tested against 1: an empty one is no flag.
const QString& RationStatement()
{
    static const QString statement = uR"SQL(
        WITH Rates AS (SELECT Profit, Tax FROM FeeOthers LIMIT 1),
             Base AS (SELECT Name, Unit, BudgetPrice FROM ProjectGLJ WHERE Code = '9999001' ORDER BY ID LIMIT 1),
             Others AS (
                SELECT o.RationID,
                       SUM(CASE WHEN o.Type = 4 THEN o.Quantity * op.BudgetPrice ELSE 0 END) AS Materials,
                       SUM(CASE WHEN o.Type = 8 THEN o.Quantity * op.BudgetPrice ELSE 0 END) AS Machines
                FROM GLJList o JOIN ProjectGLJ op ON op.ID = o.GLJID
                WHERE o.Type IN (4, 8) AND COALESCE(op.Main, 0) <> 1
                GROUP BY o.RationID)
        SELECT R.BillsItemID, R.ID, B.SerialNo AS BillsSerialNo, R.SerialNo AS RationSerialNo, P.Code, P.Name, P.Unit,
               P.BudgetPrice, A.Type, P.SortParam, R.Code,
               SUM(A.Quantity * R.Quantity), SUM(A.Quantity * R.Quantity * P.BudgetPrice), R.Name, R.Unit, R.Quantity,
               R.CodeForReport, SUM(A.Quantity), R.RationProjName, R.OtherDirectFee, R.IndirectFee, R.Profit, R.Tax,
               R.BuildingFee, R.BuildingFee / R.Quantity, R.BuildingFee / B.Quantity,
               COALESCE(O.Materials, 0) * R.Quantity, COALESCE(O.Machines, 0) * R.Quantity,
               Rates.Profit, Rates.Tax, F.Sum1, F.Sum2, F.Sum3, F.Sum4,
               R.OtherFee1, R.OtherFee2, R.LocaleFee, R.ManageFee
        FROM GLJList A
             JOIN RationCalcList R ON R.ID = A.RationID
             JOIN Bills B ON B.ID = R.BillsItemID
             JOIN ProjectGLJ P ON P.ID = A.GLJID
             LEFT JOIN Fees F ON F.Code = CASE WHEN COALESCE(R.GetFeeKind, 0) = 0 THEN 1 ELSE R.GetFeeKind END
             LEFT JOIN Rates ON 1
             LEFT JOIN Others O ON O.RationID = R.ID
        WHERE A.Type <> 2 AND (P.Main = 1 OR P.Code = '9999001') AND COALESCE(R.Type, 0) <> 1
          AND A.Quantity <> 0 AND R.Quantity <> 0 AND B.Quantity <> 0
        GROUP BY R.BillsItemID, R.ID, A.GLJID
        UNION ALL
        SELECT R.BillsItemID, R.ID, B.SerialNo, R.SerialNo, '9999001', Base.Name, Base.Unit, Base.BudgetPrice, 5, 2,
               R.Code,
               R.Quantity * R.UnitDirectFee, R.Quantity * R.UnitDirectFee, R.Name, R.Unit, R.Quantity, '',
               R.UnitDirectFee, R.RationProjName, R.OtherDirectFee, R.IndirectFee, R.Profit, R.Tax, R.BuildingFee,
               R.BuildingFee / R.Quantity, R.BuildingFee / B.Quantity, 0, 0,
               CASE WHEN R.IsCalcProfit = 1 THEN Rates.Profit ELSE 0 END,
               CASE WHEN R.IsCalcTax = 1 THEN Rates.Tax ELSE 0 END, F.Sum1, F.Sum2, F.Sum3, F.Sum4,
               R.OtherFee1, R.OtherFee2, R.LocaleFee, R.ManageFee
        FROM RationCalcList R
             JOIN Bills B ON B.ID = R.BillsItemID
             LEFT JOIN Fees F ON F.Code = CASE WHEN COALESCE(R.GetFeeKind, 0) = 0 THEN 1 ELSE R.GetFeeKind END
             LEFT JOIN Rates ON 1
             LEFT JOIN Base ON 1
        WHERE R.Type = 1 AND R.Quantity <> 0 AND B.Quantity <> 0
        UNION ALL
        SELECT B.ID, -1, B.SerialNo, 0, '9999001', '基价', '元', 1, 5, 2, '',
               B.Quantity, B.TotalPrice, B.Name, B.Units, B.Quantity, '', B.UnitPrice, '', 0, 0, 0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0, 0, 0, 0, 0, 0
        FROM Bills B
        WHERE B.Flag = 1 AND COALESCE(B.TotalPrice, 0) <> 0
        ORDER BY 3, 4, 1, 2, 10, 5)SQL"_s;
    return statement;
}

/// A resource line group of one file as the ration query gives it.
struct RationLine
{
    int billId = 0, rationId = 0, rationSerialNo = 0, type = 0, sortParam = 0;
    QString code, name, unit, rationCode;
    double budgetPrice = 0;
    std::array<Variant, kSideColumnCount> side;

    /// Rations pair by their code, or by their name when they have none.
    QString RationKey() const
    {
        return rationCode.isEmpty() ? u'\x1e' + side[kRationNameColumn].ToString().toLower() : rationCode.toLower();
    }
};

std::vector<RationLine> ReadRationLines(SqlDatabase& database)
{
    std::vector<RationLine> lines;
    SqlStatement query = database.Prepare(RationStatement());
    constexpr int kFirstSideColumn = 11;
    while (query.Step()) {
        RationLine& line = lines.emplace_back();
        line.billId = query.IntAt(0);
        line.rationId = query.IntAt(1);
        line.rationSerialNo = query.IntAt(3);
        line.code = query.TextAt(4);
        line.name = query.TextAt(5);
        line.unit = query.TextAt(6);
        line.budgetPrice = query.DoubleAt(7);
        line.type = query.IntAt(8);
        line.sortParam = query.IntAt(9);
        line.rationCode = query.TextAt(10);
        for (int c = 0; c < kSideColumnCount; ++c) {
            line.side[c] = IsTextColumn(kSideColumns[c]) ? Variant(query.TextAt(kFirstSideColumn + c))
                                                         : Variant(query.DoubleAt(kFirstSideColumn + c));
        }
    }
    return lines;
}

/// A row of the resource-line sheet before it is written.
struct LineRecord
{
    QString code, name, unit, rationCode;
    double budgetPrice = 0;
    int newBillId = -1, billSerialNo = -1, newRationId = 0, rationSerialNo = 0, type = 0, sortParam = 0;
    std::optional<int> sourceRid, compareRid;
    const RationLine* source = nullptr;
    const RationLine* compare = nullptr;
};

/// A bill of the bills list as the resource lines find it.
struct ListedBill
{
    int id = -1, serialNo = -1;
};

/// Builds the bills list: every bill of both files, the audited file's first, with the submitted bills paired by code
/// and name under their paired parents.
class BillsListBuilder
{
public:
    BillsListBuilder(ProjectType type, int firstFreeId)
        : m_type(type)
        , m_nextId(firstFreeId)
    {
        m_tree.SetProjectType(static_cast<int>(type));
    }

    void AddAudited(const TKvBillsTree& bills)
    {
        Walk(bills, [&](const TKvBillsItem& bill) {
            TCacheNode* parent = bill.Parent() ? m_nodeOfAudited.value(bill.Parent()->ID()) : nullptr;
            const int id = parent ? m_nextId++ : TakeTopLevelID(bill.ID());
            TCacheAuditLeafNode& node = m_tree.AddLeafNode(id, parent ? parent->ID : -1, -1);
            FillTexts(node, bill);
            node.CompareQuantity = QuantityOf(bill, !bill.GetCode().isEmpty());
            node.CompareID = bill.ID();
            node.CompareUnitPrice = bill.Record().UnitPrice().ToDouble();
            node.Flag = bill.Record().Flag();
            node.IsLeaf = bill.IsLeaf();
            node.TotalPriceIsZero = bill.Record().TotalPrice().IsZero();
            m_nodeOfAudited.insert(bill.ID(), &node);
            m_auditedByKey[{parent ? static_cast<TCacheNode*>(parent) : &m_tree.Root(), KeyOf(bill)}].push_back(&node);
        });
    }

    void AddSubmitted(const TKvBillsTree& bills)
    {
        Walk(bills, [&](const TKvBillsItem& bill) {
            TCacheNode* parent = bill.Parent() ? m_nodeOfSubmitted.value(bill.Parent()->ID()) : nullptr;
            TCacheNode& holder = parent ? *parent : m_tree.Root();
            TCacheAuditLeafNode* node = Pair(bill, holder);
            if (node) {
                node->SourceQuantity = QuantityOf(bill, !node->Code.isEmpty());
                if (bill.Record().Flag() == 1)
                    node->Flag = 1;
                if (bill.IsLeaf())
                    node->IsLeaf = true;
                if (!bill.Record().TotalPrice().IsZero())
                    node->TotalPriceIsZero = false;
            } else {
                node = &AddUnpaired(bill, holder);
                node->SourceQuantity = QuantityOf(bill, !bill.GetCode().isEmpty());
                node->Flag = bill.Record().Flag();
                node->IsLeaf = bill.IsLeaf();
                node->TotalPriceIsZero = bill.Record().TotalPrice().IsZero();
            }
            node->SourceID = bill.ID();
            node->SourceUnitPrice = bill.Record().UnitPrice().ToDouble();
            m_nodeOfSubmitted.insert(bill.ID(), node);
        });
    }

    TCacheAuditLeafTree& Tree() { return m_tree; }

private:
    // Every bill at every depth: a bill, the rest of its siblings, then its children.
    template <typename Visit>
    static void Walk(const TKvBillsTree& bills, Visit visit)
    {
        std::vector<const TKvBillsItem*> pending;
        if (const TKvBillsItem* first = bills.FirstNode())
            pending.push_back(first);
        QSet<const TKvBillsItem*> seen; // a damaged file may link its bills in a ring
        while (!pending.empty()) {
            const TKvBillsItem* bill = pending.back();
            pending.pop_back();
            if (seen.contains(bill))
                continue;
            seen.insert(bill);
            visit(*bill);
            if (const TKvBillsItem* child = bill->FirstChild())
                pending.push_back(child);
            if (const TKvBillsItem* next = bill->NextSibling())
                pending.push_back(next);
        }
    }

    bool BudgetKind() const { return m_type >= ProjectType::Budget && m_type <= ProjectType::BillsBudget; }

    double QuantityOf(const TKvBillsItem& bill, bool coded) const
    {
        const TKvBillsRecord& record = bill.Record();
        return RoundToDigits(BudgetKind() && coded ? record.DesignQuantity() : record.Quantity(), 3);
    }

    void FillTexts(TCacheAuditLeafNode& node, const TKvBillsItem& bill) const
    {
        node.Code = bill.GetCode();
        if (m_type == ProjectType::BillsBudget)
            node.B_Code = bill.GetB_Code();
        node.FullCode = bill.Record().FullCode();
        node.Name = bill.GetName();
        node.Units = bill.Record().Units();
    }

    QString KeyOf(const TKvBillsItem& bill) const
    {
        QString key = bill.GetCode().toLower() + u'\x1f' + bill.GetName().toLower();
        if (m_type == ProjectType::BillsBudget)
            key += u'\x1f' + bill.GetB_Code().toLower();
        return key;
    }

    int TakeTopLevelID(int billId) { return m_tree.FindNode(billId) ? m_nextId++ : billId; }

    // A top-level bill pairs by its ID; any other with the k-th audited sibling of its code and name, when it is the
    // k-th of them under its parent.
    TCacheAuditLeafNode* Pair(const TKvBillsItem& bill, TCacheNode& holder)
    {
        if (&holder == &m_tree.Root()) {
            TCacheNode* node = m_tree.FindNode(bill.ID());
            return node && !node->Parent() && m_pairedTopLevel.insert(node->ID).second
                       ? static_cast<TCacheAuditLeafNode*>(node)
                       : nullptr;
        }
        const std::pair<TCacheNode*, QString> key{&holder, KeyOf(bill)};
        const int k = m_submittedCount[key]++;
        const auto found = m_auditedByKey.constFind(key);
        return found != m_auditedByKey.cend() && k < found->size() ? found->at(k) : nullptr;
    }

    TCacheAuditLeafNode& AddUnpaired(const TKvBillsItem& bill, TCacheNode& holder)
    {
        const bool top = &holder == &m_tree.Root();
        const int id = top ? TakeTopLevelID(bill.ID()) : m_nextId++;
        TCacheAuditLeafNode& node = m_tree.AddLeafNode(id, top ? -1 : holder.ID, NextOf(bill, holder));
        FillTexts(node, bill);
        return node;
    }

    // By code order among the children, or first when the bill has no number to order by.
    int NextOf(const TKvBillsItem& bill, const TCacheNode& holder) const
    {
        const bool type5 = m_type == ProjectType::BillsBudget;
        const bool numbered = !bill.GetCode().isEmpty() || (type5 && !bill.GetB_Code().isEmpty());
        if (!numbered)
            return holder.FirstChild() ? holder.FirstChild()->ID : -1;
        const QString code = type5 ? QString() : bill.GetCode();
        for (const TCacheNode* child = holder.FirstChild(); child; child = child->NextSibling()) {
            if (CompareCodeNameItems(code, bill.GetName(), child->Code, child->Name) <= 0)
                return child->ID;
        }
        return -1;
    }

    ProjectType m_type;
    int m_nextId;
    TCacheAuditLeafTree m_tree;
    QHash<int, TCacheAuditLeafNode*> m_nodeOfAudited, m_nodeOfSubmitted;
    QHash<std::pair<TCacheNode*, QString>, QList<TCacheAuditLeafNode*>> m_auditedByKey;
    QHash<std::pair<TCacheNode*, QString>, int> m_submittedCount;
    std::set<int> m_pairedTopLevel;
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
    for (QStringView side : {u"Source", u"Compare"}) {
        for (QStringView column : kSideColumns) {
            const QString name = side.toString() + column.toString();
            lines.push_back(IsTextColumn(column) ? Column{name, String, 50} : Column{name});
        }
    }
    // Ration IDs of a large project pass 32,767.
    lines.insert(lines.end(), {{u"SourceRID"_s, Integer}, {u"CompareRID"_s, Integer}});
    m_rationDataChecker.Close();
    m_rationsData.Rebuild(lines, u"idxSortBySN"_s, u"BillsSerialNo;RationSerialNo;SortParam;GLJCode"_s);
    TlmDataSet& table = m_rationsData.Table();
    table.AddIndex(u"idxSortByRationSN", u"NewBillsItemID;RationSerialNo");
    table.AddIndex(u"idxSortByRation", u"NewBillsItemID;RationCode");
    table.AddIndex(u"idxSortByRationID", u"NewRationID");
    m_rationDataChecker.ResetColumns();
    m_rationDataChecker.SetIndexName(u"idxSortByRationSN"_s);
    m_rationDataChecker.Open();
}

bool TKvProjectCompareDM::BuildBillsList(const OpenPair& files)
{
    TKvProject& audited = files.audited.Project();
    TKvProject& submitted = files.submitted.Project();
    // New nodes take IDs above every bill of both files, so that none meets a top-level bill's own.
    const int firstFree =
        std::max(TCacheTree::kFirstFreeID, std::max(LargestBillID(audited), LargestBillID(submitted)) + 1);
    BillsListBuilder builder(audited.GetProjType(), firstFree);
    builder.AddAudited(audited.BillsTree());
    builder.AddSubmitted(submitted.BillsTree());
    TCacheAuditLeafTree& tree = builder.Tree();
    // The fixed bills hold the dayworks and the bills priced by hand.
    tree.MergeFixedNodes();
    tree.WriteLeaves(m_billsData.View());
    m_billsData.Table().BeginUpdate();
    for (int position = 0; position < m_billsData.RowCount(); ++position) {
        TlmDataRecord& row = m_billsData.Row(position);
        if (const TCacheNode* node = tree.FindNode(m_billsData.Get(row, u"ID"_s).ToInt()))
            m_billsData.Set(row, u"BCode"_s, node->B_Code);
    }
    m_billsData.Table().EndUpdate();
    return true;
}

void TKvProjectCompareDM::FillRationLines(const OpenPair& files)
{
    const std::vector<RationLine> auditedLines = ReadRationLines(files.audited.File().GetConnection());
    const std::vector<RationLine> submittedLines = ReadRationLines(files.submitted.File().GetConnection());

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
    records.reserve(auditedLines.size() + submittedLines.size());
    std::deque<AuditedRation> rations;
    QHash<std::pair<int, int>, AuditedRation*> rationOf;                // (new bill, audited ration ID)
    QHash<std::pair<int, QString>, QList<AuditedRation*>> rationsByKey; // (new bill, ration key)
    QHash<int, int> lastSerialNoOfBill;
    int lastRationId = 0;
    for (const RationLine& line : auditedLines) {
        const ListedBill bill = byCompareId.value(line.billId);
        LineRecord& record = records.emplace_back();
        record.code = line.code;
        record.name = line.name;
        record.unit = line.unit;
        record.rationCode = line.rationCode;
        record.budgetPrice = line.budgetPrice;
        record.newBillId = bill.id;
        record.billSerialNo = bill.serialNo;
        record.newRationId = line.rationId;
        record.rationSerialNo = line.rationSerialNo;
        record.type = line.type;
        record.sortParam = line.sortParam;
        record.compareRid = line.rationId;
        record.compare = &line;
        AuditedRation*& ration = rationOf[{bill.id, line.rationId}];
        if (!ration) {
            ration = &rations.emplace_back(AuditedRation{line.rationId, line.rationSerialNo});
            rationsByKey[{bill.id, line.RationKey()}].push_back(ration);
        }
        ration->lines.push_back(static_cast<int>(records.size()) - 1);
        lastSerialNoOfBill[bill.id] = std::max(lastSerialNoOfBill.value(bill.id), line.rationSerialNo);
        lastRationId = std::max(lastRationId, line.rationId);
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
        const ListedBill bill = bySourceId.value(line.billId);
        const std::pair<int, int> rationKey{bill.id, line.rationId};
        auto found = submittedRations.find(rationKey);
        if (found == submittedRations.end()) {
            SubmittedRation ration;
            for (AuditedRation* candidate : rationsByKey.value({bill.id, line.RationKey()})) {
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
                ration.newRationId = ++lastRationId;
                ration.rationSerialNo = lastSerialNoOfBill[bill.id] = lastSerialNoOfBill.value(bill.id) + 1;
            }
            found = submittedRations.insert(rationKey, ration);
        }
        LineRecord* partner = nullptr;
        if (found->partner) {
            for (const int position : found->partner->lines) {
                LineRecord& candidate = records[position];
                if (!candidate.sourceRid && candidate.code.compare(line.code, Qt::CaseInsensitive) == 0) {
                    partner = &candidate;
                    break;
                }
            }
        }
        if (!partner) {
            partner = &records.emplace_back();
            partner->code = line.code;
            partner->name = line.name;
            partner->unit = line.unit;
            partner->rationCode = line.rationCode;
            partner->budgetPrice = line.budgetPrice;
            partner->newBillId = bill.id;
            partner->billSerialNo = bill.serialNo;
            partner->newRationId = found->newRationId;
            partner->rationSerialNo = found->rationSerialNo;
            partner->type = line.type;
            partner->sortParam = line.sortParam;
        }
        partner->sourceRid = line.rationId;
        partner->source = &line;
    }

    GatherTable& sheet = m_rationsData;
    TlmDataSet& table = sheet.Table();
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    std::array<int, kSideColumnCount> sourceColumns{}, compareColumns{};
    for (int c = 0; c < kSideColumnCount; ++c) {
        sourceColumns[c] = sheet.ColumnOf(u"Source"_s + kSideColumns[c].toString());
        compareColumns[c] = sheet.ColumnOf(u"Compare"_s + kSideColumns[c].toString());
    }
    for (const LineRecord& record : records) {
        TlmDataRecord& row = sheet.Append();
        const std::pair<QStringView, Variant> values[] = {
            {u"GLJCode", record.code},
            {u"GLJName", record.name},
            {u"Unit", record.unit},
            {u"BudgetPrice", record.budgetPrice},
            {u"NewBillsItemID", record.newBillId},
            {u"Zero", 0},
            {u"NewRationID", record.newRationId},
            {u"Type", record.type},
            {u"RationSerialNo", record.rationSerialNo},
            {u"BillsSerialNo", record.billSerialNo},
            {u"SortParam", record.sortParam},
            {u"RationCode", record.rationCode},
            {u"SourceRID", record.sourceRid ? Variant(*record.sourceRid) : Variant()},
            {u"CompareRID", record.compareRid ? Variant(*record.compareRid) : Variant()},
        };
        for (const auto& [field, value] : values)
            sheet.Set(row, field.toString(), value);
        for (int c = 0; c < kSideColumnCount; ++c) {
            if (record.source)
                row.GetValue(sourceColumns[c]).SetAsVariant(record.source->side[c]);
            if (record.compare)
                row.GetValue(compareColumns[c]).SetAsVariant(record.compare->side[c]);
        }
    }
}

bool TKvProjectCompareDM::CompareRations(const QString& auditedFile, const QString& submittedFile)
{
    PrepareRationSheets();
    m_compareTree->SetActive(false);
    std::optional<OpenPair> files = OpenPairForSql(auditedFile, submittedFile);
    if (!files)
        return false;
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
    for (int position = bills.RowCount() - 1; position >= 0; --position) {
        TlmDataRecord& row = bills.Row(position);
        // A leaf priced by hand stays without rations.
        const bool pricedByHand = bills.Get(row, u"Flag"_s).ToInt() == 1 &&
                                  !bills.Get(row, u"TotalPriceIsZero"_s).ToBool() &&
                                  bills.Get(row, u"IsLeaf"_s).ToBool();
        if (!billsWithLines.contains(bills.Get(row, u"ID"_s).ToInt()) && !pricedByHand) {
            table.DeleteRecord(&row);
            continue;
        }
        bills.Set(row, u"SourceProjName"_s, sourceName);
        bills.Set(row, u"CompareProjName"_s, compareName);
        bills.Set(row, u"BuildProjName"_s, header.GetBuildProjectName());
        bills.Set(row, u"Author"_s, header.GetAuthor());
        bills.Set(row, u"Auditor"_s, header.GetAuditor());
    }
    return true;
}

} // namespace kovalt
