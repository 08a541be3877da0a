#pragma once

#include "platform/currency.h"

#include <QString>

#include <vector>

namespace kovalt {

class SqlDatabase;

/// One priced bill of part one with the shares of its construction and installation cost, in percent.
struct CostWeightRow
{
    int serialNo = 0;
    QString name;
    QString units;
    Currency buildFee;
    double labourPercent = 0;
    double materialPercent = 0;
    double machinePercent = 0;
    double otherDirectPercent = 0;
    double indirectPercent = 0;
    double profitPercent = 0;
    double taxPercent = 0;
};

/// The cost-item weight analysis (费用项目权重分析表) of a project's first part: which share of each priced bill
/// falls on labour, material, machines, other works, indirect costs, profit and tax.
class TKvProjectAnalyseDM
{
public:
    /// Uses the project if it is open, else opens it for the analysis. False, with a warning, when it cannot be
    /// opened.
    bool Analyse(const QString& fileName);
    const std::vector<CostWeightRow>& Rows() const { return m_rows; }

private:
    std::vector<CostWeightRow> m_rows;
};

/// The rows of a project database in which the bills have been written.
std::vector<CostWeightRow> ReadCostWeights(SqlDatabase& database);

} // namespace kovalt
