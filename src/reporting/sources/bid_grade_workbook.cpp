/*
 * Writes the ticked bids of a grading to a workbook of two sheets, one for the scores and one for
 * the validity of the bids with the grading's figures. The export settles the file name, asks
 * before it overwrites, then builds and saves. The bids are picked and sorted once and both sheets
 * get the same list, so a bid has the same running number on both. Rows and columns count from 0
 * except in the rank formula, which uses the spreadsheet's own row numbers from 1.
 */
#include "reporting/sources/bid_grade_workbook.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "gather/bids/bid_grade.h"
#include "platform/strings.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"

#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

constexpr double kRowHeight = 22.857142857142858;
// The header goes in the row just above the first bid, so these rows leave room for the title and,
// on the validity sheet, for three rows of figures in between.
constexpr int kFirstScoreRow = 3;    // row 4
constexpr int kFirstValidityRow = 6; // row 7
// Has to match the last index of both column lists: the title is merged up to it and the right
// edge of the table is drawn there.
constexpr int kLastColumn = 6;       // G
const QString kLeftOutOfAverage = u"不参与评标基准价的计算"_s;

/// The formats of one sheet's table, by alignment and edge.
class TableFormats
{
public:
    explicit TableFormats(Workbook& workbook)
        : m_workbook(workbook)
    {
    }

    int Title() const
    {
        SheetFormat format;
        format.font.size = 16;
        format.font.bold = true;
        format.horizontal = SheetHorizontal::Center;
        return m_workbook.AddFormat(format);
    }
    int Plain(SheetHorizontal horizontal) const
    {
        SheetFormat format;
        format.font.size = 10;
        format.horizontal = horizontal;
        return m_workbook.AddFormat(format);
    }
    /// A table cell; the table's outer edge is medium on the left, the right and the bottom.
    int Cell(SheetHorizontal horizontal, int column, bool lastRow, bool outlined, bool bold = false) const
    {
        SheetFormat format;
        format.font.size = 10;
        format.font.bold = bold;
        format.horizontal = horizontal;
        format.wrap = true;
        // With an outline, the cell in column 0 of the last row gets medium lines on the left and
        // at the bottom and thin ones elsewhere. The top stays thin in every case.
        const SheetLine edge = outlined ? SheetLine::Medium : SheetLine::Thin;
        format.border = {.left = column == 0 ? edge : SheetLine::Thin,
                         .right = column == kLastColumn ? edge : SheetLine::Thin,
                         .top = SheetLine::Thin,
                         .bottom = lastRow ? edge : SheetLine::Thin};
        return m_workbook.AddFormat(format);
    }

private:
    // Being a reference, it lets the const methods add formats, and the workbook has to outlive
    // this object.
    Workbook& m_workbook;
};

struct Column
{
    QStringView caption;
    double width;
    SheetHorizontal alignment;
};

void AddTitleAndHeader(Worksheet& sheet, const TableFormats& formats, const QString& title,
                       std::span<const Column> columns, int headerRow, bool outlined)
{
    sheet.SetCell(0, 0, title, formats.Title());
    sheet.Merge({.firstRow = 0, .firstColumn = 0, .lastRow = 0, .lastColumn = kLastColumn});
    sheet.SetRowHeight(0, 30);
    for (int column = 0; column < std::ssize(columns); ++column) {
        sheet.SetColumnWidth(column, columns[column].width);
        // Passed as not the last row, so the header keeps a thin bottom line even when no bid
        // follows.
        sheet.SetCell(headerRow, column, columns[column].caption.toString(),
                      formats.Cell(SheetHorizontal::Center, column, false, outlined, true));
    }
    sheet.SetRowHeight(headerRow, kRowHeight);
}

std::vector<const BidGradeRow*> TickedBids(TKvBidGrade& grade)
{
    std::vector<const BidGradeRow*> ticked;
    for (const BidGradeRow& row : grade.Rows()) {
        if (row.selected)
            ticked.push_back(&row);
    }
    // The pointers lead into the grading's own rows, which must stay in place until both sheets
    // are filled. Sorting them leaves the order of the rows themselves alone.
    std::ranges::sort(ticked, {}, &BidGradeRow::bidID);
    return ticked;
}

/// What the rank formula gives: 1 for the highest total; equal totals share a rank.
int RankOf(const BidGradeRow& bid, const std::vector<const BidGradeRow*>& bids)
{
    // Counts the bids with a strictly higher total: for 90, 85, 85 and 80 the ranks are 1, 2, 2
    // and 4.
    return 1 + static_cast<int>(std::ranges::count_if(
                   bids, [&bid](const BidGradeRow* other) { return other->TotalScore() > bid.TotalScore(); }));
}

void AddScores(Workbook& workbook, TKvBidGrade& grade, const std::vector<const BidGradeRow*>& bids)
{
    static constexpr Column kColumns[] = {
        {u"序号", 6, SheetHorizontal::Center},       {u"投标单位", 30, SheetHorizontal::Left},
        {u"投标价得分", 12, SheetHorizontal::Right}, {u"信誉得分", 12, SheetHorizontal::Right},
        {u"综合得分", 12, SheetHorizontal::Right},   {u"名次", 8, SheetHorizontal::Center},
        {u"备注", 24, SheetHorizontal::Left},
    };
    const TableFormats formats(workbook);
    Worksheet& sheet = workbook.AddSheet(u"投标评分"_s);
    AddTitleAndHeader(sheet, formats, grade.Title(), kColumns, kFirstScoreRow - 1, true);
    // Three bids take rows 3 to 5. With none this falls on the header row, but then the loop below
    // does not run and nothing uses it.
    const int lastRow = kFirstScoreRow + static_cast<int>(bids.size()) - 1;
    for (int index = 0; index < std::ssize(bids); ++index) {
        const BidGradeRow& bid = *bids[index];
        const int row = kFirstScoreRow + index;
        const auto format = [&](int column) {
            return formats.Cell(kColumns[column].alignment, column, row == lastRow, true);
        };
        sheet.SetRowHeight(row, kRowHeight);
        sheet.SetCell(row, 0, double(index + 1), format(0));
        sheet.SetCell(row, 1, bid.bidUnit, format(1));
        sheet.SetCell(row, 2, bid.bidPriceScore.ToDouble(), format(2));
        sheet.SetCell(row, 3, bid.creditScore.ToDouble(), format(3));
        sheet.SetCell(row, 4, bid.TotalScore().ToDouble(), format(4));
        // The first of three bids gives RANK(E4,E4:E6,0). E is the column at index 4, the total,
        // so moving that column means changing the letter here.
        const QString rank = u"RANK(E%1,E%2:E%3,0)"_s.arg(row + 1).arg(kFirstScoreRow + 1).arg(lastRow + 1);
        sheet.SetCell(row, 5, SheetFormula{rank, double(RankOf(bid, bids))}, format(5));
        sheet.SetCell(row, 6, bid.memoStr, format(6));
    }
}

void AddFigure(Worksheet& sheet, int row, int column, const QString& label, double value, int labelFormat,
               int valueFormat)
{
    // The label goes one column to the left, so column must be at least 1.
    sheet.SetCell(row, column - 1, label, labelFormat);
    sheet.SetCell(row, column, value, valueFormat);
}

void AddValidity(Workbook& workbook, TKvBidGrade& grade, const std::vector<const BidGradeRow*>& bids)
{
    static constexpr Column kColumns[] = {
        {u"序号", 6, SheetHorizontal::Center},        {u"投标单位", 30, SheetHorizontal::Left},
        {u"投标报价", 16, SheetHorizontal::Right},    {u"", 16, SheetHorizontal::Right},
        {u"有效投标价", 12, SheetHorizontal::Center}, {u"投标价得分", 18, SheetHorizontal::Center},
        {u"备注", 24, SheetHorizontal::Center},
    };
    const TableFormats formats(workbook);
    const BidGradeCalc& calc = grade.Calc();
    Worksheet& sheet = workbook.AddSheet(u"有效性"_s);
    AddTitleAndHeader(sheet, formats, grade.Title(), kColumns, kFirstValidityRow - 1, false);

    const int label = formats.Plain(SheetHorizontal::Right);
    const int figure = formats.Plain(SheetHorizontal::Right);
    AddFigure(sheet, 2, 3, u"招标人控制价："_s, calc.controlPrice.ToDouble(), label, figure);
    // A rate of 5 is written as 0.05, as a plain number without a percent format.
    AddFigure(sheet, 3, 3, u"下浮率："_s, calc.floatRate.ToDouble() / 100, label, figure);
    AddFigure(sheet, 4, 3, u"招标人标底价："_s, calc.bottomPrice.ToDouble(), label, figure);
    AddFigure(sheet, 2, 6, u"有效投标价平均值："_s, calc.validAvgPrice.ToDouble(), label, figure);
    AddFigure(sheet, 3, 6, u"评标基准价："_s, calc.basePrice.ToDouble(), label, figure);

    for (int index = 0; index < std::ssize(bids); ++index) {
        const BidGradeRow& bid = *bids[index];
        const int row = kFirstValidityRow + index;
        const auto format = [&](int column) { return formats.Cell(kColumns[column].alignment, column, false, false); };
        sheet.SetRowHeight(row, kRowHeight);
        sheet.SetCell(row, 0, double(index + 1), format(0));
        sheet.SetCell(row, 1, bid.bidUnit, format(1));
        sheet.SetCell(row, 2, bid.projectTotalPrice.ToDouble(), format(2));
        // An empty value with a format keeps the lines of the table unbroken in the column without
        // a caption.
        sheet.SetCell(row, 3, {}, format(3));
        sheet.SetCell(row, 4, bid.valid ? u"√"_s : u"×"_s, format(4));
        sheet.SetCell(row, 5, bid.bidPriceScore.ToDouble(), format(5));
        sheet.SetCell(row, 6, bid.valid ? QString() : kLeftOutOfAverage, format(6));
    }

    // With three bids, in rows 6 to 8, the summary starts at 9 and the row break is set there too.
    const int summary = kFirstValidityRow + static_cast<int>(bids.size());
    sheet.AddRowBreak(summary);
    // The count is turned into a Currency so that one list and one rounding serve it and the
    // amounts alike.
    const std::pair<QString, Currency> lines[] = {
        {u"有效投标报价个数："_s, Currency::FromInteger(calc.validCount)},
        {u"有效投标价的合计："_s, calc.validTotalPrice},
        {u"有效投标价的平均值(去高去低)："_s, calc.validAvgPrice},
        {u"有效投标价中的最大值："_s, calc.validMaxPrice},
        {u"有效投标价中的最小值："_s, calc.validMinPrice},
        {u"有效报价高："_s, calc.validHigh},
        {u"有效报价低："_s, calc.validLow},
    };
    const int left = formats.Plain(SheetHorizontal::Left);
    for (int index = 0; index < std::ssize(lines); ++index) {
        const int row = summary + index;
        sheet.SetRowHeight(row, kRowHeight);
        sheet.SetCell(row, 1, lines[index].first, left);
        // Rounded to no decimals here, while the average above the table is written as it was
        // calculated, so the two may differ.
        sheet.SetCell(row, 2, RoundMoney(lines[index].second, 0).ToDouble(), figure);
    }
}

} // namespace

Workbook BuildBidGradeWorkbook(TKvBidGrade& grade)
{
    Workbook workbook;
    const std::vector<const BidGradeRow*> bids = TickedBids(grade);
    AddScores(workbook, grade, bids);
    AddValidity(workbook, grade, bids);
    return workbook;
}

QString BidGradeWorkbookName(const QString& fileName)
{
    // "Grade.XLS" stays as it is, since case is ignored, but "grade.xlsx" becomes
    // "grade.xlsx.xls".
    return fileName.toLower().endsWith(u".xls") ? fileName : fileName + u".xls"_s;
}

bool ExportBidGradeWorkbook(TKvBidGrade& grade, const QString& fileName)
{
    // The ending is added first, so that the check and the question concern the file that is
    // really written.
    const QString name = BidGradeWorkbookName(fileName);
    if (QFile::exists(name) && !AskYesNo(u"已存在相同名称的文件，是否覆盖？"_s))
        return false;
    const TKvWaitCursor wait;
    SaveWorkbook(BuildBidGradeWorkbook(grade), name, WorkbookKind::Xls);
    return true;
}

} // namespace kovalt
