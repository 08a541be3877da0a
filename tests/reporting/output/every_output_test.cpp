/*
 * Writes the same sample reports to PDF, xlsx, xls and a print job, reads each result back and
 * compares it with the pages of the engine. The fixture turns both sides into sorted lists of
 * words, so that only the content counts and not where a format places it. Prepare has to come
 * before these comparisons, since they build pages from the current engine. The PDF tests run the
 * programs pdftotext and pdfinfo, which must be on the search path.
 */
#include "platform/files.h"
#include "reporting/layout/sample_report.h"
#include "reporting/output/excel_output.h"
#include "reporting/output/pdf_output.h"
#include "reporting/output/pdf_text_map.h"
#include "reporting/output/printer_output.h"
#include "reporting/workbook/workbook_reading.h"

#include <QBuffer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace kovalt {

namespace {

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start or does not end in time fails here, but the test goes on with
    // whatever output there is.
    EXPECT_TRUE(process.waitForFinished()) << qPrintable(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& path)
{
    // The dash sends the text to standard output, where RunTool collects it. pdftotext ends each
    // page with a form feed, which the print job test counts.
    return RunTool(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
}

/// Numbers and the texts between them, sorted.
QStringList Words(const QString& text)
{
    // Digits are split from what touches them, so "项目13" gives "项目" and "13". The bar that breaks
    // lines in a cell text is dropped like a space: "金额|（元）" gives "金额" and "（元）".
    QStringList words;
    for (const auto& match : QRegularExpression(uR"(\d+|[^\d\s|]+)"_s).globalMatch(text))
        words.append(match.captured());
    // Sorting makes the order of reading irrelevant but keeps duplicates, so a text shown twice
    // has to come back twice.
    words.sort();
    return words;
}

class EveryOutput : public SampleReport
{
protected:
    // This is the reference for the other outputs. It reads only the cells of the pages, so the
    // texts of a chart are not in it.
    QStringList WordsOnPages() const
    {
        QStringList texts;
        for (int page = 1; page <= engine.GetPageCount(); ++page)
            texts += Texts(Page(page));
        return Words(texts.join(u' '));
    }

    QStringList WordsInPdf() const
    {
        SaveReportToPdf(engine.BuildAllPages(), HomePath(u"report.pdf"_s));
        return Words(PdfText(HomePath(u"report.pdf"_s)));
    }

    void ExpectWorkbooksMatchThePages() const
    {
        const QString xlsx = HomePath(u"report.xlsx"_s);
        const QString xls = HomePath(u"report.xls"_s);
        for (const SheetMode mode : {SheetMode::PerPage, SheetMode::Single}) {
            SaveOutputToXlsx(engine.BuildAllPages(), mode, xlsx);
            EXPECT_EQ(Words(XlsxCellTexts(ReadFile(xlsx)).join(u' ')), WordsOnPages());
            // Stops this helper if the export is refused, as there would be no new file to read in
            // the next line.
            ASSERT_TRUE(ExportPagesToXls(engine, 1, engine.GetPageCount(), mode, xls));
            EXPECT_EQ(Words(XlsCellTexts(ReadFile(xls)).join(u' ')), WordsOnPages());
        }
    }
};

TEST_F(EveryOutput, ShowsTheSameTextsAndFigures)
{
    std::vector<SampleRow> rows = CountingRows(30);
    // Rows 0 to 19 belong to the first master and 20 to 29 to the second. The four kinds take
    // turns, one kind more than the three columns of a cross-tab page.
    for (int row = 0; row < 30; ++row) {
        rows[row].master = row / 20;
        rows[row].kind = QStringList{u"人工"_s, u"水泥"_s, u"车辆"_s, u"石方"_s}[row % 4];
    }
    // A flow without masters at 23 rows a page, a flow with masters, and a cross-tab with masters.
    // The 30 rows need more than one page in the first case too.
    const SampleTemplate samples[] = {
        {.rows = 23}, {.masters = true}, {.masters = true, .cross = uR"(横向统计="T")"_s}};
    for (const SampleTemplate& sample : samples) {
        Prepare(sample, rows, {u"长大桥"_s, u"西门隧道"_s});
        EXPECT_EQ(WordsInPdf(), WordsOnPages());
        ExpectWorkbooksMatchThePages();
    }
}

TEST_F(EveryOutput, ChartPlotsTheRowsOfItsPageAndStaysOutOfWorkbooks)
{
    const QString chart =
        ItemXml(u"图", u"[类型^0][所属区域^报表|T|0,100,110,200][数据字段^6][主标题^造价构成][数据标记^1]"_s);
    // Thirteen rows at ten a page leave the rows 11, 12 and 13 for page 2, and the chart there
    // must plot just these.
    Prepare({.sections = u"<参数图形信息>"_s + chart + u"</参数图形信息>"_s}, CountingRows(13));

    const auto plotted = std::get<TStatisticGraphic>(Page(2).Graphics.at(0).Content);
    EXPECT_EQ(plotted.SeriesNames, QStringList{u"金额"_s});
    EXPECT_EQ(plotted.Values, (std::vector<std::vector<double>>{{11, 12, 13}}));
    const QStringList words = WordsInPdf();
    // The title is counted once for each of the two pages.
    EXPECT_EQ(words.count(u"造价构成"_s), 2);
    EXPECT_EQ(words.count(u"13"_s), 3); // in its name, its amount and over its bar
    // The words of the pages come from cells alone, so equality here also shows that no chart text
    // got into a workbook.
    ExpectWorkbooksMatchThePages();
}

TEST_F(EveryOutput, PdfReadsTheCommonCharacterWhereAPastedRadicalSharesItsGlyph)
{
    const QString radical = QString(QChar(0x2F2F)); // ⼯, as text copied from another PDF has it
    std::vector<SampleRow> rows = CountingRows(2);
    // One name has the radical and the other the common character. Both must come out of the PDF
    // with the common one.
    rows[0].name = u"竣"_s + radical + u"文件"_s;
    rows[1].name = u"土工合成材料"_s;
    Prepare({}, rows);
    const QString path = HomePath(u"report.pdf"_s);
    SaveReportToPdf(engine.BuildAllPages(), path);
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains(u"竣工文件") && text.contains(u"土工合成材料")) << qPrintable(text);
    EXPECT_FALSE(text.contains(radical)) << qPrintable(text);
}

TEST_F(EveryOutput, PdfGlyphNamesAreMendedWhereverTheFileIsCutIntoPieces)
{
    // ⼯ and 工 share a glyph, which Qt names after the radical, the lower of the two.
    PrintedCharacters printed;
    // Only the common character is among the printed ones, which decides the name that the shared
    // glyph gets.
    printed.Add(TPageItem{.Cells = {{u"竣工"_s, {0, 0, 90, 20}}}});
    // The code also stands outside the ranges, before, between and after them, and must stay as it
    // is there. The replacement has the same length, so no byte after it moves.
    const QByteArray pdf = "stream <2F2F> beginbfrange\n<0001> <0001> [<2F2F>]\nendbfrange\n"
                           "<2F2F> beginbfrange\n<0002> <0003> [<0041> <2F2F>]\nendbfrange <2F2F>"_ba;
    const QByteArray named = "stream <2F2F> beginbfrange\n<0001> <0001> [<5DE5>]\nendbfrange\n"
                             "<2F2F> beginbfrange\n<0002> <0003> [<0041> <5DE5>]\nendbfrange <2F2F>"_ba;
    // A piece of 1 byte cuts every word apart, while 4096 takes the whole text of 128 bytes at
    // once. The result may not depend on the size.
    for (const qint64 piece : {1, 5, 13, 14, 40, 4096}) {
        QByteArray bytes = pdf;
        QBuffer file(&bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        NamePrintedCharacters(file, printed, piece);
        EXPECT_EQ(bytes, named) << piece;
    }
}

TEST_F(EveryOutput, PdfJoinsReportsOnTheirOwnPapers)
{
    TReportPdfHelper pdf;
    Prepare({}, CountingRows(25));
    // Of the three pages of 25 rows only the last goes in. The second report has one empty page of
    // 42 by 29.7 cm, which is about 1190 by 842 points.
    pdf.AppendOutputPagesToPdf(engine.BuildAllPages(), 3, 3);
    pdf.AppendReportToPdf({u"横表"_s, {.Width = 42, .Height = 29.7}, 1, 1, [](int) { return TPageItem{}; }});
    pdf.Save(HomePath(u"both.pdf"_s));

    // The option -l 9 makes pdfinfo list the size of each page. Simplifying turns its runs of
    // blanks into single spaces, which the searched texts rely on.
    const QString info = RunTool(u"pdfinfo"_s, {u"-l"_s, u"9"_s, HomePath(u"both.pdf"_s)}).simplified();
    EXPECT_TRUE(info.contains(u"Pages: 2 ") && info.contains(u"1 size: 596 x 842") &&
                info.contains(u"2 size: 1190 x 842") && info.contains(u"Title: 示例表 "))
        << qPrintable(info);
    // The path goes through both.pdf, which is a file and not a folder, so nothing can be created
    // there.
    EXPECT_THROW(pdf.Save(HomePath(u"both.pdf/inside.pdf"_s)), FileError);
}

TEST_F(EveryOutput, PrintJobHasItsPagesAndAFailureIsTold)
{
    Prepare({}, CountingRows(50));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(HomePath(u"job.pdf"_s));
    // Fifty rows fill five pages of ten, so pages 3 to 5 hold the rows 21 to 50, and 20 is the
    // last number that must be missing.
    RunPrintJob(printer, engine.BuildAllPages(), {.Pages = {3, 4, 5}});
    const QString text = PdfText(HomePath(u"job.pdf"_s));
    EXPECT_EQ(text.count(u'\f'), 3);
    EXPECT_TRUE(Words(text).contains(u"21") && Words(text).contains(u"50") && !Words(text).contains(u"20"));

    // The folder does not exist, so the printer cannot write its file and the job must throw.
    printer.setOutputFileName(HomePath(u"missing/job.pdf"_s));
    EXPECT_THROW(RunPrintJob(printer, engine.BuildAllPages(), {.Pages = {1}}), Error);
}

} // namespace

} // namespace kovalt
