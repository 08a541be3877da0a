#include "foundation/codes/code_order.h"
#include "foundation/numbers/rounding.h"
#include "gather/audit_trees.h"
#include "gather/compare/project_compare.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_record.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using Column = GatherTable::Column;

// The fee and figure columns that each side of a resource line carries. Amount, TotalPrice and GLJQuantity are the
// line's; the others are its ration's.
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
enum SideColumn {
    Amount = 0,
    TotalPrice = 1,
    RationName = 2,
    RationUnit = 3,
    RationQuantity = 4,
    CodeForReport = 5,
    GLJQuantity = 6,
    RationProjName = 7,
    OtherDirectFee = 8,
    OtherMaterialFee = 15,
    OtherMachineFee = 16,
    ProfitRate = 17,
    TaxRate = 18,
};

bool IsTextColumn(int column)
{
    return column == RationName || column == RationUnit || column == CodeForReport || column == RationProjName;
}

bool IsLineColumn(int column)
{
    return column == Amount || column == TotalPrice || column == GLJQuantity;
}

constexpr int kBasePriceType = 5, kBasePriceSortParam = 2;
const QString kBasePriceCode = u"9999001"_s;

/// What the resource lines of one ration share: its place, its code, and its side columns.
struct RationFigures
{
    int billId = 0, rationId = 0, billSerialNo = 0, rationSerialNo = 0, type = 0;
    QString code;
    double unitDirectFee = 0;
    std::array<double, kSideColumnCount> numbers{};
    std::array<QString, kSideColumnCount> texts;

    /// Rations pair by their code, or by their name when they have none.
    QString Key() const { return code.isEmpty() ? u'\x1e' + texts[RationName].toLower() : code.toLower(); }
};

/// A resource line group of one file: the lines of one resource in one ration.
struct RationLine
{
    std::shared_ptr<const RationFigures> ration;
    int type = 0, sortParam = 0;
    QString code, name, unit;
    double budgetPrice = 0, amount = 0, totalPrice = 0, gljQuantity = 0;
};

// Every ration and priced item under a bill of non-zero quantity, with the rates of its fee kind (kind 1 when it has
// none) and the profit and tax rates of the project. A Bit read as a flag is tested against 1: an empty one is none.
constexpr QStringView kRationsStatement = uR"SQL(
    SELECT R.ID, R.BillsItemID, B.SerialNo, R.SerialNo, R.Code, COALESCE(R.Type, 0), R.UnitDirectFee,
           R.IsCalcProfit = 1, R.IsCalcTax = 1,
           R.Name, R.Unit, R.Quantity, R.CodeForReport, R.RationProjName, R.OtherDirectFee, R.IndirectFee, R.Profit,
           R.Tax, R.BuildingFee, R.BuildingFee / R.Quantity, R.BuildingFee / B.Quantity,
           (SELECT Profit FROM FeeOthers LIMIT 1), (SELECT Tax FROM FeeOthers LIMIT 1),
           F.Sum1, F.Sum2, F.Sum3, F.Sum4, R.OtherFee1, R.OtherFee2, R.LocaleFee, R.ManageFee
    FROM RationCalcList R
         JOIN Bills B ON B.ID = R.BillsItemID
         LEFT JOIN Fees F ON F.Code = CASE WHEN COALESCE(R.GetFeeKind, 0) = 0 THEN 1 ELSE R.GetFeeKind END
    WHERE R.Quantity <> 0 AND B.Quantity <> 0
    ORDER BY R.ID)SQL";
// The side columns that the rations statement gives from its tenth column on, in its order.
constexpr SideColumn kRationColumns[] = {RationName,     RationUnit,     RationQuantity, CodeForReport,  RationProjName,
                                         OtherDirectFee, SideColumn(9),  SideColumn(10), SideColumn(11), SideColumn(12),
                                         SideColumn(13), SideColumn(14), ProfitRate,     TaxRate,        SideColumn(19),
                                         SideColumn(20), SideColumn(21), SideColumn(22), SideColumn(23), SideColumn(24),
                                         SideColumn(25), SideColumn(26)};
constexpr int kFirstRationColumn = 9;

// The materials and machines of each ration that are not main ones, at the ration's quantity of one.
constexpr QStringView kOtherResourcesStatement = uR"SQL(
    SELECT o.RationID, SUM(CASE WHEN o.Type = 4 THEN o.Quantity * p.BudgetPrice ELSE 0 END),
           SUM(CASE WHEN o.Type = 8 THEN o.Quantity * p.BudgetPrice ELSE 0 END)
    FROM GLJList o JOIN ProjectGLJ p ON p.ID = o.GLJID
    WHERE o.Type IN (4, 8) AND COALESCE(p.Main, 0) <> 1
    GROUP BY o.RationID)SQL";

// The lines of main resources and of the base price; semi-finished products are in other lines' prices already.
constexpr QStringView kLinesStatement = uR"SQL(
    SELECT A.RationID, A.GLJID, P.Code, P.Name, P.Unit, P.BudgetPrice, A.Type, P.SortParam, A.Quantity
    FROM GLJList A JOIN ProjectGLJ P ON P.ID = A.GLJID
    WHERE A.Type <> 2 AND A.Quantity <> 0 AND (P.Main = 1 OR P.Code = ?)
    ORDER BY A.RationID, A.RGLJID)SQL";

/// Reads one file's resource lines in the order of the sheet: by bill and ration, then by sort position and code.
class RationLinesReader
{
public:
    explicit RationLinesReader(SqlDatabase& database)
        : m_database(database)
    {
    }

    std::vector<RationLine> Read()
    {
        ReadRations();
        ReadResourceLines();
        AddPricedItems();
        AddBillsPricedByHand();
        std::stable_sort(m_lines.begin(), m_lines.end(), [](const RationLine& a, const RationLine& b) {
            const RationFigures &x = *a.ration, &y = *b.ration;
            const auto left = std::tie(x.billSerialNo, x.rationSerialNo, x.billId, x.rationId, a.sortParam);
            const auto right = std::tie(y.billSerialNo, y.rationSerialNo, y.billId, y.rationId, b.sortParam);
            if (left != right)
                return left < right;
            return a.code.compare(b.code, Qt::CaseInsensitive) < 0;
        });
        return std::move(m_lines);
    }

private:
    void ReadRations()
    {
        QHash<int, std::pair<double, double>> others;
        SqlStatement other = m_database.Prepare(kOtherResourcesStatement);
        while (other.Step())
            others.insert(other.IntAt(0), {other.DoubleAt(1), other.DoubleAt(2)});

        SqlStatement query = m_database.Prepare(kRationsStatement);
        while (query.Step()) {
            auto ration = std::make_shared<RationFigures>();
            ration->rationId = query.IntAt(0);
            ration->billId = query.IntAt(1);
            ration->billSerialNo = query.IntAt(2);
            ration->rationSerialNo = query.IntAt(3);
            ration->code = query.TextAt(4);
            ration->type = query.IntAt(5);
            ration->unitDirectFee = query.DoubleAt(6);
            for (int i = 0; i < static_cast<int>(std::size(kRationColumns)); ++i) {
                const int column = kRationColumns[i];
                if (IsTextColumn(column))
                    ration->texts[column] = query.TextAt(kFirstRationColumn + i);
                else
                    ration->numbers[column] = query.DoubleAt(kFirstRationColumn + i);
            }
            const double quantity = ration->numbers[RationQuantity];
            if (ration->type == RowType::Item) {
                // A priced item is its own base price: its rates apply only as far as it takes profit and tax.
                ration->texts[CodeForReport].clear();
                if (!query.BoolAt(7))
                    ration->numbers[ProfitRate] = 0;
                if (!query.BoolAt(8))
                    ration->numbers[TaxRate] = 0;
            } else {
                const auto [materials, machines] = others.value(ration->rationId);
                ration->numbers[OtherMaterialFee] = materials * quantity;
                ration->numbers[OtherMachineFee] = machines * quantity;
            }
            m_rations.insert(ration->rationId, ration);
        }
    }

    void ReadResourceLines()
    {
        SqlStatement query = m_database.Prepare(kLinesStatement, {kBasePriceCode});
        QHash<std::pair<int, int>, std::size_t> groupOf; // (ration, resource)
        while (query.Step()) {
            const auto found = m_rations.constFind(query.IntAt(0));
            if (found == m_rations.cend() || (*found)->type == RowType::Item)
                continue;
            const std::shared_ptr<const RationFigures>& ration = *found;
            const std::pair<int, int> key{ration->rationId, query.IntAt(1)};
            auto group = groupOf.constFind(key);
            if (group == groupOf.cend()) {
                group = groupOf.insert(key, m_lines.size());
                RationLine& line = m_lines.emplace_back();
                line.ration = ration;
                line.code = query.TextAt(2);
                line.name = query.TextAt(3);
                line.unit = query.TextAt(4);
                line.budgetPrice = query.DoubleAt(5);
                line.type = query.IntAt(6);
                line.sortParam = query.IntAt(7);
            }
            RationLine& line = m_lines[*group];
            const double quantity = query.DoubleAt(8);
            const double amount = quantity * ration->numbers[RationQuantity];
            line.amount += amount;
            line.totalPrice += amount * line.budgetPrice;
            line.gljQuantity += quantity;
        }
    }

    void AddPricedItems()
    {
        SqlStatement base = m_database.Prepare(
            u"SELECT Name, Unit, BudgetPrice FROM ProjectGLJ WHERE Code = ? ORDER BY ID LIMIT 1", {kBasePriceCode});
        const bool hasBase = base.Step();
        for (const std::shared_ptr<const RationFigures>& ration : m_rations) {
            if (ration->type != RowType::Item)
                continue;
            RationLine& line = m_lines.emplace_back();
            line.ration = ration;
            line.code = kBasePriceCode;
            if (hasBase) {
                line.name = base.TextAt(0);
                line.unit = base.TextAt(1);
                line.budgetPrice = base.DoubleAt(2);
            }
            line.type = kBasePriceType;
            line.sortParam = kBasePriceSortParam;
            line.amount = line.totalPrice = ration->numbers[RationQuantity] * ration->unitDirectFee;
            line.gljQuantity = ration->unitDirectFee;
        }
    }

    // A bill priced by hand stands as one base price line of a ration that is the bill itself.
    void AddBillsPricedByHand()
    {
        SqlStatement bills =
            m_database.Prepare(u"SELECT ID, SerialNo, Quantity, TotalPrice, Name, Units, UnitPrice FROM Bills "
                               "WHERE Flag = 1 AND COALESCE(TotalPrice, 0) <> 0 ORDER BY ID");
        while (bills.Step()) {
            auto ration = std::make_shared<RationFigures>();
            ration->billId = bills.IntAt(0);
            ration->rationId = -1;
            ration->billSerialNo = bills.IntAt(1);
            ration->texts[RationName] = bills.TextAt(4);
            ration->texts[RationUnit] = bills.TextAt(5);
            ration->numbers[RationQuantity] = bills.DoubleAt(2);
            RationLine& line = m_lines.emplace_back();
            line.ration = std::move(ration);
            line.code = kBasePriceCode;
            line.name = u"基价"_s;
            line.unit = u"元"_s;
            line.budgetPrice = 1;
            line.type = kBasePriceType;
            line.sortParam = kBasePriceSortParam;
            line.amount = bills.DoubleAt(2);
            line.totalPrice = bills.DoubleAt(3);
            line.gljQuantity = bills.DoubleAt(6);
        }
    }

    SqlDatabase& m_database;
    QHash<int, std::shared_ptr<const RationFigures>> m_rations;
    std::vector<RationLine> m_lines;
};

void WriteSide(TlmDataRecord& row, const std::array<int, kSideColumnCount>& columns, const RationLine& line)
{
    for (int c = 0; c < kSideColumnCount; ++c) {
        const TlmValue value = row.GetValue(columns[c]);
        if (IsTextColumn(c))
            value.SetAsString(line.ration->texts[c]);
        else if (IsLineColumn(c))
            value.SetAsFloat(c == Amount ? line.amount : c == TotalPrice ? line.totalPrice : line.gljQuantity);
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
        for (int column = 0; column < kSideColumnCount; ++column) {
            const QString name = side.toString() + kSideColumns[column].toString();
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
    const std::vector<RationLine> auditedLines = RationLinesReader(files.audited.File().GetConnection()).Read();
    const std::vector<RationLine> submittedLines = RationLinesReader(files.submitted.File().GetConnection()).Read();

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
        auto found = submittedRations.find(rationKey);
        if (found == submittedRations.end()) {
            SubmittedRation ration;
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
            partner->rationCode = line.ration->code;
            partner->budgetPrice = line.budgetPrice;
            partner->newBillId = bill.id;
            partner->billSerialNo = bill.serialNo;
            partner->newRationId = found->newRationId;
            partner->rationSerialNo = found->rationSerialNo;
            partner->type = line.type;
            partner->sortParam = line.sortParam;
        }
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
