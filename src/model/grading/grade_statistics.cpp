// The grading statistics: sums of the grades by group, as the tables GradeStat and GradeStatTotal keep them.

#include "model/grading/bills_grade_data.h"

#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>

#include <algorithm>

namespace kovalt {
namespace {

// Fills both counts of the part-one line, whose query sums grades but counts no superscale bills.
constexpr int kNotCounted = -9999;
constexpr int kOtherPartsGroup = 4;
const Currency kHundred = Currency::FromInteger(100);
const Currency kMostAdditional = Currency::FromInteger(5);

// Booleans may be null, which counts as false. A superscale bill counts for each code that it has. Each query reads
// the table once.
constexpr QStringView kTotalsQuery = u"SELECT SUM(StandardGrade), SUM(DeductGrade),"
                                     u" COUNT(CASE WHEN IsSuperscale = 1 AND Code <> '' THEN 1 END),"
                                     u" COUNT(CASE WHEN IsSuperscale = 1 AND B_Code <> '' THEN 1 END)"
                                     u" FROM Bills WHERE IFNULL(IsIgNore, 0) = 0";

// Part one is every bill before fixed bill 2, ignored ones included.
constexpr QStringView kPartOneQuery = u"SELECT SUM(StandardGrade), SUM(DeductGrade) FROM Bills"
                                      u" WHERE SerialNo < (SELECT SerialNo FROM Bills WHERE ID = 2)";

// A group without superscale bills counts none of them.
constexpr QStringView kGroupsQuery =
    u"SELECT T1.ChapterID, T1.SerialNo, T1.Code, T1.Name, T2.GradeID, T2.StandardGrade, T2.DeductGrade,"
    u" T2.YsCount, T2.QdCount"
    u" FROM (SELECT GradeID, SUM(StandardGrade) AS StandardGrade, SUM(DeductGrade) AS DeductGrade,"
    u"       COUNT(CASE WHEN IsSuperscale = 1 THEN NULLIF(Code, '') END) AS YsCount,"
    u"       COUNT(CASE WHEN IsSuperscale = 1 THEN NULLIF(B_Code, '') END) AS QdCount"
    u"       FROM Bills WHERE IFNULL(IsIgNore, 0) = 0 AND ID <> 1 GROUP BY GradeID) AS T2"
    u" JOIN Bills AS T1 ON T1.ID = T2.GradeID"
    u" ORDER BY T1.SerialNo";

// Gives 0 for an empty whole instead of dividing by zero. Multiplying first keeps more digits than
// scaling up a ratio already cut to four decimals.
Currency Percent(Currency part, Currency whole)
{
    return whole.IsZero() ? Currency{} : part * kHundred / whole;
}

// Works out the fields that the queries do not deliver; later ones build on earlier ones.
// Deductions are negative, hence the addition. With 40 standard, -10 deducted and 200 in total,
// the actual mark is 30 or 75 percent, the share is 20 percent and the result is 75 * 20 / 100 =
// 15.
void Derive(GradeStatLine& line, Currency standardTotal)
{
    line.actureMark = line.standardGrade + line.deductGrade;
    line.actureMarkPercent = Percent(line.actureMark, line.standardGrade);
    line.totalMark = kHundred;
    line.stdMarkPercent = Percent(line.standardGrade, standardTotal);
    line.resultMark = line.actureMarkPercent * line.stdMarkPercent / kHundred;
}

// Sums over the bills that are not ignored, then derives the marks in order, since the quality
// mark needs the two before it. With 200 standard, -30 deducted, 12 superscale sections and 60
// superscale sub-items, the result is 85, the additional mark 2.4 + 1.2 = 3.6 and the quality mark
// 88.6.
GradeStatTotal ReadTotals(SqlDatabase& database)
{
    GradeStatTotal total;
    SqlStatement query = database.Prepare(kTotalsQuery);
    if (query.Step()) {
        total.standardGradeTotal = query.CurrencyAt(0);
        total.deductGradeTotal = query.CurrencyAt(1);
        total.ysCountTotal = query.IntAt(2);
        total.qdCountTotal = query.IntAt(3);
    }
    total.resultMarkTotal = Percent(total.standardGradeTotal + total.deductGradeTotal, total.standardGradeTotal);
    total.additionalMark = AdditionalMarkOf(total.ysCountTotal, total.qdCountTotal);
    total.qualityMark = QualityMarkOf(total.resultMarkTotal, total.additionalMark);
    return total;
}

// Puts the part-one line in front of one line per group. Part one overlaps the groups that belong
// to it, so adding up the lines would count those bills twice; the totals come from ReadTotals
// instead.
std::vector<GradeStatLine> ReadLines(SqlDatabase& database, Currency standardTotal)
{
    std::vector<GradeStatLine> lines;
    SqlStatement partOne = database.Prepare(kPartOneQuery);
    GradeStatLine first{.chapterID = 1,
                        .serialNo = 0,
                        .code = u"1"_s,
                        .name = u"第一部分 建筑安装工程费"_s,
                        .ysCount = kNotCounted,
                        .qdCount = kNotCounted};
    if (partOne.Step()) {
        first.standardGrade = partOne.CurrencyAt(0);
        first.deductGrade = partOne.CurrencyAt(1);
    }
    lines.push_back(first);

    SqlStatement groups = database.Prepare(kGroupsQuery);
    while (groups.Step()) {
        GradeStatLine line{.chapterID = groups.IntAt(0),
                           .serialNo = groups.IntAt(1),
                           .code = groups.TextAt(2),
                           .name = groups.TextAt(3),
                           .standardGrade = groups.CurrencyAt(5),
                           .deductGrade = groups.CurrencyAt(6),
                           .ysCount = groups.IntAt(7),
                           .qdCount = groups.IntAt(8)};
        // The joined bill describes itself, not the whole group, so its code and name are replaced
        // here. Its ID and serial number stay, and the latter still decides the line's place.
        if (groups.IntAt(4) == kOtherPartsGroup) {
            line.code = u"4"_s;
            line.name = u"其它部分"_s;
        }
        lines.push_back(line);
    }
    // Runs after both queries, so that part one and the groups are measured against the same
    // total.
    for (GradeStatLine& line : lines)
        Derive(line, standardTotal);
    // Part one has serial number 0. A stable sort keeps it in front even of a group whose bill
    // also has 0.
    std::ranges::stable_sort(lines, {}, &GradeStatLine::serialNo);
    return lines;
}

} // namespace

// The counts become Currency before the division, so fractions of a point survive: 7 sections give
// 1.4, where integers would give 1. Sections alone reach the cap at 25.
Currency AdditionalMarkOf(int superscaleSections, int superscaleSubItems)
{
    // A point for every five superscale section bills and every fifty superscale sub-items.
    const Currency additional =
        Currency::FromInteger(superscaleSections) / 5 + Currency::FromInteger(superscaleSubItems) / 50;
    return std::min(additional, kMostAdditional);
}

Currency QualityMarkOf(Currency resultMarkTotal, Currency additionalMark)
{
    return std::min(resultMarkTotal + additionalMark, kHundred);
}

// Recomputes the statistics in memory from saved bills. The result reaches the two tables through
// SaveStatistics, and until then IsModified answers true.
void TKvBillsGradeData::CalculateStatistics()
{
    SetProgressMessage(u"正在评分统计，可能需要较长时间..."_s);
    // Saving the bills moves the gauge of the status bar, which is done when the statistics are.
    const auto ready = qScopeGuard([] { SetMainStatusProgress(100); });
    TKvBillsData& bills = m_project.BillsData();
    const TKvBillsItem* current = bills.GetCurrentBill();
    // A group of 0 on the current bill is taken as a sign that no groups exist yet. It affects
    // just the progress message; the save below runs either way.
    if (current && current->Record().GradeID() == 0)
        StepProgress(5, u"正在为第一次统计生成章节ID，可能需要较长时间..."_s);
    // The queries read the grades from the database; the save also renumbers, which gives the groups.
    bills.Save();
    SqlDatabase& database = m_project.GetConnection();
    // The totals come first because the lines need the total standard grade for their percentages.
    m_total = ReadTotals(database);
    m_lines = ReadLines(database, m_total.standardGradeTotal);
    m_statsModified = true;
    emit StatChanged();
}

// Takes the derived marks as they were stored, without computing them again. It emits no signal
// itself; SetActive does so afterwards.
void TKvBillsGradeData::LoadStatistics()
{
    SqlDatabase& database = m_project.GetConnection();
    // Clearing first means that a project without stored rows shows empty statistics, not those of
    // an earlier load. Results that were calculated but not saved are dropped here too.
    m_lines.clear();
    m_total = {};
    m_statsModified = false;
    SqlStatement lines = database.Prepare(
        u"SELECT ChapterID, SerialNo, Code, Name, StandardGrade, DeductGrade, ActureMark, TotalMark, ResultMark,"
        u" StdMarkPercent, YsCount, QdCount, ActureMarkPercent FROM GradeStat ORDER BY SerialNo");
    while (lines.Step()) {
        m_lines.push_back({.chapterID = lines.IntAt(0),
                           .serialNo = lines.IntAt(1),
                           .code = lines.TextAt(2),
                           .name = lines.TextAt(3),
                           .standardGrade = lines.CurrencyAt(4),
                           .deductGrade = lines.CurrencyAt(5),
                           .actureMark = lines.CurrencyAt(6),
                           .totalMark = lines.CurrencyAt(7),
                           .resultMark = lines.CurrencyAt(8),
                           .stdMarkPercent = lines.CurrencyAt(9),
                           .ysCount = lines.IntAt(10),
                           .qdCount = lines.IntAt(11),
                           .actureMarkPercent = lines.CurrencyAt(12)});
    }
    SqlStatement total = database.Prepare(
        u"SELECT StandardGradeTotal, DeductGradeTotal, ResultMarkTotal, AdditionalMark, QualityMark, YsCountTotal,"
        u" QdCountTotal FROM GradeStatTotal ORDER BY ID");
    // One row is expected, the one SaveStatistics writes with ID 1; without it the totals stay at
    // zero.
    if (total.Step()) {
        m_total = {.standardGradeTotal = total.CurrencyAt(0),
                   .deductGradeTotal = total.CurrencyAt(1),
                   .resultMarkTotal = total.CurrencyAt(2),
                   .additionalMark = total.CurrencyAt(3),
                   .qualityMark = total.CurrencyAt(4),
                   .ysCountTotal = total.IntAt(5),
                   .qdCountTotal = total.IntAt(6)};
    }
}

void TKvBillsGradeData::SaveStatistics()
{
    // Unchanged statistics, such as those just loaded, cause no writes.
    if (!m_statsModified)
        return;
    SqlDatabase& database = m_project.GetConnection();
    // Covers both tables, so that lines and totals are replaced together and the deleted rows are
    // not given up before the new ones are in.
    SqlTransaction transaction(database);
    database.Execute(u"DELETE FROM GradeStat");
    SqlStatement insert = database.Prepare(
        u"INSERT INTO GradeStat (ChapterID, SerialNo, Code, Name, StandardGrade, DeductGrade, ActureMark, TotalMark,"
        u" ResultMark, StdMarkPercent, YsCount, QdCount, ActureMarkPercent)"
        u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const GradeStatLine& line : m_lines) {
        // The values are bound by position and must keep the order of the column list above, which
        // is also the order LoadStatistics reads.
        insert.Run({line.chapterID, line.serialNo, line.code, line.name, line.standardGrade, line.deductGrade,
                    line.actureMark, line.totalMark, line.resultMark, line.stdMarkPercent, line.ysCount, line.qdCount,
                    line.actureMarkPercent});
    }
    database.Execute(u"DELETE FROM GradeStatTotal");
    database.Execute(
        u"INSERT INTO GradeStatTotal (ID, StandardGradeTotal, DeductGradeTotal, ResultMarkTotal, AdditionalMark,"
        u" QualityMark, YsCountTotal, QdCountTotal) VALUES (1, ?, ?, ?, ?, ?, ?, ?)",
        {m_total.standardGradeTotal, m_total.deductGradeTotal, m_total.resultMarkTotal, m_total.additionalMark,
         m_total.qualityMark, m_total.ysCountTotal, m_total.qdCountTotal});
    transaction.Commit();
    // Cleared after the commit, so that a save broken off by an exception still counts as due and
    // can be repeated.
    m_statsModified = false;
}

} // namespace kovalt
