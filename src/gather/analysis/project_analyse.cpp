#include "gather/analysis/project_analyse.h"

#include "data/archive/compatibility.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/errors.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/catalogue/background_section.h"

#include <QFileInfo>

namespace kovalt {
namespace {

// Part one lies between fixed bills 1 and 2. A bill priced by rations is summed from them; one with a fixed amount
// (Flag above 0), or with a formula, counts wholly as direct works. A bill of both kinds is listed twice.
// A ration's indirect costs are its enterprise management fee and its statutory fees (规费); with them a ration's
// shares make up its whole construction and installation cost.
constexpr QStringView kWeightsQuery =
    u"WITH Part AS (SELECT B.* FROM Bills AS B"
    u"   WHERE IFNULL(B.IsPreDefine, 0) = 0 AND B.UnitPrice <> 0 AND B.TotalPrice <> 0"
    u"     AND B.SerialNo > (SELECT SerialNo FROM Bills WHERE ID = 1)"
    u"     AND B.SerialNo < (SELECT SerialNo FROM Bills WHERE ID = 2))"
    u" SELECT P.SerialNo, P.Name, P.Units, P.TotalPrice, SUM(R.LabourFee), SUM(R.MaterialFee), SUM(R.MachineFee),"
    u"   SUM(R.OtherDirectFee), SUM(IFNULL(R.ManageFee, 0) + IFNULL(R.LocaleFee, 0)), SUM(R.Profit), SUM(R.Tax), 1"
    u"   FROM Part AS P JOIN RationCalcList AS R ON R.BillsItemID = P.ID"
    u"   GROUP BY P.ID, P.SerialNo, P.Name, P.Units, P.TotalPrice"
    u" UNION ALL"
    u" SELECT SerialNo, Name, Units, TotalPrice, 0, 0, 0, 0, 0, 0, 0, 2 FROM Part WHERE Flag > 0"
    u" UNION ALL"
    u" SELECT SerialNo, Name, Units, TotalPrice, 0, 0, 0, 0, 0, 0, 0, 3 FROM Part"
    u"   WHERE IFNULL(Flag, 0) = 0 AND EXISTS (SELECT 1 FROM Exprs AS E WHERE E.RecdID = Part.ID"
    u"     AND E.MajorID = 1 AND E.MinorID = 3 AND E.Exprs IS NOT NULL)"
    u" ORDER BY 1, 12";

double PercentOf(Currency fee, Currency buildFee)
{
    if (buildFee.IsZero())
        return 0;
    return static_cast<double>(RoundExtendedTo(-2, RoundMode::Nearest, fee.ToExtended() * 100 / buildFee.ToExtended()));
}

} // namespace

std::vector<CostWeightRow> ReadCostWeights(SqlDatabase& database)
{
    std::vector<CostWeightRow> rows;
    SqlStatement query = database.Prepare(kWeightsQuery);
    while (query.Step()) {
        const Currency buildFee = query.CurrencyAt(3);
        const auto percent = [&](int column) { return PercentOf(query.CurrencyAt(column), buildFee); };
        rows.push_back({.serialNo = query.IntAt(0),
                        .name = query.TextAt(1),
                        .units = query.TextAt(2),
                        .buildFee = buildFee,
                        .labourPercent = percent(4),
                        .materialPercent = percent(5),
                        .machinePercent = percent(6),
                        .otherDirectPercent = percent(7),
                        .indirectPercent = percent(8),
                        .profitPercent = percent(9),
                        .taxPercent = percent(10)});
    }
    return rows;
}

bool TKvProjectAnalyseDM::Analyse(const QString& fileName)
{
    m_rows.clear();
    if (QFileInfo::exists(fileName) && !CheckIsDataFile(fileName, kProjectFileKind))
        return false;
    try {
        const BackgroundSection section(fileName, -1, {});
        // The query reads what the project holds in memory.
        section.File().FlushData();
        const TKvWaitCursor wait;
        m_rows = ReadCostWeights(section.Project().GetConnection());
    } catch (const Error&) {
        ShowWarningMessage(u"无法打开文件[%1]"_s.arg(fileName));
        return false;
    }
    return true;
}

} // namespace kovalt
