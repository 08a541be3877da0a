/*
 * Merges the bills, rations and resources of several section files into one tree in memory, then
 * writes the tree with its period series into a database for reports. The model's constructor
 * drives this: it opens each section in turn, has a TPriceDiffGather merge it, and after the last
 * one has TPriceDiffGatherData write the tree and copies some tables of the main project beside
 * it. The first section to bring a bill or resource settles its descriptive fields, and later ones
 * fill in periods. Resources get new IDs, so they are merged before anything that refers to them.
 */
#include "gather/price_diff_gather.h"

#include "foundation/messages/progress.h"
#include "foundation/text/text_helpers.h"
#include "gather/bills/cache_list_tree.h"
#include "gather/bills/item_codes.h"
#include "gather/gather_sections.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <array>
#include <deque>
#include <map>
#include <numeric>

namespace kovalt {
namespace {

constexpr int kPeriods = 60;
constexpr int kSectionPeriods = TKvBillsRecord::kPeriodCount;
// A bill with a smaller ID counts as the same bill in every section whatever its text, and keeps
// that ID in the gathered tree.
constexpr int kFirstFreeBillID = 100;
// Resources of this type stay out: MergeResources does not read them, and Gathered drops ration
// lines of the type.
constexpr int kUnpricedType = 5;

using Periods = std::array<double, kPeriods>;
using Row = std::vector<Variant>;

// Two rows are the same resource when code and name agree, ignoring case. The attributes are those
// of the row met first; the series take in the periods of each section.
struct TGatherProjectGLJ
{
    int id = 0;
    Variant code, name, unit, specs, type, detailType, riskRange, quantityCoe, basePrice;
    Periods quantities{}, unitPrices{}, totalPrices{};
};

// The resource of a line is its ID in the gathered tree, not in the section's file, so it matches
// the ID that WriteResources gives the ProjectGLJ row.
struct TGatherRation
{
    QString code, name, unit;
    double quantity = 0;
    std::vector<std::pair<int, double>> lines; // resource and quantity
};

struct TGatherNode : TCacheListNode<TGatherNode>
{
    QString code, listCode, name, units;
    /// The code that the bills of later sections are paired with it by (see PairingCode).
    QString pairCode;
    double quantity = 0;
    Periods quantities{};
    std::vector<TGatherRation> rations;
    std::map<int, Periods> consumption; // by resource
};

// A resource's ID is its position in `resources` plus one, so entries may only be appended, never
// removed or reordered.
struct TGatherTree : TCacheListTree<TGatherNode>
{
    std::map<int, TGatherNode*> fixedNodes;
    std::deque<TGatherProjectGLJ> resources; // the IDs count from 1
    std::map<std::pair<QString, QString>, int> resourceIds;
};

// With the stem PeriodQty, a count of 2 and the type " DOUBLE" this gives "PeriodQty1 DOUBLE,
// PeriodQty2 DOUBLE". Without a type it is a plain column list for a SELECT.
QString PeriodColumns(const QString& stem, int count, const QString& type = {})
{
    QStringList columns;
    for (int period = 1; period <= count; ++period)
        columns.append(stem + QString::number(period) + type);
    return columns.join(u", ");
}

/// Merges one section into the tree.
class TPriceDiffGather
{
public:
    // A begin number of 13 gives an offset of 12, so the section's period 1 becomes gathered
    // period 13. Numbers below 1 count as 1.
    TPriceDiffGather(TGatherTree& tree, TKvProject& section)
        : m_tree(tree)
        , m_section(section)
        , m_offset(std::max(section.Property().GetPeriodBeginNum(), 1) - 1)
    {
    }

    // The order matters: ReadConsumption needs the ID translation that MergeResources builds, and
    // MergeBill needs both that and the consumption.
    void Run()
    {
        // The queries below read the section's database, so changes held in memory have to reach
        // it first.
        m_section.BaseData().FlushData();
        StepProgress(1, u"正在汇总工料机数据..."_s);
        MergeResources();
        StepProgress(1, u"生成材料基础数据表..."_s);
        ReadConsumption();
        StepProgress(1, u"正在汇总清单数据..."_s);
        // Top bills have no parent, so the null key stands for the root. `at` throws unless the
        // parent was merged before, so Nodes() has to list parents ahead of their children.
        std::map<const TKvBillsItem*, TGatherNode*> nodes{{nullptr, &m_tree.Root()}};
        for (const TKvBillsItem* bill : m_section.BillsTree().Nodes())
            nodes[bill] = &MergeBill(*bill, *nodes.at(bill->Parent()));
    }

private:
    // Assigns rather than adds, so where two sections cover the same period the later one stands.
    // Periods past the 60th are dropped: with an offset of 58, the section's periods 1 and 2 go to
    // 59 and 60 and the rest are ignored.
    void Store(Periods& periods, const std::function<double(int period)>& valueOf) const
    {
        for (int period = 1; period <= kSectionPeriods && m_offset + period <= kPeriods; ++period)
            periods[m_offset + period - 1] = valueOf(period);
    }

    void MergeResources()
    {
        // Columns count from 0: PeriodBasePrice is column 9, so period 1 of the quantities is
        // column 10. The three series follow one another in the SELECT, and `before` moves on by
        // one series each time.
        constexpr int kLastAttribute = 9;
        SqlStatement row = m_section.GetConnection().Prepare(
            u"SELECT ID, Code, Name, Unit, Specs, Type, DetailType, RiskRange, PeriodQtyCoe, PeriodBasePrice, %1, %2, "
            "%3 FROM ProjectGLJ WHERE Type <> ? ORDER BY ID"_s.arg(
                PeriodColumns(u"PeriodQuantity"_s, kSectionPeriods),
                PeriodColumns(u"PeriodUnitPrice"_s, kSectionPeriods),
                PeriodColumns(u"PeriodTotalPrice"_s, kSectionPeriods)),
            {kUnpricedType});
        while (row.Step()) {
            // A pair not met before yields 0, which no resource has as its ID. The first resource
            // gets ID 1 and position 0.
            int& id = m_tree.resourceIds[{row.TextAt(1).toLower(), row.TextAt(2).toLower()}];
            if (id == 0) {
                id = static_cast<int>(m_tree.resources.size()) + 1;
                m_tree.resources.push_back({id, row.ValueAt(1), row.ValueAt(2), row.ValueAt(3), row.ValueAt(4),
                                            row.ValueAt(5), row.ValueAt(6), row.ValueAt(7), row.ValueAt(8),
                                            row.ValueAt(9)});
            }
            // Recorded for known resources as well, since each section numbers its resources in
            // its own way.
            m_gatheredIds[row.IntAt(0)] = id;
            TGatherProjectGLJ& resource = m_tree.resources[id - 1];
            int before = kLastAttribute;
            for (Periods* periods : {&resource.quantities, &resource.unitPrices, &resource.totalPrices}) {
                Store(*periods, [&](int period) { return row.DoubleAt(before + period); });
                before += kSectionPeriods;
            }
        }
    }

    // The labour and materials of each bill, with the operators and fuels of its machines.
    void ReadConsumption()
    {
        // Lines holds ration quantity times line quantity. Types 1 and 4 count as they are; a line
        // whose code is a machine's is multiplied by that machine's use per shift of each listed
        // code. A ration of 10 with 0.5 shifts uses 5 shifts, and at 8 per shift 40 of that fuel.
        // UNION ALL keeps equal rows, which are separate uses, and the fixed order makes the
        // floating-point sums below come out the same on each run.
        SqlStatement row = m_section.GetConnection().Prepare(uR"(
            WITH Fuels(Code) AS (VALUES ('1051001'), ('3003001'), ('3003002'), ('3003003'), ('3005001'), ('3005002'),
                                        ('3005004'), ('4003007')),
            Burnt AS MATERIALIZED (
                SELECT CAST(m.Code AS TEXT) AS Machine, g.ID AS GLJID,
                       CASE f.Code WHEN '1051001' THEN m.RG WHEN '3003001' THEN m.ZY WHEN '3003002' THEN m.QY
                                   WHEN '3003003' THEN m.CY WHEN '3005001' THEN m.Mei WHEN '3005002' THEN m.Dian
                                   WHEN '3005004' THEN m.Shui ELSE m.MC END AS PerShift
                FROM MachinePrice m, Fuels f JOIN ProjectGLJ g ON g.Code = f.Code),
            Lines AS (SELECT r.BillsItemID AS BillID, l.GLJID, l.Code, l.Type, r.Quantity * l.Quantity AS Used
                      FROM GLJList l JOIN RationCalcList r ON r.ID = l.RationID)
            SELECT BillID, GLJID, Used FROM Lines WHERE Type IN (1, 4)
            UNION ALL
            SELECT BillID, b.GLJID, Used * PerShift FROM Lines JOIN Burnt b ON b.Machine = Lines.Code WHERE PerShift > 0
            ORDER BY 1, 2, 3)");
        while (row.Step()) {
            // A resource that was not gathered yields 0 and is passed over. One bill can use a
            // resource through several rations and machines, hence the sum.
            if (const int resource = m_gatheredIds.value(row.IntAt(1)))
                m_consumption[row.IntAt(0)][resource] += row.DoubleAt(2);
        }
    }

    // A fixed bill is found by ID wherever it stands in the tree, any other only among the
    // children of its merged parent, where all four texts must agree but for case. Null tells
    // MergeBill to add the bill; a fixed bill's lookup then leaves a null entry that AddNode
    // fills.
    TGatherNode* FindNode(const TKvBillsItem& item, const TGatherNode& parent) const
    {
        const TKvBillsRecord& bill = item.Record();
        if (bill.ID() < kFirstFreeBillID)
            return m_tree.fixedNodes[bill.ID()];
        const QString code = PairingCode(item);
        const auto found = std::ranges::find_if(parent.Children(), [&](const auto& node) {
            return SameIgnoringCase(node->pairCode, code) && SameIgnoringCase(node->listCode, bill.B_Code()) &&
                   SameIgnoringCase(node->name, bill.Name()) && SameIgnoringCase(node->units, bill.Units());
        });
        return found == parent.Children().end() ? nullptr : found->get();
    }

    // Texts, quantity and rations are read only here, so they stay those of the first section that
    // has the bill. Periods are left to MergeBill, which stores them for new and found nodes
    // alike.
    TGatherNode& AddNode(const TKvBillsItem& item, TGatherNode& parent)
    {
        const TKvBillsRecord& bill = item.Record();
        const auto sortsAbove = [](const QString& a, const QString& b, int width) {
            return PadDelimitedParts(a, width, u'-') > PadDelimitedParts(b, width, u'-');
        };
        // The node goes before the first sibling that either code sorts after the new bill, or
        // last when there is none. This keeps bills that only later sections have in code order
        // among the others.
        const auto next = std::ranges::find_if(parent.Children(), [&](const auto& sibling) {
            return sortsAbove(sibling->code, bill.Code(), 3) || sortsAbove(sibling->listCode, bill.B_Code(), 4);
        });
        const bool fixed = bill.ID() < kFirstFreeBillID;
        TGatherNode& node = parent.InsertBefore(next, fixed ? bill.ID() : m_tree.NewID());
        if (fixed)
            m_tree.fixedNodes[bill.ID()] = &node;
        node.code = bill.Code();
        node.pairCode = PairingCode(item);
        node.listCode = bill.B_Code();
        node.name = bill.Name();
        node.units = bill.Units();
        node.quantity = bill.Quantity();
        for (const TKvRationRecord& ration : m_section.RationData().ListBillRations(bill.ID())) {
            if (ration.IsRation())
                node.rations.push_back(Gathered(ration));
        }
        return node;
    }

    // Needs MergeResources to have run for this section. Lines whose resource was not gathered are
    // left out, so no line refers to a missing ProjectGLJ row.
    TGatherRation Gathered(const TKvRationRecord& ration) const
    {
        TGatherRation gathered{ration.Code(), ration.Name(), ration.Unit(), ration.Quantity(), {}};
        for (const TKvGLJRecord& line : m_section.GLJData().GetLinesOfRation(ration.ID())) {
            if (const int resource = m_gatheredIds.value(line.GLJID()); resource && line.Type() != kUnpricedType)
                gathered.lines.emplace_back(resource, line.Quantity());
        }
        return gathered;
    }

    TGatherNode& MergeBill(const TKvBillsItem& item, TGatherNode& parent)
    {
        const TKvBillsRecord& bill = item.Record();
        SetProgressMessage(u"正在汇总 清单 %1..."_s.arg(bill.Name()));
        TGatherNode* found = FindNode(item, parent);
        TGatherNode& node = found ? *found : AddNode(item, parent);
        const auto built = [&bill](int period) { return bill.Get(TKvBillsRecord::PeriodQtyColumn(period)); };
        Store(node.quantities, built);
        // Spreads the bill's whole consumption over the periods by the quantity built in each: 50
        // used for a quantity of 200, with 40 built in a period, gives 10. A bill without quantity
        // gets 0 instead of a division by zero. The lookup goes by the section's own bill ID, not
        // the node's.
        for (const auto& [resource, quantity] : m_consumption[bill.ID()]) {
            Store(node.consumption[resource], [&, whole = quantity](int period) {
                return bill.Quantity() == 0 ? 0 : whole * built(period) / bill.Quantity();
            });
        }
        return node;
    }

    TGatherTree& m_tree;
    TKvProject& m_section;
    int m_offset;
    QHash<int, int> m_gatheredIds;
    std::map<int, std::map<int, double>> m_consumption; // by bill and gathered resource
};

// Creates the table and returns an insert with one placeholder for each column, "(?, ?, ?)" for
// three. Values therefore have to be bound for all columns, in the order of the declaration.
SqlStatement CreateTable(SqlDatabase& database, const QString& table, const QString& columns)
{
    database.Execute(u"CREATE TABLE %1 (%2)"_s.arg(table, columns));
    const auto count = std::ssize(database.Columns(table));
    return database.Prepare(u"INSERT INTO %1 VALUES (?%2)"_s.arg(table, u", ?"_s.repeated(count - 1)));
}

/// The values, every period of each series, and the sums of the first and the last series.
void Insert(SqlStatement& insert, Row row, std::initializer_list<const Periods*> series)
{
    // The order has to match the columns: a ProjectGLJ row is 10 values, three series of 60 and 2
    // sums, 192 in all. Unit prices stand in the middle and so are not summed.
    for (const Periods* periods : series)
        row.insert(row.end(), periods->begin(), periods->end());
    for (const Periods* periods : {*series.begin(), *std::prev(series.end())})
        row.emplace_back(std::accumulate(periods->begin(), periods->end(), 0.0));
    insert.BindAll(row);
    insert.Run();
}

// Ends in a comma, so another column has to follow it in the declaration.
QString Series(const QString& stem)
{
    return PeriodColumns(stem, kPeriods, u" DOUBLE"_s) + u", "_s;
}

QString ResourceSeries()
{
    return Series(u"PeriodQuantity"_s) + Series(u"PeriodUnitPrice"_s) + Series(u"PeriodTotalPrice"_s) +
           u"SumQuantity DOUBLE, SumTotalPrice DOUBLE"_s;
}

/// Writes the tree into a new database.
class TPriceDiffGatherData
{
public:
    // The tables are created while the members are initialised, so the database must not hold
    // tables of these names yet.
    TPriceDiffGatherData(SqlDatabase& database, TGatherTree& tree)
        : m_database(database)
        , m_tree(tree)
        , m_bills(CreateTable(database, u"Bills"_s,
                              u"ID INTEGER, ParentID INTEGER, NextSiblingID INTEGER, SerialNo INTEGER, IsLeaf BOOLEAN, "
                              "Code TEXT, B_Code TEXT, Name TEXT, Units TEXT, Quantity DOUBLE, "_s +
                                  Series(u"PeriodQty"_s) + Series(u"PeriodTotalPrice"_s) +
                                  u"SumQty DOUBLE, SumTotalPrice DOUBLE"_s))
        , m_rations(CreateTable(database, u"RationCalcList"_s,
                                u"ID INTEGER PRIMARY KEY, BillsItemID INTEGER, SerialNo INTEGER, Code TEXT, Name TEXT, "
                                "Unit TEXT, Quantity DOUBLE"_s))
        , m_lines(CreateTable(database, u"GLJList"_s,
                              u"ID INTEGER PRIMARY KEY, RationID INTEGER, BillsItemID INTEGER, GLJID INTEGER, "
                              "Quantity DOUBLE, RationQuantity DOUBLE"_s))
        , m_consumption(CreateTable(database, u"TempGLJ"_s,
                                    u"BillsItemID INTEGER, GLJID INTEGER, SerialNo INTEGER, Code INTEGER, Name TEXT, "
                                    "Unit TEXT, Specs TEXT, Type INTEGER, DetailType INTEGER, RiskRange DOUBLE, "
                                    "PeriodBasePrice DOUBLE, "_s +
                                        ResourceSeries()))
    {
    }

    // Transpose copies the rows it finds, so Bills and ProjectGLJ have to be filled before it
    // runs.
    void Write()
    {
        WriteResources();
        WriteChildren(m_tree.Root());
        Transpose(u"Bills"_s, {u"PeriodQty"_s, u"PeriodTotalPrice"_s});
        Transpose(u"ProjectGLJ"_s, {u"PeriodQuantity"_s, u"PeriodUnitPrice"_s, u"PeriodTotalPrice"_s});
        CreateTable(m_database, u"TempGLJ_Trans"_s,
                    u"BillsItemID INTEGER, GLJID INTEGER, PeriodID INTEGER, PeriodQuantity DOUBLE, "
                    "PeriodUnitPrice DOUBLE, PeriodTotalPrice DOUBLE"_s);
    }

private:
    // Reports work the amounts of a bill out themselves, from its quantities and the resources' prices.
    static constexpr Periods kNoAmounts{};

    void WriteResources()
    {
        SqlStatement insert = CreateTable(m_database, u"ProjectGLJ"_s,
                                          u"ID INTEGER PRIMARY KEY, Code INTEGER, Name TEXT, Unit TEXT, Specs TEXT, "
                                          u"Type INTEGER, DetailType INTEGER, "
                                          "RiskRange DOUBLE, PeriodQtyCoe DOUBLE, PeriodBasePrice DOUBLE, "_s +
                                              ResourceSeries());
        for (const TGatherProjectGLJ& r : m_tree.resources) {
            Insert(
                insert,
                {r.id, r.code, r.name, r.unit, r.specs, r.type, r.detailType, r.riskRange, r.quantityCoe, r.basePrice},
                {&r.quantities, &r.unitPrices, &r.totalPrices});
        }
    }

    void WriteChildren(const TGatherNode& parent)
    {
        // Numbers the bills from 0 in the order a reader sees them, each parent ahead of its
        // children: a bill 0 with two children makes them 1 and 2, and its next sibling 3.
        for (const auto& node : parent.Children()) {
            WriteNode(*node, m_serialNo++);
            WriteChildren(*node);
        }
    }

    void WriteNode(const TGatherNode& node, int serialNo)
    {
        // The amounts are written as zeros, and so is SumTotalPrice; SumQty is the sum of the
        // built quantities.
        Insert(m_bills,
               {node.ID(), node.ParentID(), node.NextSiblingID(), serialNo, node.Children().empty(), node.code,
                node.listCode, node.name, node.units, node.quantity},
               {&node.quantities, &kNoAmounts});
        int position = 0;
        for (const TGatherRation& ration : node.rations) {
            // The empty first value is a null, for which SQLite assigns the next integer key.
            m_rations.Run({{}, node.ID(), position++, ration.code, ration.name, ration.unit, ration.quantity});
            // Read before the lines are inserted, as each of them changes the last ID.
            const auto rationId = m_database.LastInsertId();
            for (const auto& [resource, quantity] : ration.lines)
                m_lines.Run({{}, rationId, node.ID(), resource, quantity, ration.quantity});
        }
        for (const auto& [id, quantities] : node.consumption) {
            // Resource IDs count from 1, positions from 0.
            const TGatherProjectGLJ& r = m_tree.resources[id - 1];
            Insert(m_consumption,
                   {node.ID(), id, serialNo, r.code, r.name, r.unit, r.specs, r.type, r.detailType, r.riskRange,
                    r.basePrice},
                   {&quantities, &r.unitPrices, &kNoAmounts});
        }
    }

    // A row for each row and period.
    void Transpose(const QString& table, const QStringList& series)
    {
        // The key allows one row for an ID and period, so IDs have to be unique in the source
        // table, also in Bills, which does not declare its ID as a key.
        CreateTable(
            m_database, table + u"_Trans"_s,
            u"ID INTEGER, PeriodID INTEGER, %1 DOUBLE, PRIMARY KEY (ID, PeriodID)"_s.arg(series.join(u" DOUBLE, ")));
        for (int period = 1; period <= kPeriods; ++period) {
            const QString number = QString::number(period);
            // The number joins the stems and also ends the last one: period 2 of Bills reads
            // "SELECT ID, 2, PeriodQty2, PeriodTotalPrice2 FROM Bills". Periods without work get
            // their rows too, with zeros.
            m_database.Execute(u"INSERT INTO %1_Trans SELECT ID, %2, %3%2 FROM %1"_s.arg(
                table, number, series.join(number + u", "_s)));
        }
    }

    SqlDatabase& m_database;
    TGatherTree& m_tree;
    SqlStatement m_bills;
    SqlStatement m_rations;
    SqlStatement m_lines;
    SqlStatement m_consumption;
    int m_serialNo = 0;
};

// Carries over column names, types and rows, but no keys, defaults or indexes. The rows pass
// through memory one by one because the two databases have separate connections.
void CopyTable(SqlDatabase& from, SqlDatabase& to, const QString& table)
{
    QStringList columns;
    for (const SqlDatabase::Column& column : from.Columns(table))
        columns.append(QuoteIdentifier(column.name) + u' ' + SqlTypeDeclaration(SqlTypeOf(column.declaredType)));
    SqlStatement insert = CreateTable(to, table, columns.join(u", "));
    // Rowid order keeps the rows as they were stored. SELECT * yields the columns in the order in
    // which the new table declares them, so values are bound by position.
    for (SqlStatement row = from.Prepare(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table)); row.Step();) {
        for (int column = 0; column < row.ColumnCount(); ++column)
            insert.Bind(column, row.ValueAt(column));
        insert.Run();
    }
}

} // namespace

TPriceDiffGatherModel::TPriceDiffGatherModel(TKvProject& project, const std::vector<TProjChapterSum>& sections)
{
    const TKvWaitCursor wait;
    // Each section takes four steps, one in the loop below and three in Run.
    const ProgressScope progress(4 * static_cast<int>(sections.size()) + 2, u"正在处理，请稍候>>>"_s);
    TGatherTree tree;
    // Set before the first bill is added, so that NewID leaves the numbers below 100 to the fixed
    // bills.
    tree.ReserveIDs(kFirstFreeBillID);
    int number = 0;
    OpeningMessages told;
    for (const TProjChapterSum& section : sections) {
        StepProgress(1, u"正在汇总第%1个项目[%2]"_s.arg(QString::number(++number), section.name));
        // Declared outside the callback so that the section stays open while it is merged. It
        // closes at the end of each pass, which the tree outlives because it holds copies and no
        // references into the section.
        std::optional<BackgroundSection> file;
        told.Hold(section.name,
                  [&] { file.emplace(section.fileName, project.BaseData().BuildProjectID(), section.name); });
        TPriceDiffGather(tree, file->Project()).Run();
    }
    // Told once all sections are read, so that messages do not interrupt the merging.
    told.Tell();

    StepProgress(1, u"处理解析汇总数据..."_s);
    // A project without a period unit gets the quarter. This changes the project itself, and comes
    // before the flush and the copying of its tables below.
    if (!project.Property().ValueExists(u"PeriodUnit"))
        project.Property().SetPeriodUnit(u"季"_s);
    // CopyTable reads the project through its connection, so pending changes have to be written
    // first.
    project.BaseData().FlushData();
    // The gathered tables and the copied ones are committed together, so a failure on the way does
    // not leave half of them committed.
    SqlTransaction transaction(m_database);
    TPriceDiffGatherData(m_database, tree).Write();
    for (const QString& table : {u"FeeOthers"_s, u"ProjData"_s, u"ProjProperty"_s, u"MaterialGLJList"_s,
                                 u"MachinePrice"_s, u"MaterialRations"_s})
        CopyTable(project.GetConnection(), m_database, table);
    transaction.Commit();
}

} // namespace kovalt
