/*
 * Reads the resource usage of one project file into a flat, sorted list of lines for the
 * comparison. The fees and rates of the rations are loaded first into shared records. Three passes
 * then produce lines that point to such records: the main resources and base price of ordinary
 * rations, one base price line for each priced item, and one for each bill priced by hand. A final
 * sort mixes the three groups into sheet order, so the passes themselves need not keep one.
 */
#include "gather/compare/ration_lines.h"

#include "model/rations/ration_record.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QHash>

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kBasePriceType = 5, kBasePriceSortParam = 2;
const QString kBasePriceCode = u"9999001"_s;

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
constexpr SideColumn kRationColumns[] = {SideRationName,    SideRationUnit,      SideRationQuantity,
                                         SideCodeForReport, SideRationProjName,  SideOtherDirectFee,
                                         SideInDirectFee,   SideProfit,          SideTax,
                                         SideBuildingFee,   SideUnitBuildingFee, SideBillUnitBuildingFee,
                                         SideProfitRate,    SideTaxRate,         SideOtherFee1Rate,
                                         SideOtherFee2Rate, SideLocaleFeeRate,   SideManageFeeRate,
                                         SideOtherFee1,     SideOtherFee2,       SideLocaleFee,
                                         SideManageFee};
// Entry i of kRationColumns is read from result column 9 + i: entry 2, SideRationQuantity, comes
// from column 11, R.Quantity. Columns 0 to 8 are read one by one in ReadRations. A column put into
// the statement needs the same place in the list, or the later figures land in the wrong fields.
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

// Serves a single read, because Read moves the collected lines out. The lines share ownership of
// their ration's figures, so the result stays valid after the reader and its map are gone.
class RationLinesReader
{
public:
    explicit RationLinesReader(SqlDatabase& database)
        : m_database(database)
    {
    }

    std::vector<RationLine> Read()
    {
        // This has to run first, since the next two steps take their rations from m_rations.
        ReadRations();
        ReadResourceLines();
        AddPricedItems();
        AddBillsPricedByHand();
        // Serial numbers decide first; the IDs behind them keep two bills or rations with equal
        // serial numbers from interleaving. Within a ration the lines go by sortParam, then by
        // code without regard to case. The stable sort leaves lines that are equal in all of this
        // in the order they were added.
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
            const double quantity = ration->numbers[SideRationQuantity];
            if (ration->type == RowType::Item) {
                // A priced item is its own base price: its rates apply only as far as it takes profit and tax.
                ration->texts[SideCodeForReport].clear();
                if (!query.BoolAt(7))
                    ration->numbers[SideProfitRate] = 0;
                if (!query.BoolAt(8))
                    ration->numbers[SideTaxRate] = 0;
            } else {
                // A ration without such resources has no entry in `others`, and value() then gives
                // 0 for both sums.
                const auto [materials, machines] = others.value(ration->rationId);
                // The sums are for one unit of the ration: 12.5 of materials at a quantity of 4
                // gives 50.
                ration->numbers[SideOtherMaterialFee] = materials * quantity;
                ration->numbers[SideOtherMachineFee] = machines * quantity;
            }
            m_rations.insert(ration->rationId, ration);
        }
    }

    void ReadResourceLines()
    {
        SqlStatement query = m_database.Prepare(kLinesStatement, {kBasePriceCode});
        // Several rows may name the same resource in one ration; they are folded into one line.
        // The hash keeps an index into m_lines and not a pointer, because emplace_back may move
        // the lines.
        QHash<std::pair<int, int>, std::size_t> groupOf; // (ration, resource)
        while (query.Step()) {
            const auto found = m_rations.constFind(query.IntAt(0));
            // Rations that the first query left out, such as those of zero quantity, have no
            // figures to attach and are skipped. A priced item is skipped too, as AddPricedItems
            // gives it its one line.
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
            const double amount = quantity * ration->numbers[SideRationQuantity];
            // With a ration quantity of 10 and a budget price of 4, rows of 0.5 and 0.25 add up to
            // an amount of 7.5, a total price of 30 and a gljQuantity of 0.75. The last figure
            // stays per unit of the ration.
            line.amount += amount;
            line.totalPrice += amount * line.budgetPrice;
            line.gljQuantity += quantity;
        }
    }

    void AddPricedItems()
    {
        SqlStatement base = m_database.Prepare(
            u"SELECT Name, Unit, BudgetPrice FROM ProjectGLJ WHERE Code = ? ORDER BY ID LIMIT 1", {kBasePriceCode});
        // The base price resource is looked up once for all items. If the project has none, the
        // lines are still made, with an empty name and unit and a budget price of 0.
        const bool hasBase = base.Step();
        // The hash is walked in no particular order; Read sorts the lines afterwards.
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
            // Three units at a unit direct fee of 120 give 360 for both amount and total price,
            // while gljQuantity keeps the 120 of one unit.
            line.amount = line.totalPrice = ration->numbers[SideRationQuantity] * ration->unitDirectFee;
            line.gljQuantity = ration->unitDirectFee;
        }
    }

    // A bill priced by hand stands as one base price line of a ration that is the bill itself.
    void AddBillsPricedByHand()
    {
        // A bill that has the flag but an empty or zero total price yields no line.
        SqlStatement bills =
            m_database.Prepare(u"SELECT ID, SerialNo, Quantity, TotalPrice, Name, Units, UnitPrice FROM Bills "
                               "WHERE Flag = 1 AND COALESCE(TotalPrice, 0) <> 0 ORDER BY ID");
        while (bills.Step()) {
            auto ration = std::make_shared<RationFigures>();
            ration->billId = bills.IntAt(0);
            // No ration stands behind this record, so it gets -1 instead of an ID, and the bill ID
            // tells such records apart. Its code stays empty, so Key() falls back on the bill's
            // name.
            ration->rationId = -1;
            ration->billSerialNo = bills.IntAt(1);
            ration->texts[SideRationName] = bills.TextAt(4);
            ration->texts[SideRationUnit] = bills.TextAt(5);
            ration->numbers[SideRationQuantity] = bills.DoubleAt(2);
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

} // namespace

std::vector<RationLine> ReadRationLines(SqlDatabase& database)
{
    return RationLinesReader(database).Read();
}

} // namespace kovalt
