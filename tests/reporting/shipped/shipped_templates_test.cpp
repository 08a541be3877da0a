/*
 * Prints the report templates on example projects and checks the pages, the PDF and the workbook
 * against the project's own figures. The fixture opens an example, and m_version and m_side then
 * decide which templates Offered returns and which side Total reads. Print lays a report out,
 * PrintedRows turns it into rows, and ClosingSum and SumAcross add those up down and across.
 * Reports are made from the project as it stands, so a changed project has to be calculated before
 * it is printed. OnBothSides repeats a check after TurnToTender has worked out the tender side.
 */
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/ration_fixture.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "reporting/catalogue/print_settings.h"
#include "reporting/catalogue/template_editor.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/engine/data/number_text.h"
#include "reporting/engine/page/text_lines.h"
#include "reporting/engine/template/template_document.h"
#include "reporting/layout/sample_report.h"
#include "reporting/shipped/printed_table.h"
#include "reporting/sources/project_report.h"
#include "reporting/sources/small_templates.h"
#include "reporting/workbook/workbook_reading.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QDir>
#include <QProcess>

#include <gmock/gmock.h>

#include <set>

namespace kovalt {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

const QString kBid = u"招投标版"_s;
const QString kBudget = u"预算版"_s;
const QString kBillsBudget = u"清单预算"_s;

constexpr int kSmallestLegibleFont = 8;

QRect AsQRect(const ReportRect& rect)
{
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

// Checks the cells that have text: each lies on the paper, has no placeholder left in it, keeps a
// readable font after fitting, and overlaps no text before it. Cells without text may lie
// anywhere.
void ExpectLegible(const TPageItem& page, const OutputPaper& paper)
{
    std::vector<QRect> taken;
    for (const TOutputCellRecord& cell : page.Cells) {
        if (cell.Text.isEmpty())
            continue;
        SCOPED_TRACE(cell.Text.toStdString());
        const QRect rect = AsQRect(cell.Rect);
        EXPECT_TRUE(QRect(0, 0, paper.PixelWidth(), paper.PixelHeight()).contains(rect));
        EXPECT_FALSE(cell.Text.contains(u"%s"));
        EXPECT_GE(FitCellText(cell, ReportTextMeasure()).FontHeight, kSmallestLegibleFont);
        EXPECT_TRUE(std::ranges::none_of(taken, [&](const QRect& other) { return other.intersects(rect); }));
        // Kept one pixel smaller on each side, so that neighbours may share an edge. A cell over x
        // 0 to 99 is remembered as 1 to 98: the next may begin at 99, but one beginning at 98
        // fails.
        taken.push_back(rect.adjusted(1, 1, -1, -1));
    }
}

/// Sorted, each once, without blanks and line breaks.
QString CharactersOf(const QString& text)
{
    std::set<char16_t> characters;
    for (const QChar character : text) {
        // The bar marks a line break within a cell's text and is not itself printed, so it is left
        // out like a blank.
        if (!character.isSpace() && character != u'|')
            characters.insert(character.unicode());
    }
    QString result;
    for (const char16_t character : characters)
        result += QChar(character);
    return result;
}

/// A reader takes from the PDF every character that the pages print, and none other.
void ExpectPdfReadsAsPrinted(const QString& pdf, const TPrintComOutputData& pages)
{
    QString printed;
    for (int page = 1; page <= pages.PageCount(); ++page) {
        for (const TOutputCellRecord& cell : pages.Page(page)->Cells)
            printed += cell.Text;
    }
    QProcess reader;
    // The dash sends the text to standard output instead of a file. The tool has to be on the
    // path, or the wait below fails.
    reader.start(u"pdftotext"_s, {pdf, u"-"_s});
    ASSERT_TRUE(reader.waitForFinished());
    // Sets are compared because the tool may give the text in another order and with other breaks
    // than the cells have.
    EXPECT_EQ(CharactersOf(QString::fromUtf8(reader.readAllStandardOutput())), CharactersOf(printed));
}

/// How often each character stands in the texts, blanks and line breaks aside.
std::map<char16_t, int> CharacterCounts(const QStringList& texts)
{
    std::map<char16_t, int> counts;
    for (const QString& text : texts) {
        for (const QChar character : text) {
            if (!character.isSpace() && character != u'|')
                ++counts[character.unicode()];
        }
    }
    return counts;
}

/// A receiver's spreadsheet shows the texts and figures of the pages, and holds figures as numbers.
void ExpectWorkbookShowsThePages(const QString& workbook, const TPrintComOutputData& pages)
{
    QStringList printed;
    for (int page = 1; page <= pages.PageCount(); ++page) {
        for (const TOutputCellRecord& cell : pages.Page(page)->Cells) {
            // Cells can be meant for the pages alone; counting those too would make the workbook
            // seem to lack text.
            if (cell.InWorkbook)
                printed.append(cell.Text);
        }
    }
    const QByteArray file = ReadFile(workbook);
    // Counts are compared here, not just sets, so a figure that is dropped or written twice shows
    // up. Wrapped in EXPECT_TRUE, a failure does not print both maps.
    EXPECT_TRUE(CharacterCounts(XlsxCellTexts(file)) == CharacterCounts(printed));
    // Each of them, the cover too, prints an amount.
    EXPECT_GT(XlsxNumberCount(file), 0);
}

class ShippedTemplates : public HomeFixture
{
protected:
    // The workspace is an optional so that it can be made last, once the user folder is seeded and
    // the example is listed in it.
    ShippedTemplates()
    {
        SeedUserFolder();
        ListExampleAtFirstStart();
        m_workspace.emplace();
    }

    // Any version but kBid opens the budget example. The side goes back to the budget, so a test
    // can open one example after another.
    void OpenExample(const QString& version)
    {
        m_project = m_workspace->OpenProject(
            HomePath(u"例题/示例公路/"_s + (version == kBid ? u"示例清单标段.zvp"_s : u"示例预算分段.zvb"_s)));
        m_version = version;
        m_side = Side::Budget;
    }

    /// Nine tenths of the prices and rates, and more labour: no figure of the tender side equals the budget's.
    void TurnToTender()
    {
        // Comes first, because the loop below copies these tender prices into the lines.
        m_project->ProjectGLJ().SetTenderPrices(0.9);
        for (TKvGLJRecord& line : m_project->GLJData().lmsGLJ().Records()) {
            // Doubled labour keeps the tender side from being a plain nine tenths of the budget:
            // 10 units at 100 make 1000 there, and 20 at 90 make 1800 here.
            line.SetTenderQuantity(line.Quantity() * (line.GetResourceType() == ResourceType::Labour ? 2 : 1));
            line.SetTenderPrice(m_project->ProjectGLJ().FindByID(line.GLJID())->TenderPrice());
        }
        // The coefficient has to be set before it is applied, and the rates taken up before the
        // bills are calculated with them.
        m_project->Property().SetFeeTenderXS(0.9);
        m_project->FeeRates().ApplyTenderCoefficient();
        m_project->FeeRates().TakeUpRates();
        m_project->BillsData().CalculateAll(Side::Tender);
        m_project->ProjectGLJ().GatherAmounts();
        // Set before the check below, since Total reads the side from here. Were both sides equal,
        // later checks could pass on figures taken from the wrong one.
        m_side = Side::Tender;
        ASSERT_NE(Total(FixedBill::Chapters), m_project->BillsData().GetBill1Total());
    }

    /// The example on the budget side and on the tender side, for which a budget stands in as 清单预算.
    void OnBothSides(const QString& version, const std::function<void()>& check)
    {
        OpenExample(version);
        check();
        SCOPED_TRACE("tender");
        TurnToTender();
        // Changed only after the budget check has run, as Offered picks templates by this version.
        // A bid keeps its version on both sides.
        m_version = version == kBudget ? kBillsBudget : version;
        check();
    }

    // A template is offered if its own entries name the current version and side and its category
    // is not one of those left out. It is read from the folder at each call, so a change of
    // m_version or m_side takes effect at once.
    std::vector<ReportEntry> Offered() const
    {
        std::vector<ReportEntry> entries;
        for (const QFileInfo& file : QDir(ReportsFolder()).entryInfoList({u"*.zrt"_s}, QDir::Files)) {
            const ReportEntry entry(file.filePath());
            // The gathers, comparisons and price differences of several files have tests of their own.
            static const QStringList kOfSeveralFiles{u"建设项目汇总报表"_s, u"审核对比报表"_s, u"建设项目对比报表"_s,
                                                     u"价差报表"_s};
            if (entry.GetValue(u"主版本"_s) == m_version &&
                entry.GetValue(u"调价前"_s) == (m_side == Side::Budget ? u"是" : u"否") &&
                !kOfSeveralFiles.contains(entry.GetValue(u"分类名称"_s)))
                entries.push_back(entry);
        }
        return entries;
    }

    // Takes the first offered report whose name contains the given text, so the text has to be
    // distinctive enough. Throws if there is none, which ends the test instead of checking
    // nothing.
    TPrintComOutputData Print(const QString& name) const
    {
        for (const ReportEntry& entry : Offered()) {
            if (entry.Name().contains(name))
                return ProjectReport(*m_project, entry.FileName()).Pages();
        }
        throw Error(u"%1 is not offered"_s.arg(name));
    }

    // The item has to exist, as the result of the search is used unchecked.
    Currency Total(int id) const { return m_project->BillsTree().FindItem(id)->Record().TotalPrice(m_side); }

    /// The last row of the column is the sum of the rows that count, and is returned.
    static Currency ClosingSum(std::span<const PrintedRow> rows, const QString& column,
                               const std::function<bool(const PrintedRow&)>& counts)
    {
        Currency sum;
        // There must be at least one row, the closing one, which is never added itself. Rows that
        // only break down others are kept out by the predicate, or they would count twice. Empty
        // cells add zero.
        for (const PrintedRow& row : rows.first(rows.size() - 1))
            sum += counts(row) ? row.Amount(column) : Currency{};
        EXPECT_EQ(rows.back().Amount(column), sum) << column.toStdString();
        return sum;
    }

    // The ending is added to each column name, for tables whose headings differ only in a unit: 规费
    // with （元） looks for 规费（元）. A heading that is not on the page throws.
    static Currency SumAcross(const PrintedRow& row, const QStringList& columns, const QString& ending = {})
    {
        Currency sum;
        for (const QString& column : columns)
            sum += row.Amount(column + ending);
        return sum;
    }

    // Returns a reference into the rows, so they have to outlive its use. Where several rows say
    // the text, the first is taken.
    static const PrintedRow& RowOf(const std::vector<PrintedRow>& rows, const QString& text)
    {
        const auto row = std::ranges::find_if(rows, [&](const PrintedRow& row) { return row.Says(text); });
        if (row == rows.end())
            throw Error(u"no row says %1"_s.arg(text));
        return *row;
    }

    void ExpectCoverShows(Currency total) const
    {
        QStringList texts;
        const auto cover = Print(u"封面"_s).Page(1);
        for (const TOutputCellRecord& cell : cover->Cells)
            texts.append(cell.Text);
        // The amount is the cell just before 元. If 元 is missing, the index falls outside the list,
        // value() gives an empty text and the amount reads as zero, which does not match a real
        // total.
        EXPECT_EQ(PrintedAmount(texts.value(texts.indexOf(u"元") - 1)), total);
        EXPECT_TRUE(texts.contains(AmountInCapitals(total.ToDouble())));
        EXPECT_TRUE(texts.contains(u"示例公路"));
    }

    void ExpectBidAddsUp() const
    {
        const QString amount = u"合价（元）"_s;
        const auto any = [](const PrintedRow&) { return true; };
        ExpectCoverShows(Total(FixedBill::GrandTotal));

        const auto summary = PrintedRows(Print(u"清单汇总表"_s), u"章次"_s);
        ASSERT_EQ(summary.size(), 13U);
        EXPECT_EQ(std::ranges::count(summary[0].page->Cells, u"编制范围：示例清单标段 K0+000～K4+200"_s,
                                     &TOutputCellRecord::Text),
                  1);
        EXPECT_EQ(summary[1].Text(u"章次"_s) + summary[1].Text(u"科目名称"_s), u"200路基"_s);
        // Eight rows are seven chapters and the row that closes them, so rows 0 to 6 are added and
        // compared with row 7. The grand total is further down, in the last row.
        EXPECT_EQ(ClosingSum(std::span(summary).first(8), u"金额（元）"_s, any), Total(FixedBill::Chapters));
        EXPECT_EQ(summary.back().Amount(u"金额（元）"_s), Total(FixedBill::GrandTotal));

        const auto list = PrintedRows(Print(u"清单计价表"_s), amount);
        std::vector<Currency> chapters;
        for (auto first = list.begin(), row = first; row != list.end(); ++row) {
            // Cuts the list into chapters. The braces are evaluated from left to right, so the
            // span runs from the old first up to and including the closing row, and first already
            // points to the start of the next chapter.
            if (row->Says(u"本章合计"_s))
                chapters.push_back(ClosingSum({std::exchange(first, row + 1), row + 1}, amount, any));
        }
        // 55 is left out because the example has nothing in that chapter, so no closing row is
        // printed for it.
        EXPECT_EQ(chapters, (std::vector{Total(51), Total(52), Total(53), Total(54), Total(56), Total(57)}));

        // 100×32 + 800×21 + 200×27 + 20×420 + 5×4150 + 60×210 + 80×145
        EXPECT_EQ(ClosingSum(PrintedRows(Print(u"计日工表"_s), amount), amount,
                             [](const PrintedRow& row) { return !row.Text(u"编号"_s).isEmpty(); }),
                  78750_yuan);
        EXPECT_EQ(ClosingSum(PrintedRows(Print(u"暂估价表"_s), amount), amount, any), Total(FixedBill::SpecialInterim));

        const auto analysis = PrintedRows(Print(u"单价分析表"_s), amount);
        const QStringList fees =
            u"人工费 材料费 机械使用费 设备购置费 措施费 企业管理费 规费 利润 税金 其他"_s.split(u' ');
        // Rows that belong to a bill are indented, so a leading blank tells them apart. Taking the
        // front of both is possible because PrintedRows keeps no row without cells and no cell
        // without text.
        const auto isBill = [](const PrintedRow& row) { return !row.cells.front().Text.front().isSpace(); };
        EXPECT_EQ(ClosingSum(analysis, amount, isBill), Total(FixedBill::Chapters));
        // The sum is not needed here; the call itself checks that the column closes.
        for (const QString& fee : fees)
            ClosingSum(analysis, fee, isBill);
        // Every row has to add up across, indented and closing rows included.
        for (const PrintedRow& row : analysis)
            EXPECT_EQ(SumAcross(row, fees), row.Amount(amount));
    }

    std::optional<Workspace> m_workspace;
    // Given out by the workspace and not deleted here. Null until an example is opened or a
    // project is made.
    TKvProject* m_project = nullptr;
    // Together with m_side this selects the templates. The two have to fit each other: tender
    // reports of the budget example are looked up under 清单预算.
    QString m_version;
    Side m_side = Side::Budget;
};

TEST_F(ShippedTemplates, EachPrintsLegiblyAndExportsOnTheExample)
{
    // Figures are at their widest with separators.
    PrintSettings().Write(PrintSettings::kFormat, u"千分位", u"T"_s);
    for (const QString& version : {kBid, kBudget}) {
        OnBothSides(version, [this] {
            // The same number holds for both versions on both sides. Adding or removing a
            // template, or changing its category, changes it.
            EXPECT_EQ(Offered().size(), 11U);
            for (const ReportEntry& entry : Offered()) {
                SCOPED_TRACE(entry.FileName().toStdString());
                const ProjectReport report(*m_project, entry.FileName());
                ASSERT_GT(report.PageCount(), 0);
                for (int page = 1; page <= report.PageCount(); ++page)
                    ExpectLegible(*report.Pages().Page(page), report.Pages().Paper());
                // Named after the template, so that the exports of one round do not overwrite each
                // other.
                const QString stem = HomePath(TemplateFileTitle(entry.FileName()));
                report.SavePdf(stem + u".pdf"_s);
                ExpectPdfReadsAsPrinted(stem + u".pdf"_s, report.Pages());
                report.SaveWorkbook(stem + u".xlsx"_s);
                ExpectWorkbookShowsThePages(stem + u".xlsx"_s, report.Pages());
                for (const QString& extension : {u".pdf"_s, u".xlsx"_s})
                    EXPECT_GT(QFileInfo(stem + extension).size(), 1000);
            }
        });
    }
}

// 子目名称 30 → 90 would push 单位 … 本章合计 past the paper's edge: page setup refuses it, saying by how much, and a
// template that comes with such columns is refused where it is printed.
TEST_F(ShippedTemplates, ColumnsThatDoNotFitThePageAreRefusedBeforeAnyFigureIsLost)
{
    OpenExample(kBid);
    const std::vector<ReportEntry> offered = Offered();
    const auto list =
        std::ranges::find_if(offered, [](const ReportEntry& entry) { return entry.Name().contains(u"清单计价表"_s); });
    ASSERT_NE(list, offered.end());
    const QString file = list->FileName();
    {
        SetupChanges changes;
        TemplateEditor editor(file, changes);
        // Index 1 is the column 子目名称, whose position is kept to prove below that the refusal left
        // it alone.
        const ItemPosition name = editor.Columns().at(1)->Column->Position;
        ASSERT_DOUBLE_EQ(name.Right - name.Left, 38);
        // The columns fill the page width, and this one has 38 of the 100: 100 − 38 + 90 = 152.
        // The warning has to be announced before the call that gives it.
        ExpectWarning(u"各列将共占页宽的152%，超出52%"_s);
        EXPECT_FALSE(editor.SetColumnWidth(1, 90));
        EXPECT_EQ(editor.Columns().at(1)->Column->Position, name);
        // Confirmed after the refusal, so the printing below shows that nothing of the refused
        // width got into the template.
        changes.Confirm();
    }
    const ProjectReport report(*m_project, file);
    for (int page = 1; page <= report.PageCount(); ++page)
        ExpectLegible(*report.Pages().Page(page), report.Pages().Paper());
    const QString pdf = HomePath(u"清单计价表.pdf"_s);
    report.SavePdf(pdf);
    ExpectPdfReadsAsPrinted(pdf, report.Pages());

    // As another program might have written it.
    TemplateDocument document;
    document.LoadFromStream(ReadReportTemplate(file), {});
    // Stretching both edges by the same factor keeps the columns side by side and takes them from
    // 100% to 150% of the width. Each head has to be written back to the document before it is
    // saved.
    for (TColumnRec& head : document.Model().ColumnHeads) {
        head.Position.Right *= 1.5;
        head.Position.Left *= 1.5;
        document.WriteColumnItem(BandEnd::Head, head);
    }
    WriteScratchFile(file, document.SaveToStream());
    // Making the report is enough to be refused; no page is asked for.
    EXPECT_THAT([&] { ProjectReport(*m_project, file); }, ThrowsMessage<Error>(HasSubstr("共占页宽的150%，超出50%")));
}

// At 36 points the bills of 【表2】 print at 48 pixels on rows that hold them, over more pages, and the PDF still has
// every figure.
// The list of bills beside the preview, which a report of each bill's budget gives once its pages are laid out.
TEST_F(ShippedTemplates, AReportOfEachBillTellsThePageWhereEachBillBegins)
{
    OpenExample(kBudget);
    const std::vector<ReportEntry> offered = Offered();
    const auto byBill = std::ranges::find_if(offered, &ReportEntry::IsByBill);
    ASSERT_NE(byBill, offered.end());
    const ProjectReport report(*m_project, byBill->FileName());
    const std::vector<ProjectReport::BillPage>& bills = report.BillPages();
    // With a single bill the check for rising pages would prove nothing.
    ASSERT_GT(bills.size(), 1u);
    EXPECT_EQ(bills.front().page, 1);
    // Zero lets the first bill begin on page 1. After that each bill has to begin on a later page
    // than the one before, so no two share a first page.
    int previous = 0;
    for (const ProjectReport::BillPage& bill : bills) {
        SCOPED_TRACE(bill.bill.toStdString());
        EXPECT_GT(bill.page, previous);
        EXPECT_LE(bill.page, report.PageCount());
        EXPECT_FALSE(bill.bill.isEmpty());
        EXPECT_THAT(TextsOn(report.Pages(), bill.page).join(u' ').toStdString(), HasSubstr(bill.bill.toStdString()));
        previous = bill.page;
    }
}

TEST_F(ShippedTemplates, ALargeBodyFontGetsRowsThatHoldIt)
{
    OpenExample(kBid);
    // Counted before the font is changed, as the later comparison needs the ordinary layout.
    const int ordinaryPages = Print(u"清单计价表"_s).PageCount();
    PrintSettings().Write(PrintSettings::kPage, u"表正文_字体大小", u"36"_s);
    const std::vector<ReportEntry> offered = Offered();
    const auto entry = std::ranges::find_if(
        offered, [](const ReportEntry& listed) { return listed.Name().contains(u"清单计价表"_s); });
    ASSERT_NE(entry, offered.end());
    const ProjectReport report(*m_project, entry->FileName());
    EXPECT_GT(report.PageCount(), ordinaryPages);
    for (int page = 1; page <= report.PageCount(); ++page) {
        SCOPED_TRACE(page);
        ExpectLegible(*report.Pages().Page(page), report.Pages().Paper());
        ExpectTextInsideCells(*report.Pages().Page(page));
    }
    const TPageItem& first = *report.Pages().Page(1);
    const auto name = std::ranges::find_if(
        first.Cells, [](const TOutputCellRecord& cell) { return cell.Text.trimmed() == u"保险费"; });
    ASSERT_NE(name, first.Cells.end());
    // 36 points are 36 × 96 / 72 = 48 pixels. Fitting could have shrunk the text to suit a low
    // row; the full 48 shows that the row grew instead.
    EXPECT_EQ(FitCellText(*name, ReportTextMeasure()).FontHeight, 48);

    const QString pdf = HomePath(u"清单计价表.pdf"_s);
    report.SavePdf(pdf);
    ExpectPdfReadsAsPrinted(pdf, report.Pages());
}

TEST_F(ShippedTemplates, TheFooterAndItsLineKeepClearOfTheSignatures)
{
    // With header, footer and both their lines switched on, the page has the least room to spare.
    // ExpectLegible then fails if the footer meets another text or leaves the paper.
    for (const auto key : {u"页眉显示", u"页眉横线", u"页脚显示", u"页脚横线"})
        PrintSettings().Write(PrintSettings::kPage, key, u"1"_s);
    OpenExample(kBid);
    const TPrintComOutputData pages = Print(u"清单汇总表"_s);
    ExpectLegible(*pages.Page(1), pages.Paper());
}

TEST_F(ShippedTemplates, ContinuousOutputHasEveryFigureOfThePages)
{
    const auto figures = [this](const ReportEntry& entry, bool continuous) {
        const ProjectReport report(*m_project, entry.FileName(), {.continuous = continuous});
        QStringList found;
        for (int number = 1; number <= report.PageCount(); ++number) {
            const auto page = report.Pages().Page(number);
            for (const TOutputCellRecord& cell : page->Cells) {
                // Only texts that are a number as a whole count: 12.50 does, while words and zeros
                // give 0 and are passed over. Headings repeated on each page thus make no
                // difference.
                if (cell.Text.toDouble() != 0)
                    found.append(cell.Text);
            }
        }
        // Sorted, because a figure may stand elsewhere when the output is not cut into pages.
        found.sort();
        return found.join(u' ');
    };
    for (const QString& version : {kBid, kBudget}) {
        OpenExample(version);
        for (const ReportEntry& entry : Offered())
            EXPECT_TRUE(figures(entry, true) == figures(entry, false)) << entry.Name().toStdString();
    }
}

TEST_F(ShippedTemplates, ABidAddsUpToTheProjectsTotals)
{
    OnBothSides(kBid, [this] { ExpectBidAddsUp(); });
}

TEST_F(ShippedTemplates, FiguresHaveTheProjectsOwnDecimals)
{
    OpenExample(kBid);
    TKvDigitManager& digits = m_project->Digits();
    // Totals and fees get two decimals and everything else three, so that a figure printed with
    // the wrong kind's decimals can be told apart.
    for (const Digit kind : kAllDigits)
        digits.SetDigit(kind, kind == Digit::TotalPrice || kind == Digit::RationFees ? 2 : 3);
    digits.SetIsAlone(true);
    // Brings the amounts in line with the new decimals; the sums below have to hold with them too.
    m_workspace->Calculate(*m_project);

    ExpectBidAddsUp();
    const auto dayWork = PrintedRows(Print(u"计日工表"_s), u"编号"_s);
    // Compared as text, since as an amount 32.000 would equal 32.
    EXPECT_EQ(RowOf(dayWork, u"班长"_s).Text(u"单价（元）"_s), u"32.000"_s);
    EXPECT_EQ(dayWork.back().Text(u"合价（元）"_s).remove(u','), u"78750.00"_s);
}

TEST_F(ShippedTemplates, ABudgetAddsUpToTheProjectsTotals)
{
    OnBothSides(kBudget, [this] {
        ExpectCoverShows(Total(FixedBill::BudgetGrandTotal));

        const auto summary = PrintedRows(Print(u"【01】"_s), u"分项编号"_s);
        const auto amountOf = [&](const QString& code) { return RowOf(summary, code).Amount(u"金额（元）"_s); };
        EXPECT_EQ(amountOf(u"公路基本造价"_s), Total(FixedBill::BudgetGrandTotal));
        EXPECT_EQ(summary.back().Text(u"各项费用比例（%）"_s), u"100.00"_s);
        EXPECT_EQ(amountOf(u"10202"_s), amountOf(u"1020201"_s) + amountOf(u"1020202"_s));
        // Two quantities share this cell, so it is read as text and not as an amount.
        EXPECT_EQ(RowOf(summary, u"1040101"_s).Text(u"数量"_s), u"168/9"_s);
        // The printed figure is rounded and the quotient is not, hence the tolerance.
        EXPECT_NEAR(summary.back().Amount(u"技术经济指标"_s).ToDouble(),
                    Total(FixedBill::BudgetGrandTotal).ToDouble() / 4.2, 0.01);

        const auto costs = PrintedRows(Print(u"【03】"_s), u"分项编号"_s);
        // Codes grow with depth, as in 10202 above 1020201. Only those of three characters are
        // added, because the deeper rows are already contained in them.
        const auto isChapter = [](const PrintedRow& row) { return row.Text(u"分项编号"_s).size() == 3; };
        const QStringList direct = u"人工费 材料费 机械使用费"_s.split(u' ');
        // These headings carry （元） in the table and the direct costs do not, so the two groups are
        // added separately below.
        const QStringList levied = u"设备购置费 措施费 企业管理费 规费 利润 税金 其他"_s.split(u' ');
        EXPECT_EQ(ClosingSum(costs, u"合计"_s, isChapter), Total(FixedBill::BuildingWorks));
        for (const QString& fee : direct)
            EXPECT_GT(ClosingSum(costs, fee, isChapter), 0_yuan);
        for (const PrintedRow& row : costs)
            EXPECT_EQ(SumAcross(row, direct) + SumAcross(row, levied, u"（元）"_s), row.Amount(u"合计"_s));

        // (8×6800 + 2×23500) × 1.032, each row rounded
        const auto equipment = PrintedRows(Print(u"【05】"_s), u"代号"_s);
        // 54400 × 1.032 = 56140.8 is rounded to 56141, and 47000 × 1.032 = 48504 stays: together
        // 104645.
        EXPECT_EQ(ClosingSum(equipment, u"设备购置费（元）"_s, [](const PrintedRow&) { return true; }), 104645_yuan);
        EXPECT_EQ(equipment.back().Amount(u"设备费（元）"_s), amountOf(u"10601"_s));

        // The last column of a bill's last page has its totals.
        Currency fees;
        Currency bills;
        for (const PrintedRow& row : PrintedRows(Print(u"【08-2】"_s), u"代号"_s)) {
            const TOutputCellRecord& last =
                *std::ranges::max_element(row.cells, {}, [](const TOutputCellRecord& cell) { return cell.Rect.Right; });
            // A row counts if its page has a cell 合计, it has neither code nor unit price, and its
            // last cell reaches the table's right edge. Without that last condition, a row with
            // nothing in the final column would give a figure from some other column.
            const bool closes = std::ranges::count(row.page->Cells, u"合计"_s, &TOutputCellRecord::Text) > 0;
            if (closes && row.Text(u"代号"_s).isEmpty() && row.Text(u"单价(元)"_s).isEmpty() &&
                last.Rect.Right == row.page->Table.Right)
                (row.Says(u"金额合计"_s) ? bills : fees) += PrintedAmount(last.Text);
        }
        Currency rations;
        // Worked out from the rations themselves, on the side being checked, and so independent of
        // what the table adds up.
        for (const TKvRationRecord& ration : m_project->RationData().lmsRations().Records())
            rations += ration.BuildingFee(m_side);
        EXPECT_EQ(bills, rations);
        EXPECT_EQ(fees, rations);
    });
}

TEST_F(ShippedTemplates, PriceTablesShowHowThePricesComeAbout)
{
    OpenExample(kBudget);
    // Allows for terms that were rounded one by one before they were added.
    const auto near = [](Currency a, Currency b) { return std::abs((a - b).ToDouble()) < 0.0025; };
    // Adds up all columns that share a heading, where Text would give only the first. The heading
    // is compared as it stands in the cell, so a line break has to be written as a bar, as in
    // 金额|（元）.
    const auto sumOf = [](const PrintedRow& row, const QString& heading) {
        Currency sum;
        for (const TOutputCellRecord& head : row.page->Cells) {
            for (const TOutputCellRecord& cell : row.cells)
                sum +=
                    head.Text == heading && head.Rect.Right == cell.Rect.Right ? PrintedAmount(cell.Text) : Currency{};
        }
        return sum;
    };

    const auto materials = PrintedRows(Print(u"【09】"_s), u"代号"_s);
    // 0.6×350 + 0.4×338
    EXPECT_EQ(RowOf(materials, u"5509001"_s).Amount(u"原价（元）"_s), 345.2_yuan);
    for (const PrintedRow& row : materials) {
        EXPECT_PRED2(near, SumAcross(row, {u"原价（元）"_s, u"单位运费（元）"_s}) + sumOf(row, u"金额|（元）"_s),
                     row.Amount(u"预算单价（元）"_s));
    }
    for (const PrintedRow& row : PrintedRows(Print(u"【11】"_s), u"代号"_s)) {
        EXPECT_EQ(SumAcross(row, {u"调整值"_s, u"合计"_s}), row.Amount(u"台班单价（元）"_s));
        EXPECT_PRED2(near, sumOf(row, u"金额"_s) + SumAcross(row, {u"其他燃料动力"_s, u"车船税"_s}),
                     row.Amount(u"合计"_s));
    }

    const auto labour = [this](const QString& report, const QString& column) {
        return RowOf(PrintedRows(Print(report), u"代号"_s), kLabourCode).Amount(column);
    };
    EXPECT_EQ(labour(u"【07】"_s, u"单价（元）"_s), 126.5_yuan);
    EXPECT_EQ(labour(u"【02】"_s, u"总数量"_s), m_project->ProjectGLJ().FindByCode(kLabourCode)->Amount());
    // Nine tenths of 126.5 are 113.85. The version has to change along with the side, or the
    // tender report would not be found.
    TurnToTender();
    m_version = kBillsBudget;
    EXPECT_EQ(labour(u"【07】"_s, u"单价（元）"_s), 113.85_yuan);
}

TEST_F(ShippedTemplates, AChapterPricedAsAWholeShowsInTheNextBillList)
{
    OpenExample(kBid);
    const auto list = [this] { return PrintedRows(Print(u"清单计价表"_s), u"子目号"_s); };
    // Taken before the chapter is priced; the lambda prints afresh at each call, so the second one
    // sees the change.
    const size_t before = list().size();

    // The chapter of tunnels was empty, and is now priced as a whole.
    TKvBillsRecord& tunnels = m_project->BillsTree().FindItem(55)->Record();
    tunnels.SetQuantity(1);
    // The total is entered here instead of being worked out from a unit price.
    tunnels.SetPricing(BillPricing::Amount);
    tunnels.SetTotalPrice(1200_yuan);
    m_workspace->Calculate(*m_project);

    const auto rows = list();
    EXPECT_EQ(rows.size(), before + 2);
    EXPECT_EQ(RowOf(rows, tunnels.Name()).Amount(u"合价（元）"_s), 1200_yuan);
}

TEST_F(ShippedTemplates, ATenderSideThatWasNeverWorkedOutHasNoData)
{
    OpenExample(kBid);
    // Only the side is switched, without TurnToTender, so tender templates meet a project whose
    // tender figures were never calculated. They have to give no pages, not pages of zeros.
    m_side = Side::Tender;
    for (const ReportEntry& entry : Offered())
        EXPECT_EQ(ProjectReport(*m_project, entry.FileName()).PageCount(), 0) << entry.Name().toStdString();
}

TEST_F(ShippedTemplates, ANewProjectPrintsOnlyItsCoverSummaryAndRates)
{
    // The index in this list is cast to the project type below, so the order has to follow that of
    // the enum.
    const QStringList versions =
        u"招投标版 预算版 概算版 可行性估算版 建议估算版 清单预算 决算 旧可行性估算 旧建议估算"_s.split(u' ');
    const int road = m_workspace->Catalogue().FindOrCreateBuildProject(u"新路"_s).ID();
    for (int type = 0; type < versions.size(); ++type) {
        m_version = versions[type];
        SCOPED_TRACE(m_version.toStdString());
        m_project = m_workspace->NewProject(
            {.title = m_version, .buildProjectId = road, .type = static_cast<ProjectType>(type)});
        ASSERT_TRUE(m_project);
        m_workspace->Calculate(*m_project);

        QStringList printed;
        for (const ReportEntry& entry : Offered()) {
            if (ProjectReport(*m_project, entry.FileName()).PageCount() > 0)
                printed.append(entry.Name());
        }
        // The types that are only met in old files start without bills.
        EXPECT_EQ(printed.size(), m_project->BillsTree().Count() > 0 ? 3 : 1) << printed.join(u' ').toStdString();
    }
}

// Uses a fixture that builds its project by hand, so the template is named by its file and not
// looked up through Offered.
TEST_F(RationProject, ABillsBudgetPrintsItsListItemsUnderTheirChapter)
{
    NewProject(ProjectType::BillsBudget, u"清单预算"_s);
    PrepareProject();
    const int chapter = AddBill({.code = u"199"_s, .name = u"试验路段"_s}).ID();
    TKvBillsItem& item = AddBill({.name = u"挖土方"_s, .units = u"m3"_s, .parentId = chapter});
    Type(item, u"B_Code", u"203-1"_s);
    Type(item, u"Quantity", u"1000"_s);
    Type(ApplyRation(), u"Quantity", u"1000"_s);
    Calculate();

    const auto rows = [this](const QString& name) {
        return PrintedRows(ProjectReport(Project(), ReportsFolder() + name + u"(清单预算).zrt"_s).Pages(),
                           u"分项编号"_s);
    };
    const auto summary = rows(u"【01】总预算表"_s);
    // The item is found by its number in the bill list, 203-1, as it was given no code of its own.
    const auto listed = std::ranges::find_if(summary, [](const PrintedRow& row) { return row.Says(u"203-1"_s); });
    ASSERT_NE(listed, summary.end());
    // Amount reads any figure as a currency, so the quantity of 1000 is compared as 1000 yuan.
    EXPECT_EQ(listed->Amount(u"数量"_s), 1000_yuan);
    EXPECT_EQ(listed->Amount(u"技术经济指标"_s), 236.69_yuan);
    EXPECT_EQ(listed->Amount(u"金额（元）"_s), item.Record().TotalPrice());
    EXPECT_EQ(summary.back().Amount(u"金额（元）"_s), Bill(FixedBill::BudgetGrandTotal).Record().TotalPrice());

    // Copied, because the rows vanish at the end of this statement. The copy shares ownership of
    // its page and can still find the headings.
    const PrintedRow costs = rows(u"【03】建筑安装工程费计算表"_s).back();
    EXPECT_EQ(costs.Amount(u"人工费"_s), 24000_yuan);
    EXPECT_EQ(costs.Amount(u"合计"_s), Bill(FixedBill::BuildingWorks).Record().TotalPrice());
}

} // namespace
} // namespace kovalt
