/*
 * Follows a report from its calculated data to its output pages: when pages are laid out, what
 * they keep of the engine's state, and in what order the host's hooks act on them. The engine
 * plans pages first; CreateOutputPages then gives an output that lays out its pages on demand,
 * while BuildAllPages and TakeAllPages give page data directly. Outputs are held by name in the
 * engine, so several tests change the model afterwards to see what an existing output still shows.
 */
#include "reporting/layout/sample_report.h"

namespace kovalt {

namespace {

using ReportEngine = SampleReport;

// The text must be on the page, as the search result is used unchecked. The reference points into
// the page, so the page has to live as long as it is used.
const TOutputCellRecord& CellWith(const TPageItem& page, QStringView text)
{
    return *std::ranges::find(page.Cells, text, &TOutputCellRecord::Text);
}

TEST_F(ReportEngine, OutputOutlivesItsTemplateAndData)
{
    // The output is taken before the title, the data and the name change, and must go on showing
    // the old ones: the total of 325 is that of the first 25 rows.
    Prepare({.sections = AreaXml(ActiveAreaKind::LastPage, 20, u"附注"_s)}, CountingRows(25));
    const auto first = engine.CreateOutputPages(1, 3);
    engine.Model().Titles.front().Content = u"改过"_s;
    Prepare({}, CountingRows(2));
    engine.Model().Name = u"另一张"_s;
    engine.CreateOutputPages(1, 1);

    engine.SelectOutputPages(u"示例表"_s);
    // An unknown name leaves the selection as it was.
    engine.SelectOutputPages(u"没有"_s);
    ASSERT_EQ(engine.CurrentOutput(), first);
    EXPECT_EQ(After(*first->Page(3), u"总计"), u"325");
    EXPECT_EQ(Texts(*first->Page(1)).front(), u"示例工程量清单");
    EXPECT_EQ(first->Page(4), nullptr);
    // A range is cut to the pages there are and counts them from 1 again, but its first page still
    // prints its old number, 2.
    EXPECT_EQ(After(*first->Range(2, 9).Page(1), u"第"), u" 2 页");

    // Without a further argument an output takes the place of the earlier one with the same name,
    // so there are still two. Keep adds a third.
    engine.CreateOutputPages(1, 1);
    EXPECT_EQ(engine.Outputs().size(), 2u);
    engine.CreateOutputPages(1, 1, TPrintCom::EarlierOutput::Keep);
    EXPECT_EQ(engine.Outputs().size(), 3u);
    engine.ClearOutputPages();
    EXPECT_FALSE(engine.HasOutputPages(u"示例表"_s));
}

// Pages that take the values laid out the same as pages of a clone, and the engine holds no second copy beside them.
TEST_F(ReportEngine, PagesThatTakeTheValuesLeaveTheEngineWithoutThem)
{
    Prepare({}, CountingRows(25));
    // The clone has to be made first, since taking the pages empties the fields it copies.
    const TPrintComOutputData cloned = engine.BuildAllPages();
    const TPrintComOutputData taken = engine.TakeAllPages();
    ASSERT_EQ(taken.PageCount(), 3);
    for (int page = 1; page <= taken.PageCount(); ++page)
        EXPECT_EQ(Texts(*taken.Page(page)), Texts(*cloned.Page(page))) << page;
    EXPECT_EQ(After(*taken.Page(3), u"总计"), u"325");
    for (const TFieldRec& field : engine.Model().Fields) {
        EXPECT_EQ(field.Count(), 0) << field.Name.toStdString();
        // A capacity of 0 shows that the memory is given back, not just that the values are
        // cleared.
        EXPECT_EQ(field.Values.capacity(), 0u) << field.Name.toStdString();
    }
    // The page plan stays behind, so the count is still known.
    EXPECT_EQ(engine.GetPageCount(), 3);
}

// A host may let its data go once the report is calculated, and only then have the pages planned: whether there are
// any, which decides on a blank form, is known before.
TEST_F(ReportEngine, TellsWhetherACalculatedReportHasRowsBeforeItsPagesArePlanned)
{
    const QString group = ItemXml(u"分组汇总对象", u"[判断指标ID^4][汇总指标ID^6][分组内容^小计][左右位置^50|100]"_s);
    const struct
    {
        const char* name;
        SampleTemplate sample;
        std::vector<SampleRow> rows;
        QStringList masters;
        bool hasRows;
    } cases[] = {
        {"plain", {}, CountingRows(3), {}, true},
        {"plain without rows", {}, {}, {}, false},
        {"grouped", {.flowExtra = group}, CountingRows(3), {}, true},
        {"grouped without rows", {.flowExtra = group}, {}, {}, false},
        {"masters", {.masters = true}, CountingRows(3, 1), {u"一标"_s, u"二标"_s}, true},
        {"a master without details, which has a blank row", {.masters = true}, {}, {u"一标"_s}, true},
        {"cross-tab", {.cross = u" "_s}, CountingRows(3), {}, true},
        {"cross-tab without rows", {.cross = u" "_s}, {}, {}, false},
    };
    for (const auto& c : cases) {
        Load(c.sample, c.rows, c.masters);
        engine.CalculateData();
        EXPECT_EQ(engine.GetPageCount(), 0) << c.name;
        EXPECT_EQ(engine.HasRows(), c.hasRows) << c.name;
        engine.PlanPages();
        // HasRows must foretell what planning finds, so each case expects the same answer before
        // and after PlanPages.
        EXPECT_EQ(engine.GetPageCount() > 0, c.hasRows) << c.name;
    }
}

TEST_F(ReportEngine, LaysOutOnlyThePagesAskedFor)
{
    std::vector<int> pages;
    engine.LayoutHooks().OnProgress = [&](const QString&, int, int page) { pages.push_back(page); };
    Prepare({}, CountingRows(100));
    const auto output = engine.CreateOutputPages(1, 10);
    // Creating the output lays out nothing. Page 7 is asked for twice but reported once, because
    // the output keeps what it has laid out.
    for (const int page : {7, 2, 7})
        output->Page(page);
    EXPECT_EQ(pages, (std::vector{7, 2}));
}

TEST_F(ReportEngine, CellHookSeesEveryCellOnceAndInOrder)
{
    int count = 0;
    engine.LayoutHooks().OnFlowDataPrintEvent = [&](QString& text, TFontRec&, int field, const ReportRect&) {
        // The number depends on the order of the calls, so a page laid out twice or out of turn
        // would show in the texts.
        if (field == SampleTemplate::Name)
            text = u"行%1"_s.arg(++count);
    };
    engine.LayoutHooks().OnReplaceString = [](QString& text) { text.replace(u'行', u'列'); };
    Prepare({}, CountingRows(25));
    const auto output = engine.CreateOutputPages(1, 3);
    // Page 3 is read first and yet starts at 21, so the hook has already been through the 20 rows
    // before it. The count of 25 also shows that blank rows do not reach it. The replaced
    // character shows that OnReplaceString works on the text this hook leaves.
    EXPECT_EQ(After(*output->Page(3), u"列"), u"21");
    EXPECT_EQ(After(*output->Page(1), u"列"), u"1");
    EXPECT_EQ(count, 25);
}

TEST_F(ReportEngine, FrameGoesAroundTheTableAfterTheMergeHook)
{
    engine.LayoutHooks().OnMergeCellsEvent = [](TPageItem& page, const QString&) {
        // Stretches the cell to the right edge of the table, which makes it an outer cell. The
        // frame can only find that out if it is drawn after this hook.
        std::ranges::find(page.Cells, u"项目1"_s, &TOutputCellRecord::Text)->Rect.Right = 750;
    };
    Prepare({}, CountingRows(2));
    const auto output = engine.CreateOutputPages(1, 1, TPrintCom::EarlierOutput::Replace, ItemBorder{.Top = {0.5}});
    // The sides are left, right, top and bottom. The cell is at the top left corner, so the frame
    // sets its left and top and leaves the inner lines at 1.
    EXPECT_EQ(CellWith(*output->Page(1), u"类别").Border, (ItemBorder{{0}, {1}, {0.5}, {1}}));

    // Page 1 has been read by now, so the new lines must also reach a page that is already laid
    // out. The copy is taken after the change for that reason.
    output->SetFrameLines({.Horizontal = true, .Vertical = true, .Width = 2});
    const TPageItem page = *output->Page(1);
    EXPECT_EQ(CellWith(page, u"类别").Border, (ItemBorder{{2}, {1}, {2}, {1}}));
    EXPECT_EQ(CellWith(page, u"项目1").Border, (ItemBorder{{1}, {2}, {1}, {1}}));
    EXPECT_EQ(CellWith(page, u"总计3").Border.Bottom.Width, 2);
    EXPECT_EQ(CellWith(page, u"示例工程量清单").Border, ItemBorder{});
}

TEST_F(ReportEngine, NarrowFontIsChosenByWhatTheCellShows)
{
    engine.LayoutHooks().OnContentDisplay = [](TFontRec& font, ReportDataType type, ReportDrawType, bool isPrinting) {
        // The hook is told the type of what the cell shows, not that of its field: "5%" counts as
        // a number and "12-5" as text, though both are kinds. Printing adds 1, which gives 9
        // below.
        font.Height = (type == ReportDataType::Double ? 8 : 14) + isPrinting;
    };
    Prepare({.kindKeys = u"[窄行输出^T]"_s}, {{0, u"5%"_s}, {0, u"12-5"_s}});
    EXPECT_EQ(CellWith(Page(1), u"5%").Font.Height, 8);
    EXPECT_EQ(CellWith(Page(1), u"12-5").Font.Height, 14);
    EXPECT_EQ(CellWith(*engine.BuildPrintedPages(1, 1).Page(1), u"5%").Font.Height, 9);
}

TEST_F(ReportEngine, ReloadAppliesEditsAndKeepsTheNumberSwitches)
{
    Load({}, {});
    engine.Model().Numbers.ThousandsSeparator = true;
    // The paper is changed in the document and reaches the engine only through Reload, while the
    // number switch is set in the model alone and has to survive it. A3 is 297 mm wide, or 1123
    // pixels at 96 to the inch.
    engine.Document().SetPaperName(u"A3"_s);
    engine.Reload();
    EXPECT_EQ(engine.BuildOutline().Paper().PixelWidth(), 1123);
    EXPECT_TRUE(engine.Model().Numbers.ThousandsSeparator);
}

TEST_F(ReportEngine, BadDataFailsBeforeAnyPageIsDrawn)
{
    Load({}, CountingRows(30));
    auto& amounts = engine.Model().FindFieldByID(SampleTemplate::Amount)->Values;
    // The bad amount is in row 30, at the end of page 3. Preparing lets it through, but creating
    // the output fails at once, before any page is asked for.
    amounts.back() = u"若干"_s;
    engine.PrepareData();
    EXPECT_THROW(engine.CreateOutputPages(1, 3), Error);

    // Now the amounts are one short of the other fields' 30 values, and preparing itself refuses
    // them.
    amounts.pop_back();
    EXPECT_THROW(engine.PrepareData(), Error);
}

TEST_F(ReportEngine, ReportWithoutDataHasOnlyItsOutline)
{
    Prepare({}, {});
    EXPECT_EQ(engine.CreateOutputPages(1, engine.GetPageCount())->PageCount(), 0);
    // The outline needs no rows: it has a page of its own, with its lines in grey.
    EXPECT_EQ(CellWith(*engine.BuildOutline().Page(1), u"类别").Border.Left.Color, 0xC0C0C0);
}

TEST_F(ReportEngine, PictureKeepsItsProportionsAndABadOneIsReportedOnce)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(HomePath(u"logo.png"_s)));
    QString pictures;
    for (const QString& path : {HomePath(u"logo.png"_s), WriteHomeFile(u"bad.png"_s, "no picture")})
        pictures += ItemXml(u"图形对象", u"[所属区域^表题|T|0,20,0,100][类型^0][图形^%1]"_s.arg(path));
    // The 15 rows make two pages, and both pictures are on each of them.
    Prepare({.sections = u"<图形信息>"_s + pictures + u"</图形信息>"_s}, CountingRows(15));

    // Set up before the pages are built, which is when the bad file is read. Two pages use that
    // file, but one warning is expected.
    ExpectWarning(u"请检测文件是否正确!"_s);
    const TPrintComOutputData output = engine.BuildAllPages();
    // The box is 20% of the 700 wide table, so 140 by 40. The picture of 40 by 20 grows to 80 by
    // 40, which the height limits, and is centred between 50 and 190.
    EXPECT_EQ(output.Page(1)->Graphics.at(0).Rect, (ReportRect{80, 50, 160, 90}));
    // The bad picture keeps its place in the list with an empty image, so the indexes of the
    // others do not shift.
    EXPECT_TRUE(std::get<PagePicture>(output.Page(2)->Graphics.at(1).Content).Image.isNull());
}

} // namespace

} // namespace kovalt
