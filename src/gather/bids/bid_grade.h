#pragma once

#include "platform/currency.h"

#include <QString>

#include <vector>

namespace kovalt {

class SqlDatabase;
class TManageProjects;

/// One bid: a section of the construction project, priced at its tender total.
struct BidGradeRow
{
    int bidID = 0;
    bool selected = false;
    QString creditLevel;
    Currency bidPriceScore;
    Currency creditScore;
    bool valid = false;
    QString memoStr;
    QString validMemoStr;
    // Not stored: from the section.
    QString bidUnit;
    Currency projectTotalPrice;

    Currency TotalScore() const { return bidPriceScore + creditScore; }
};

/// The figures of one grading.
struct BidGradeCalc
{
    Currency controlPrice;
    /// Percent.
    Currency floatRate;
    Currency bottomPrice;
    Currency basePrice;
    Currency validAvgPrice;
    int validCount = 0;
    Currency validTotalPrice;
    Currency validMaxPrice;
    Currency validMinPrice;
    Currency validHigh;
    Currency validLow;
};

/// Scores the bids of a construction project: each of its sections is a bid priced at its tender total. The owner's
/// control price and float-down rate give the bottom price and a valid band; the valid bids give the base price, from
/// which every ticked bid gets its price score. The grading is kept in the tables `BidGrade` and `BidGradeCalc` of
/// the projects database.
class TKvBidGrade
{
public:
    explicit TKvBidGrade(TManageProjects& catalogue);

    /// Loads the construction project's grading, with a row for every section it has now.
    void SetConstructionProject(int buildProjectId);
    int ConstructionProject() const { return m_buildProjectId; }

    std::vector<BidGradeRow>& Rows() { return m_rows; }
    BidGradeCalc& Calc() { return m_calc; }
    /// The first section that is not a fixed-bills file names the workbook.
    const QString& Title() const { return m_title; }

    void SelectAll();
    /// False, with a message and nothing changed, when the control price or the rate cannot give a base price.
    bool Calculate();
    /// Writes both tables in one transaction.
    void Save();

private:
    void Load();
    void RemoveBidsOfDeletedSections(SqlDatabase& database) const;
    void AddSections();
    void ScoreRows(const std::vector<const BidGradeRow*>& leftOut);

    TManageProjects& m_catalogue;
    int m_buildProjectId = 0;
    std::vector<BidGradeRow> m_rows;
    BidGradeCalc m_calc;
    QString m_title;
};

/// Also for a text that is no credit grade, 3.6.
Currency CreditScoreOf(const QString& creditLevel);
/// 1 point per percent below the base, 3 points per percent above it, from 95.
Currency PriceScoreOf(Currency price, Currency basePrice);
/// The bidder's name is what a section's name holds between "【" and "】", if it has them.
QString BidUnitOf(const QString& sectionName);

} // namespace kovalt
