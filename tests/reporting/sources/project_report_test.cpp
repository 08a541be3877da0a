#include "reporting/sources/project_report.h"

#include "foundation/files/folders.h"
#include "foundation/messages/progress_display.h"
#include "foundation/settings/config_info.h"
#include "gather/price_diff_gather.h"
#include "gather/report_temp_tables.h"
#include "model/fees/fee_rates.h"
#include "model/ration_fixture.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "reporting/catalogue/report_solutions.h"
#include "reporting/catalogue/template_editor.h"
#include "reporting/catalogue/template_folders.h"
#include "reporting/sources/engine_hooks.h"
#include "reporting/sources/package_reports.h"
#include "reporting/sources/report_amounts.h"
#include "reporting/sources/report_export.h"
#include "reporting/sources/small_templates.h"
#include "reporting/sources/work_table_08.h"
#include "reporting/workbook/workbook_reading.h"
#include "support/escaping_progress.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

class Reports : public BillsProject
{
protected:
    void SetUp() override
    {
        DeleteDirectoryTree(ReportsFolder(), RootFolder::Remove);
        BillsProject::SetUp();
        m_bill = &AddBill({.code = "T1", .name = "挖方", .quantity = "100", .unitPrice = "12.35"});
        m_file = InstallListTemplate("清单");
    }

    QStringList Texts() { return TextsOn(ProjectReport(Project(), m_file).Pages()); }

    ReportExport Export(const ExportOptions& options, std::vector<QStringList>* seen = nullptr)
    {
        return {Project(),
                {{ReportEntry(m_file), "清单/甲", {}}},
                options,
                [seen](TKvProject& project, const ListedReport& report) {
                    const ProjectReport laidOut(project, report.entry.FileName());
                    if (seen)
                        seen->push_back(TextsOn(laidOut.Pages()));
                    return laidOut.Pages();
                }};
    }

    TKvBillsItem* m_bill = nullptr;
    QString m_file;
};

TEST_F(Reports, AnEditShowsInTheNextReportAndNothingIsSaved)
{
    EXPECT_THAT(Texts(), Contains("1235.00"));
    Type(*m_bill, u"Quantity", "200");
    const ReplaceObserver observer(
        [](ReplaceStep, const QString& path, const QString&) { ADD_FAILURE() << path.toStdString(); });
    EXPECT_THAT(Texts(), Contains("2470.00"));
    EXPECT_TRUE(Project().IsModified());
    Undo();
    EXPECT_THAT(Texts(), Contains("1235.00"));
}

TEST_F(Reports, AReportLeavesASavedProjectUnmodified)
{
    Save();
    Texts();
    EXPECT_FALSE(Project().IsModified());
}

TEST_F(Reports, PrintSettingsReachThePageUnlessTheFormatIsFixed)
{
    PrintSettings settings;
    for (const auto key : {u"页眉显示", u"页眉横线", u"页脚显示", u"页脚横线"})
        settings.Write(PrintSettings::kPage, key, "1");
    settings.Write(PrintSettings::kPage, u"页眉_显示内容", "某公司");
    settings.Write(PrintSettings::kPage, u"页脚_起始页码", "5");
    settings.Write(PrintSettings::kPaper, u"幅面", "A3");

    const ProjectReport report(Project(), m_file);
    EXPECT_EQ(report.Pages().Paper().Name, "A3");
    EXPECT_THAT(TextsOn(report.Pages()),
                Contains(testing::ResultOf([](QString text) { return text.remove(u' '); }, "第5页")));
    const auto page = report.Pages().Page(1);
    const auto header = std::ranges::find(page->Cells, u"某公司"_s, &TOutputCellRecord::Text);
    ASSERT_NE(header, page->Cells.end());
    EXPECT_EQ(header->Font.Height, 12);
    EXPECT_EQ(page->Graphics.size(), 2U);

    const ProjectReport fixed(Project(), InstallListTemplate("封面", kPricedBillsSql, "格式固化=是"));
    EXPECT_EQ(fixed.Pages().Paper().Name, "A4");
    EXPECT_FALSE(TextsOn(fixed.Pages()).contains("某公司"));
}

TEST(PrintSettingsRanges, StoredValuesBeyondAPrintablePageReadAsTheNearestBound)
{
    const QStringView paper = PrintSettings::kPaper;
    const QStringView page = PrintSettings::kPage;
    const struct
    {
        QStringView section;
        QStringView key;
        QString stored;
        QString read;
    } cases[] = {
        {paper, u"左边距", "-1000", "0"},
        {paper, u"下边距", "99999", "50"},
        {paper, u"上边距", "25", "25"},
        {page, u"表正文_字体大小", "-5", "4"},
        {page, u"表标题_字体大小", "200", "72"},
        {page, u"页眉/页脚_字体大小", "10.5", "10.5"},
        {page, u"表格线粗", "99999", "10"},
        {page, u"边框线粗", "-3", "0"},
        {page, u"页眉/页脚线_线粗", "0.5", "0.5"},
        {page, u"表正文_行高", "0", "1"},
        {page, u"列标题_行高", "5000", "1000"},
        {page, u"表合计_行高", "8", "8"},
        {page, u"页眉_显示内容", "-1000", "-1000"},
    };
    for (const auto& c : cases) {
        const PrintSettings settings(IniFile::FromText(u"[%1]\n%2=%3\n"_s.arg(c.section, c.key, c.stored)));
        EXPECT_EQ(settings.Ini().ReadString(c.section, c.key), c.read) << c.key.toString().toStdString();
    }
}

TEST_F(Reports, MarginsAndFontsThatLeaveNoRoomStillPrint)
{
    PrintSettings settings;
    settings.Write(PrintSettings::kPaper, u"左边距", "-1000");
    settings.Write(PrintSettings::kPaper, u"右边距", "99999");
    settings.Write(PrintSettings::kPage, u"表正文_字体大小", "-5");

    const ProjectReport report(Project(), m_file);
    EXPECT_EQ(report.Pages().Paper().LeftMargin, 0);
    EXPECT_EQ(report.Pages().Paper().RightMargin, 5);
    const auto cells = report.Pages().Page(1)->Cells;
    const auto amount = std::ranges::find(cells, u"1235.00"_s, &TOutputCellRecord::Text);
    ASSERT_NE(amount, cells.end());
    EXPECT_EQ(amount->Font.Height, 5); // 4 points
}

TEST_F(Reports, LongTextsWrapWhenTheUserAsksForIt)
{
    const auto wraps = [this] {
        const ProjectReport report(Project(), m_file);
        const auto cells = report.Pages().Page(1)->Cells;
        const auto amount = std::ranges::find(cells, u"1235.00"_s, &TOutputCellRecord::Text);
        return amount != cells.end() && amount->Wrap;
    };
    EXPECT_FALSE(wraps());
    PrintSettings().Write(PrintSettings::kPage, u"自动换行打印", "1");
    EXPECT_TRUE(wraps());
}

TEST_F(Reports, WithoutDataThereIsNoPageOrTheBlankForm)
{
    m_file = InstallListTemplate("空(甲)", "SELECT Name, 0 FROM Bills WHERE 0");
    EXPECT_EQ(ProjectReport(Project(), m_file).PageCount(), 0);
    ExpectFileDialog(HomePath("out/a"));
    ExpectHint("报表无数据");
    EXPECT_TRUE(Export({}).ExportProject().isEmpty());

    CopyFileSafely(InstallListTemplate("样", "SELECT '空表', 0"), ReportsFolder() + "EmptyReports/空(空表).zrt");
    EXPECT_THAT(Texts(), Contains("空表"));
}

TEST_F(Reports, TwoSectionsExportIntoTwoFoldersWithTheirOwnFigures)
{
    Save();
    const int first = Project().BaseData().GetManagerRecordID();
    const QString firstFile = Project().BaseData().FileName();
    GetWorkspace().Close(Project());
    NewProject(ProjectType::Bills, "B标");
    AddBill({.code = "T1", .name = "填方", .quantity = "3", .unitPrice = "7"});

    std::vector<QStringList> seen;
    ExpectFileDialog(HomePath("out/x.pdf"));
    const QStringList written =
        Export({.format = ExportFormat::Pdf}, &seen)
            .ExportSections({{first, "K0/K5", firstFile},
                             {Project().BaseData().GetManagerRecordID(), "B标", Project().BaseData().FileName()}});
    EXPECT_THAT(seen, ElementsAre(Contains("1235.00"), Contains("21.00")));
    EXPECT_THAT(written, ElementsAre(HomePath("out/K0／K5/清单／甲.pdf"), HomePath("out/B标/清单／甲.pdf")));
    for (const QString& file : written)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(GetWorkspace().Projects().Count(), 1);
}

TEST_F(Reports, OneFileHoldsAllReportsOfASectionAndBearsItsName)
{
    Save();
    const TProjChapterSum first{Project().BaseData().GetManagerRecordID(), "A标", Project().BaseData().FileName()};
    GetWorkspace().Close(Project());
    NewProject(ProjectType::Bills, "B标");
    AddBill({.code = "T1", .name = "填方", .quantity = "3", .unitPrice = "7"});
    const TProjChapterSum second{Project().BaseData().GetManagerRecordID(), "B标", Project().BaseData().FileName()};
    const std::vector<ListedReport> reports{{ReportEntry(m_file), "清单", {}},
                                            {ReportEntry(InstallListTemplate("附", "SELECT '附表', 5")), "附", {}}};

    ExpectFileDialog(HomePath("out/投标.xlsx"));
    ReportExport(Project(), reports, {.oneFile = true, .autoFolder = true},
                 [](TKvProject& project, const ListedReport& report) {
                     return ProjectReport(project, report.entry.FileName()).Pages();
                 })
        .ExportSections({first, second});
    EXPECT_THAT(XlsxCellTexts(ReadFile(HomePath("out/B标/A标/投标.xlsx"))), testing::IsSupersetOf({"挖方", "附表"}));
    EXPECT_THAT(XlsxCellTexts(ReadFile(HomePath("out/B标/B标/B标.xlsx"))), testing::IsSupersetOf({"填方", "附表"}));
}

TEST_F(Reports, APackageIgnoresThePrintSettingsAndMissingTemplates)
{
    PrintSettings().Write(PrintSettings::kPaper, u"幅面", "A3");
    const auto outputs = BuildTemplateOutputs(Project(), {m_file, HomePath("none.zrt"), m_file});
    ASSERT_EQ(outputs.size(), 2U);
    EXPECT_EQ(outputs[0].Paper().Name, "A4");
    SaveOutputsToPdf(outputs, HomePath("all.pdf"));
    EXPECT_TRUE(ReadFile(HomePath("all.pdf")).contains("/Count 2"));
}

TEST_F(Reports, HooksPriceYuanAtOneAndMergeEqualCells)
{
    const QString prices = "【06】人工及主要材料价格计算表(建议估算).zrt";
    EXPECT_FALSE(MakeLayoutHooks({}, ProjectType::Bills, prices).OnFlowDataPrintEvent);
    const ReportLayoutHooks hooks = MakeLayoutHooks({}, ProjectType::OldFeasibilityEstimate, prices);
    const auto printed = [&](int field, QString text) {
        TFontRec font;
        hooks.OnFlowDataPrintEvent(text, font, field, {});
        return text;
    };
    printed(2, "元");
    EXPECT_EQ(printed(4, "7"), "1.00");
    EXPECT_EQ(printed(4, "7"), "7");

    TPageItem page;
    page.Cells = {{.Text = "桥梁", .Rect = {10, 0, 20, 5}},
                  {.Text = "", .Rect = {20, 0, 30, 5}},
                  {.Text = "桥梁", .Rect = {0, 0, 10, 5}}};
    hooks.OnMergeCellsEvent(page, "【预辅03表】主要技术标准及工程规模统计表(上半)");
    EXPECT_EQ(page.Cells.size(), 3U);
    hooks.OnMergeCellsEvent(page, "【预辅03表】主要技术标准及工程规模统计表(下半)");
    ASSERT_EQ(page.Cells.size(), 2U);
    EXPECT_EQ(page.Cells[0].Rect.Width(), 20);
}

TEST_F(Reports, AnExportAsksBeforeReplacingAndAFailureIsNoSuccess)
{
    ReplaceFile(HomePath("out/5.1表.xlsx"), "old");
    ExpectFileDialog(HomePath("out/5.1表"));
    ExpectQuestion("存在同名文件", Answer::No);
    EXPECT_THROW(Export({}).ExportProject(), Abort);
    EXPECT_EQ(ReadFile(HomePath("out/5.1表.xlsx")), "old");

    ExpectFileDialog(HomePath("out/5.1表.xlsx/a.xlsx"));
    EXPECT_THROW(Export({}).ExportSections(
                     {{Project().BaseData().GetManagerRecordID(), "A标", Project().BaseData().FileName()}}),
                 FileError);
}

TEST_F(Reports, TheExportDialogStartsInTheOutputFolderEvenBeforeItExists)
{
    const QDir output(GetConfigInfo().GetOutputPath());
    ASSERT_FALSE(output.exists());
    ExpectFileDialog({});
    EXPECT_THROW(Export({.format = ExportFormat::Pdf}).ExportProject(), Abort);
    EXPECT_EQ(QDir(LastFileRequest().folder), output);
    EXPECT_TRUE(output.exists());
}

TEST_F(Reports, ALongOldWorkbookIsSplitIntoFilesOfTwentySheets)
{
    m_file = InstallListTemplate("长", "SELECT 'a', x FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                       "FROM n LIMIT 1500) SELECT x FROM n)");
    ExpectFileDialog(HomePath("out/r.xlsx"));
    EXPECT_THAT(Export({.format = ExportFormat::Xls, .singleSheet = false}).ExportProject(),
                ElementsAre(HomePath("out/r(1).xls"), HomePath("out/r(2).xls")));
}

TEST_F(Reports, TheCatalogueListsWhatFitsTheProject)
{
    InstallListTemplate("【10】表", kPricedBillsSql, "分类=1;分类名称=常用");
    InstallListTemplate("【9】%1表", kPricedBillsSql, "价差期号=3");
    InstallListTemplate("投标", kPricedBillsSql, "调价前=否");
    InstallListTemplate("预算", kPricedBillsSql, "主版本=预算版");
    ReplaceFile(ReportsFolder() + "短.zrt", "abc");
    TKvReportManager catalogue;
    catalogue.Scan(ProjectType::Bills);
    const auto title = [](const char* text) { return testing::Field(&ListedReport::title, text); };
    EXPECT_THAT(catalogue.List(Project(), Side::Budget),
                testing::UnorderedElementsAre(title("清单"), title("【10】表"), title("03季【9】%1表")));
    EXPECT_THAT(catalogue.List(Project(), Side::Tender), ElementsAre(title("投标")));

    ExpectQuestion("已存在报表模板短.zrt", Answer::Ok);
    ExpectError("不是有效的报表模板");
    EXPECT_FALSE(ImportTemplateFiles({ReportsFolder() + "短.zrt"}));
}

TEST_F(Reports, SolutionsKeepTheirReportsAndRefuseUnfitNames)
{
    EXPECT_TRUE(SaveReportSolution({"01 表", "a;b"}, "A"));
    ExpectHint("重复的方案名称");
    EXPECT_FALSE(SaveReportSolution({}, "a"));
    ExpectHint("不能含有");
    EXPECT_FALSE(SaveReportSolution({}, "x]\n[SOLUTIONS"));
    ApplyReportSolution("A");
    EXPECT_TRUE(ListHoldsReport(LoadCheckedReports(), "01 表") && ListHoldsReport(LoadCheckedReports(), "a;b"));
    DeleteReportSolution("A");
    EXPECT_TRUE(ListReportSolutions().isEmpty());
}

TEST_F(Reports, PageSetupEditsATemplateAndIsTakenBackUnlessConfirmed)
{
    const QByteArray before = ReadFile(m_file);
    {
        SetupChanges changes;
        TemplateEditor editor(m_file, changes);
        editor.SetTitle("新标题");
        ExpectHint("1~1000");
        EXPECT_FALSE(editor.SetRowHeight("0.5"));
        EXPECT_TRUE(editor.SetRowHeight("12"));
        EXPECT_EQ(editor.Model().Flow.RowHeightText, "1.2");
        editor.SetColumnWidth(0, 50);
        EXPECT_EQ(editor.Columns()[1]->Column->Position.Right, 80);
        ExpectHint("不符合本表类型");
        EXPECT_FALSE(editor.PlaceElement(BandEnd::Head, {0, 1}, 1));
        EXPECT_TRUE(editor.PlaceElement(BandEnd::Foot, {3, 2}, 21));
        EXPECT_EQ(editor.ElementAt(BandEnd::Foot, {3, 2}), "当前页码");
        EXPECT_EQ(editor.Model().TailBand.Rows, 2);
        EXPECT_THAT(Texts(), Contains("新标题"));
    }
    EXPECT_EQ(ReadFile(m_file), before);
}

TEST_F(RationProject, WorkTablesAndViewsFollowTheRations)
{
    ApplyRation();
    Calculate();
    SqlDatabase& database = Project().GetConnection();
    Project().BaseData().FlushData();
    TReportTempTables tables(Project());
    BuildReportTable08(Project());
    tables.BuildZB03();
    EXPECT_EQ(database.QueryValue(u"SELECT Quantity1 FROM ReportTempNew08 WHERE RationCode = '1-1-1-1'"), 100);
    EXPECT_EQ(database.QueryValue(u"SELECT Name FROM ZB03 WHERE SerialNo = 2"), "路基工程");

    const QString level = u"SELECT NodeLevel FROM ReportTempTabDivideCode WHERE ID = ?"_s;
    tables.BuildDivideCodeFromTree();
    EXPECT_EQ(database.QueryValue(level, {1}), 0);
    tables.BuildDivideCodeFromTable();
    EXPECT_EQ(database.QueryValue(level, {1}), 1);
    database.Execute(u"UPDATE Bills SET ParentID = ? WHERE ID = 1", {Earthwork().ID()});
    EXPECT_NO_THROW(tables.BuildDivideCodeFromTable());

    TReportTempDataSets views(Project());
    const auto cell = [](TlmDataView& view, QStringView field) {
        return view.GetRecord(0)->GetValue(view.FindColumn(field)->Field()->GetIndex()).GetAsVariant();
    };
    EXPECT_EQ(cell(views.BuildProjInfo(), u"ProfitRate"), 7.42);
    EXPECT_EQ(views.BuildBillsDeviceFees().RecordCount(), 0);
    TlmDataView& chapters = views.BuildBillsFees(BillsLevel::Xiang);
    ASSERT_EQ(chapters.RecordCount(), 1);
    EXPECT_EQ(cell(chapters, u"LabourFee"), 24000); // 100 × 2 × 120
}

TEST_F(RationProject, EquipmentIsListedUnderItsBillsAndSummedUpwards)
{
    ApplyRation();
    Rations().AutoCreateEquipment(Earthwork());
    TKvRationRecord& device = *Rations().lmvMachineElectron().GetRecord(0);
    Type(device, u"Quantity", "2");
    Type(device, u"UnitDirectFee", "1000");
    Calculate();

    TReportTempDataSets views(Project());
    TlmDataView& fees = views.BuildBillsDeviceFees();
    const auto cell = [&](int row, QStringView field) {
        return fees.GetRecord(row)->GetValue(fees.FindColumn(field)->Field()->GetIndex()).GetAsVariant();
    };
    const int bills = Earthwork().Level();
    ASSERT_EQ(fees.RecordCount(), bills + 1);
    EXPECT_EQ(cell(bills - 1, u"ID"), Earthwork().ID());
    EXPECT_EQ(cell(bills, u"Quantity"), 2);
    for (int row = 0; row <= bills; ++row) {
        EXPECT_EQ(cell(row, u"DeviceFee"), 2000);
        EXPECT_EQ(cell(row, u"BuildingFee"), 2180); // with 9% tax
    }
}

TEST_F(RationProject, ResourceQuantitiesCatchUpWithEditsEvenAfterASave)
{
    TKvRationRecord& ration = ApplyRation();
    Calculate();
    Save();
    ReportAmounts amounts(Project());
    const QString file = InstallListTemplate("数量", "SELECT Name, Amount FROM ProjectGLJ WHERE Code = 5509001");
    const auto printed = [&] {
        amounts.CatchUp();
        return TextsOn(ProjectReport(Project(), file).Pages());
    };
    EXPECT_THAT(printed(), Contains("303.00")); // 100 units of 10 m3, with 3 cement each and 1% loss
    EXPECT_FALSE(Project().IsModified());
    Type(ration, u"Quantity", "2000");
    EXPECT_THAT(printed(), Contains("606.00"));
    Type(ration, u"Quantity", "3000");
    GetWorkspace().SaveWithoutCalculation(Project());
    EXPECT_THAT(printed(), Contains("909.00"));
}

TEST_F(Reports, ARequestIsAnsweredAndCancellingItsQuestionEndsTheReport)
{
    EXPECT_THAT(TextsOn(ProjectReport(Project(), InstallListTemplate("信息", "150")).Pages()), Contains("A标"));
    EXPECT_THROW(ProjectReport(Project(), InstallListTemplate("费用", "167"),
                               {.selectBillsLevel = [] { return std::optional<BillsLevel>(); }}),
                 Abort);
}

TEST_F(Reports, EscEndsAnEndlessQueryAndTheNextReportStartsClean)
{
    const QString endless = InstallListTemplate(
        "无尽",
        u"SELECT 'n' || i, i FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n)"_s,
        {}, {u"CREATE TEMP TABLE Seen AS SELECT Name FROM Bills"_s});
    {
        EscapingProgress progress;
        const ProgressDisplayScope shown(progress);
        EXPECT_THROW(ProjectReport(Project(), endless), Abort);
        EXPECT_TRUE(progress.offered);
        EXPECT_GT(progress.polls, EscapingProgress::kPollsBeforeEscape);
    }
    EXPECT_FALSE(Project().GetConnection().TableExists(u"Seen"));
    EXPECT_THAT(Texts(), Contains("1235.00"));
}

TEST_F(Reports, TheRowsOfTheSectionsOwnDataAreNoRunawayQuery)
{
    IniFile ini(TKvConfigInfo::GetIniFileName());
    ini.WriteString(u"Options", u"ReportQueryMaxMemoryMB", u"1"_s);
    ini.Save();
    GetConfigInfo().LoadFromFile(ini.Path());
    // Four megabytes of remarks in the section, which held as texts of a report take some eight.
    Project().GetConnection().ExecuteScript(
        u"CREATE TABLE Remarks (Text); WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N LIMIT 4000) "
        "INSERT INTO Remarks SELECT hex(randomblob(500)) FROM N"_s);
    const QString remarks = InstallListTemplate("备注", u"SELECT Text, 1 FROM Remarks ORDER BY rowid"_s);
    EXPECT_GT(ProjectReport(Project(), remarks).PageCount(), 0);

    // What a query makes beyond them is bounded by the setting.
    const QString endless = InstallListTemplate(
        "无尽", u"SELECT hex(randomblob(500)), 1 FROM (WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N) "
                "SELECT I FROM N)"_s);
    EXPECT_THAT([&] { ProjectReport(Project(), endless); },
                ThrowsMessage<ReportQueryLimitError>(HasSubstr("的查询占用内存超过")));
}

TEST_F(Reports, WhatATemplateMadeIsGoneWhenItsReportIsDone)
{
    const QString file = InstallListTemplate("自建", u"SELECT Name, 1 FROM Named"_s, {},
                                             {u"CREATE TEMP TABLE Seen AS SELECT Name FROM Bills WHERE Code = 'T1'"_s,
                                              u"CREATE TEMP VIEW Named AS SELECT Name FROM Seen"_s,
                                              u"CREATE INDEX temp.SeenByName ON Seen (Name)"_s});
    EXPECT_THAT(TextsOn(ProjectReport(Project(), file).Pages()), Contains("挖方"));
    SqlDatabase& connection = Project().GetConnection();
    for (const char* name : {"Seen", "Named", "SeenByName"}) {
        EXPECT_EQ(connection.QueryValue(u"SELECT count(*) FROM sqlite_temp_master WHERE name = ?", {name}).ToInt(), 0)
            << name;
    }
    // Nor does a second look find them there.
    EXPECT_THAT(TextsOn(ProjectReport(Project(), file).Pages()), Contains("挖方"));
}

TEST_F(Reports, ATemplateCannotStandInForTheSectionsTablesAndLaterEditsAreSaved)
{
    QStringList columns;
    for (const SqlDatabase::Column& column : Project().GetConnection().Columns(u"Bills"))
        columns << QuoteIdentifier(column.name);
    const QString copy =
        u"INSERT INTO temp.Bills (rowid, %1) SELECT rowid, %1 FROM main.Bills"_s.arg(columns.join(u", "));
    const QString empty = u"CREATE TEMP TABLE Bills AS SELECT * FROM main.Bills WHERE 0"_s;
    const QString fakeName = u"CREATE TEMP VIEW ProjProperty AS SELECT 'BuildProjectName' AS Name, "
                             "'伪造的建设项目' AS ItemValue, 1 AS ID"_s;
    const QString nameSql = u"SELECT ItemValue, 0 FROM ProjProperty WHERE Name = 'BuildProjectName'"_s;
    const struct
    {
        QStringList statements;
        const char* quantity;
    } cases[] = {{{empty, copy}, "7"}, {{empty}, "8"}, {{fakeName}, "9"}};
    const int bill = m_bill->Record().ID();
    for (const auto& c : cases) {
        EXPECT_THAT([&] { ProjectReport(Project(), InstallListTemplate("替身", kPricedBillsSql, {}, c.statements)); },
                    ThrowsMessage<Error>(HasSubstr("不可与数据库中的表或视图同名")))
            << c.quantity;
        Type(Bill(bill), u"Quantity", QString::fromLatin1(c.quantity));
        EXPECT_THAT(TextsOn(ProjectReport(Project(), InstallListTemplate("名称", nameSql)).Pages()),
                    Not(Contains("伪造的建设项目")));
        Save();
        Reopen();
        EXPECT_EQ(Project().GetConnection().QueryValue(u"SELECT Quantity FROM Bills WHERE Code = 'T1'").ToString(),
                  QString::fromLatin1(c.quantity));
    }
}

TEST_F(RationProject, PriceDifferencesLieOnOneAxisOfPeriods)
{
    ApplyRation();
    Project().Property().SetPeriodBeginNum(13);
    Earthwork().Record().Set(TKvBillsRecord::PeriodQtyColumn(2), 250.0);
    TPriceDiffGatherModel gather(Project(), {{0, "A标", Project().BaseData().FileName()}});
    SqlDatabase& database = gather.Connection();
    EXPECT_EQ(database.QueryValue(u"SELECT PeriodID FROM Bills_Trans WHERE PeriodQty = 250"), 14);
    // A quarter of the bill, which takes 100 × 3 cement.
    EXPECT_EQ(database.QueryValue(u"SELECT PeriodQuantity14 FROM TempGLJ WHERE Code = ?", {kCement}), 75);
    EXPECT_GT(database.QueryValue(u"SELECT SumQuantity FROM TempGLJ WHERE Code = ?", {kDiesel}).ToDouble(), 0);
}

TEST_F(RationProject, PriceDifferencesOfTwoSectionsMeetInOneBill)
{
    Earthwork().Record().Set(TKvBillsRecord::PeriodQtyColumn(1), 100.0);
    const QString first = Project().BaseData().FileName();
    NewProject(ProjectType::Bills, "B标");
    Project().Property().SetPeriodBeginNum(13);
    AddBill({.code = "203-1", .name = "路基土方", .units = "m3", .quantity = "50"})
        .Record()
        .Set(TKvBillsRecord::PeriodQtyColumn(1), 20.0);
    TPriceDiffGatherModel gather(Project(), {{0, "A标", first}, {0, "B标", Project().BaseData().FileName()}});
    EXPECT_EQ(gather.Connection().QueryValue(u"SELECT SumQty FROM Bills WHERE PeriodQty1 = 100 AND PeriodQty13 = 20"),
              120);
}

} // namespace
} // namespace kovalt
