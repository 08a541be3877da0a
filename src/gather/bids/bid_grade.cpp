/*
 * Grades the bids of one construction project by price and credit. SetConstructionProject loads
 * the stored grading and merges it with the sections now in the catalogue; Calculate then derives
 * the price band, the average and the base price, scores the rows and saves everything. The
 * methods share m_rows, kept in order of bid ID, and m_calc, which holds both the inputs and the
 * results. A refused calculation shows a message and leaves both, and the database, as they were.
 */
#include "gather/bids/bid_grade.h"

#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/money.h"
#include "foundation/numbers/rounding.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

const QString kDefaultCreditLevel = u"B级"_s;
const QString kLeftOutOfAverage = u"不参与评标基准价的计算"_s;
// With so many valid bids, the cheapest and the dearest are left out of the average.
constexpr int kTrimmedAverageFrom = 7;
const Currency kFullScore = 95_yuan;

struct CreditGrade
{
    QStringView level;
    Currency score;
};
constexpr CreditGrade kCreditGrades[] = {{u"AA级", 5_yuan}, {u"A级", 4.2_yuan}, {u"B级", 3.6_yuan}, {u"C级", 2_yuan}};
// Equal to the score of B级, the level that new rows start with.
constexpr Currency kUnknownCreditScore = 3.6_yuan;

Currency WholeYuan(Extended amount)
{
    return RoundMoney(static_cast<double>(amount), 0);
}

Currency PriceOf(const QString& text)
{
    // A text that cannot be read as an amount counts as a price of zero.
    return Currency::TryParse(text).value_or(Currency{});
}

void ShowRefusal(const QString& text)
{
    WarningMessageBox(text, u"系统提示"_s);
}

} // namespace

Currency CreditScoreOf(const QString& creditLevel)
{
    // The level must match exactly, including the 级.
    for (const CreditGrade& grade : kCreditGrades) {
        if (grade.level == creditLevel)
            return grade.score;
    }
    return kUnknownCreditScore;
}

Currency PriceScoreOf(Currency price, Currency basePrice)
{
    // The base price must not be zero, as it is the divisor. The deviation is rounded to four
    // decimals, a hundredth of a percent, before it is weighted.
    const Extended off = (price - basePrice).ToExtended() / basePrice.ToExtended();
    const Currency d = Currency::FromFloat(RoundExtendedTo(-4, RoundMode::Nearest, off));
    // One percent below the base costs 1 point, one percent above it 3. With a base of 1,000,000,
    // a price of 980,000 has d = -0.02 and scores 93, and 1,020,000 scores 89.
    return price <= basePrice ? kFullScore + d * 100 : kFullScore - d * 300;
}

QString BidUnitOf(const QString& sectionName)
{
    const qsizetype open = sectionName.indexOf(u"【");
    if (open < 0)
        return sectionName;
    const qsizetype close = sectionName.indexOf(u"】", open + 1);
    // "标段一【甲】" gives "甲". If the closing bracket is missing, the length of -1 takes the rest of
    // the name.
    return sectionName.mid(open + 1, close < 0 ? -1 : close - open - 1);
}

TKvBidGrade::TKvBidGrade(TManageProjects& catalogue)
    : m_catalogue(catalogue)
{
}

void TKvBidGrade::SetConstructionProject(int buildProjectId)
{
    m_buildProjectId = buildProjectId;
    Load();
}

void TKvBidGrade::Load()
{
    SqlDatabase& database = m_catalogue.GetConnection();
    // Comes before the rows are read, and covers the bids of all construction projects, not just
    // the current one.
    RemoveBidsOfDeletedSections(database);
    m_rows.clear();
    SqlStatement rows = database.Prepare(u"SELECT BidID, Selected, CreditLevel, BidPriceScore, CreditScore, Valid,"
                                         u" MemoStr, ValidMemoStr FROM BidGrade WHERE BPID = ? ORDER BY BidID",
                                         {m_buildProjectId});
    while (rows.Step()) {
        m_rows.push_back({.bidID = rows.IntAt(0),
                          .selected = rows.BoolAt(1),
                          .creditLevel = rows.TextAt(2),
                          .bidPriceScore = rows.CurrencyAt(3),
                          .creditScore = rows.CurrencyAt(4),
                          .valid = rows.BoolAt(5),
                          .memoStr = rows.TextAt(6),
                          .validMemoStr = rows.TextAt(7)});
    }
    AddSections();

    // Clears the figures of the project loaded before, which would otherwise remain when this one
    // has no stored line.
    m_calc = {};
    SqlStatement calc = database.Prepare(
        u"SELECT ControlPrice, FloatRate, BottomPrice, BasePrice, ValidAvgPrice, ValidCount, ValidTotalPrice,"
        u" ValidMaxPrice, ValidMinPrice, ValidHigh, ValidLow FROM BidGradeCalc WHERE BPID = ?",
        {m_buildProjectId});
    if (calc.Step()) {
        m_calc = {.controlPrice = calc.CurrencyAt(0),
                  .floatRate = calc.CurrencyAt(1),
                  .bottomPrice = calc.CurrencyAt(2),
                  .basePrice = calc.CurrencyAt(3),
                  .validAvgPrice = calc.CurrencyAt(4),
                  .validCount = calc.IntAt(5),
                  .validTotalPrice = calc.CurrencyAt(6),
                  .validMaxPrice = calc.CurrencyAt(7),
                  .validMinPrice = calc.CurrencyAt(8),
                  .validHigh = calc.CurrencyAt(9),
                  .validLow = calc.CurrencyAt(10)};
    } else {
        // A new grading starts from the first bid's own price.
        for (const TKvProjManagerRecord* section : m_catalogue.ListBuildProjectFiles(m_buildProjectId)) {
            // Files of fixed bills are passed over; the first other section supplies the price,
            // and the remaining figures stay at their defaults.
            if (!IsFixedBillsFile(section->FileName())) {
                m_calc.controlPrice = PriceOf(m_catalogue.GetValue(section->ID(), SummaryColumn::TenderTotal));
                break;
            }
        }
    }
}

// The catalogue's own tables may not be written yet, so it is asked.
void TKvBidGrade::RemoveBidsOfDeletedSections(SqlDatabase& database) const
{
    // The IDs are collected first and deleted afterwards, so the table does not change while the
    // query is still stepping through it.
    std::vector<int> gone;
    SqlStatement bids = database.Prepare(u"SELECT DISTINCT BidID FROM BidGrade ORDER BY BidID");
    while (bids.Step()) {
        if (!m_catalogue.FindProjectByID(bids.IntAt(0)))
            gone.push_back(bids.IntAt(0));
    }
    for (const int id : gone)
        database.Execute(u"DELETE FROM BidGrade WHERE BidID = ?", {id});
}

void TKvBidGrade::AddSections()
{
    // The catalogue decides which rows exist. A stored row keeps its marks and scores if its
    // section is still listed, a new section gets a default row, and other stored rows are dropped
    // from memory and, with the next Save, from the table.
    std::vector<BidGradeRow> rows;
    m_title.clear();
    for (const TKvProjManagerRecord* section : m_catalogue.ListBuildProjectFiles(m_buildProjectId)) {
        if (m_title.isEmpty() && !IsFixedBillsFile(section->FileName()))
            m_title = section->Name();
        const auto stored = std::ranges::find(m_rows, section->ID(), &BidGradeRow::bidID);
        BidGradeRow row =
            stored != m_rows.end() ? *stored : BidGradeRow{.bidID = section->ID(), .creditLevel = kDefaultCreditLevel};
        // Unit and price are not among the columns Load reads, so they are taken afresh from the
        // catalogue for old and new rows alike.
        row.bidUnit = BidUnitOf(section->Name());
        row.projectTotalPrice = PriceOf(m_catalogue.GetValue(section->ID(), SummaryColumn::TenderTotal));
        rows.push_back(row);
    }
    // Calculate depends on this order when prices are equal.
    std::ranges::sort(rows, {}, &BidGradeRow::bidID);
    m_rows = std::move(rows);
}

void TKvBidGrade::SelectAll()
{
    for (BidGradeRow& row : m_rows)
        row.selected = true;
}

bool TKvBidGrade::Calculate()
{
    // Zero is tested apart from negative values because it gets the message for an empty price.
    if (m_calc.controlPrice.IsZero()) {
        ShowRefusal(u"招标人控制价不能为空！"_s);
        return false;
    }
    if (m_calc.controlPrice < Currency{}) {
        ShowRefusal(u"招标人控制价必须大于0！"_s);
        return false;
    }
    // A rate of 100 or more would bring the upper limit down to zero or below.
    if (m_calc.floatRate >= 100_yuan) {
        ShowRefusal(u"下浮率必须小于100%！"_s);
        return false;
    }

    BidGradeCalc& calc = m_calc;
    // The control price less the float rate is the upper limit, and 85% of that the lower one. A
    // price of 1,000,000 with a rate of 5 gives a band from 807,500 to 950,000.
    calc.bottomPrice = WholeYuan(calc.controlPrice.ToExtended() * (1 - calc.floatRate.ToExtended() / 100));
    calc.validHigh = calc.bottomPrice;
    calc.validLow = WholeYuan(calc.bottomPrice.ToExtended() * 0.85L);

    // The rows are in the order of their IDs, which decides between equal prices.
    std::vector<const BidGradeRow*> valid;
    for (const BidGradeRow& row : m_rows) {
        // Both limits belong to the band.
        if (row.selected && row.projectTotalPrice >= calc.validLow && row.projectTotalPrice <= calc.bottomPrice)
            valid.push_back(&row);
    }
    // The stable sort keeps ID order among equal prices. Of several equal lowest bids the smallest
    // ID comes first, and of several equal highest the largest ID comes last; those two are the
    // ones left out later.
    std::ranges::stable_sort(valid, {}, &BidGradeRow::projectTotalPrice);

    // Without a valid bid there is no average to divide for and no base price to score against.
    // Scores and notes are cleared, even for ticked rows, but the new band is saved and the
    // calculation counts as done.
    if (valid.empty()) {
        calc.basePrice = calc.validAvgPrice = calc.validTotalPrice = calc.validMaxPrice = calc.validMinPrice = {};
        calc.validCount = 0;
        for (BidGradeRow& row : m_rows) {
            row.bidPriceScore = row.creditScore = {};
            row.valid = false;
            row.validMemoStr.clear();
        }
        Save();
        return true;
    }

    const int n = static_cast<int>(valid.size());
    calc.validCount = n;
    calc.validTotalPrice = {};
    for (const BidGradeRow* row : valid)
        calc.validTotalPrice += row->projectTotalPrice;
    calc.validMinPrice = valid.front()->projectTotalPrice;
    calc.validMaxPrice = valid.back()->projectTotalPrice;
    std::vector<const BidGradeRow*> leftOut;
    if (n < kTrimmedAverageFrom) {
        calc.validAvgPrice = WholeYuan(calc.validTotalPrice.ToExtended() / n);
    } else {
        const Currency trimmed = calc.validTotalPrice - calc.validMaxPrice - calc.validMinPrice;
        // Seven bids are averaged over the middle five. The count and total stored in m_calc still
        // include the two left out.
        calc.validAvgPrice = WholeYuan(trimmed.ToExtended() / (n - 2));
        // These point into m_rows, and ScoreRows recognises the rows by address, so m_rows must
        // not be resized or reordered before it has run.
        leftOut = {valid.front(), valid.back()};
    }
    // With an upper limit of 950,000 and an average of 900,000 this is 570,000 + 360,000 =
    // 930,000.
    calc.basePrice = WholeYuan(0.6L * calc.bottomPrice.ToExtended() + 0.4L * calc.validAvgPrice.ToExtended());
    ScoreRows(leftOut);
    Save();
    return true;
}

// Needs the band and the base price already set in m_calc.
void TKvBidGrade::ScoreRows(const std::vector<const BidGradeRow*>& leftOut)
{
    for (BidGradeRow& row : m_rows) {
        // Results from an earlier calculation are wiped from rows that are no longer ticked.
        if (!row.selected) {
            row.bidPriceScore = row.creditScore = {};
            row.valid = false;
            row.validMemoStr.clear();
            continue;
        }
        // A ticked bid outside the band is scored all the same.
        const Currency price = row.projectTotalPrice;
        row.bidPriceScore = PriceScoreOf(price, m_calc.basePrice);
        row.creditScore = CreditScoreOf(row.creditLevel);
        row.valid = price >= m_calc.validLow && price <= m_calc.bottomPrice;
        const bool counted = row.valid && std::ranges::find(leftOut, &row) == leftOut.end();
        // The note goes to ticked bids outside the band as well as to the two trimmed ones, which
        // stay valid.
        row.validMemoStr = counted ? QString() : kLeftOutOfAverage;
    }
}

void TKvBidGrade::Save()
{
    SqlDatabase& database = m_catalogue.GetConnection();
    // The old rows are deleted and the new ones inserted in one transaction that is committed
    // last, so the rows and the calculation line are replaced together.
    SqlTransaction transaction(database);
    database.Execute(u"DELETE FROM BidGrade WHERE BPID = ?", {m_buildProjectId});
    SqlStatement insert = database.Prepare(
        u"INSERT INTO BidGrade (BPID, BidID, Selected, CreditLevel, BidPriceScore, CreditScore, Valid, MemoStr,"
        u" ValidMemoStr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const BidGradeRow& row : m_rows) {
        insert.Run({m_buildProjectId, row.bidID, row.selected, row.creditLevel, row.bidPriceScore, row.creditScore,
                    row.valid, row.memoStr, row.validMemoStr});
    }
    database.Execute(u"DELETE FROM BidGradeCalc WHERE BPID = ?", {m_buildProjectId});
    const BidGradeCalc& calc = m_calc;
    database.Execute(u"INSERT INTO BidGradeCalc (BPID, ControlPrice, FloatRate, BottomPrice, BasePrice, ValidAvgPrice,"
                     u" ValidCount, ValidTotalPrice, ValidMaxPrice, ValidMinPrice, ValidHigh, ValidLow)"
                     u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {m_buildProjectId, calc.controlPrice, calc.floatRate, calc.bottomPrice, calc.basePrice,
                      calc.validAvgPrice, calc.validCount, calc.validTotalPrice, calc.validMaxPrice, calc.validMinPrice,
                      calc.validHigh, calc.validLow});
    transaction.Commit();
}

} // namespace kovalt
