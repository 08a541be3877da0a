/*
 * Exercises the window that gathers the sections of a construction project into one table,
 * together with the pickers that choose projects and sections for it. A test runs a menu command,
 * selects 示例公路 in the frame, queues the answer to the selection dialog and the expected warning,
 * and then calls RunGather; GatherExample bundles these steps after the command. Results are read
 * from the table as displayed text or from the module behind it. The example has two bills
 * sections and one budget section, and much of the testing turns on which of these families a
 * command gathers and which it leaves out.
 */
#include "views/gather/gathering_window.h"

#include "controls/grid/painting/cell_text.h"
#include "foundation/settings/config_info.h"
#include "gather/gather_options.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "platform/number_format.h"
#include "projects/catalogue/manage_projects.h"
#include "shell/app_fixture.h"
#include "views/gather/build_project_frame.h"
#include "views/gather/project_file_picker.h"
#include "views/gather/three_stage_picker.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>

#include <gmock/gmock.h>

#include <map>

namespace kovalt {
namespace {

// Keeps no pointer to the window: the helpers look it up at each use, so they still work after a
// test has closed one window and opened another.
class GatheringWindow : public AppFixture
{
protected:
    // Returns the first visible gathering window and skips hidden ones. It throws when there is
    // none, so callers can use the reference without a check.
    TKvProjectGatherForm& Window() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TKvProjectGatherForm*>(widget); form && form->isVisible())
                return *form;
        }
        throw std::logic_error("no gathering window");
    }

    /// Only the bills gather keeps to one family: it leaves out the budget, with a warning.
    void GatherExample(bool oneFamily = true)
    {
        BuildProjectFrame& frame = Window().Frame();
        const int row = FindRow(frame, u"Name", u"示例公路"_s);
        ASSERT_GE(row, 0);
        frame.SetCurrentRow(CellOf(frame, row, u"Name").y());
        // Queued before RunGather, which shows the selection dialog; the sections are accepted as
        // the dialog offers them.
        OnDialog([this](QDialog& dialog) {
            SnapshotOf(dialog, u"gather_selection"_s);
            dialog.accept();
        });
        // The expectation has to stand before the gather that raises the warning. Gathers that
        // take both families pass false, and then no warning is expected.
        if (oneFamily)
            ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n示例预算分段"_s);
        Window().RunGather();
        Settle();
    }

    static void SnapshotOf(QWidget& widget, const QString& name)
    {
        if (const QString folder = qEnvironmentVariable("KOVALT_SNAPSHOTS"); !folder.isEmpty())
            widget.grab().save(folder + u'/' + name + u".png"_s);
    }

    /// For looking at it: a picture of the window as a user sees it.
    void Snapshot(const QString& name) const
    {
        // The window is resized only when a picture is wanted, so in an ordinary run the tests see
        // it at the size it opened with.
        if (const QString folder = qEnvironmentVariable("KOVALT_SNAPSHOTS"); !folder.isEmpty()) {
            Window().resize(1286, 688); // as on a screen of 1366 × 768
            Settle();
            Window().grab().save(folder + u'/' + name + u".png"_s);
        }
    }
};

TEST_F(GatheringWindow, TheExampleGathersItsBillsSectionsIntoOneTotal)
{
    Run(u"actnGatherProjects");
    EXPECT_EQ(Window().windowTitle(), "建设项目汇总");
    GatherExample();
    Snapshot(u"gather_whole"_s);

    // Works out the total independently of the gather: each gathered section is opened and the
    // total price of its GrandTotal bill is added up. The 投标报价 row of the table must show the same
    // sum.
    Currency expected;
    for (const TProjChapterSum& section : Window().Module().Sections()) {
        TKvProject& project = OpenProject(section.fileName);
        expected += project.BillsTree().FindItem(FixedBill::GrandTotal)->Record().TotalPrice();
    }
    TWQGrid& table = Window().Table();
    const int grand = FindRow(table, u"Name", u"投标报价"_s);
    ASSERT_GE(grand, 0);
    // The cell is displayed text with thousands separators, which are taken out before it is
    // turned into a number.
    EXPECT_EQ(StrToFloat(CellText(table, grand, u"Gather").remove(u',')), static_cast<Extended>(expected.ToDouble()));
}

// The example's bills sections have no tender figures yet, which the window says below the table; 暂列金额 is a sum
// of money with neither a quantity nor an indicator. 刷新 gathers again without naming the budget left out a second
// time.
TEST_F(GatheringWindow, TheSummaryOfTheExampleSaysWhatItsFiguresLack)
{
    Run(u"actnGatherProjects");
    GatherExample();
    const QLabel& notice = Child<QLabel>(Window(), u"lblTenderNotice"_s);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_THAT(notice.text().toStdString(),
                testing::EndsWith("尚未进行调价计算，其调价后金额为0：示例清单标段、示例清单二标段"));
    const TWQGrid& table = Window().Table();
    const int provisional = FindRow(table, u"Name", u"暂列金额（不含计日工总额）"_s);
    ASSERT_GE(provisional, 0);
    // An empty text is expected, not a zero: the row has an amount of money but nothing to show as
    // quantity or indicator.
    EXPECT_EQ(CellText(table, provisional, u"Amount"), QString());
    EXPECT_EQ(CellText(table, provisional, u"EcoLine"), QString());
    EXPECT_NE(CellText(table, provisional, u"Gather"), QString());

    // 刷新 brings up the selection dialog again, so another answer is queued. No warning is
    // announced this time, and VerifyPrompts comes after the gather to confirm that the prompts
    // were as expected.
    OnDialog([](QDialog& dialog) { dialog.accept(); });
    ClickButton(Window(), u"刷新"_s);
    Settle();
    VerifyPrompts();
    EXPECT_EQ(Window().Module().SectionCount(), 2);
    Snapshot(u"gather_notice"_s);
}

// A budget has no tender figures to lack.
TEST_F(GatheringWindow, TheBudgetSummaryHasNoTenderNotice)
{
    Run(u"actnGatherBudgetSummary");
    BuildProjectFrame& frame = Window().Frame();
    frame.SetCurrentRow(CellOf(frame, FindRow(frame, u"Name", u"示例公路"_s), u"Name").y());
    OnDialog([](QDialog& dialog) { dialog.accept(); });
    // Part of the message is enough here, since the names of the sections left out are not what
    // this test is about.
    ExpectWarning(u"以下项目未参与汇总"_s);
    Window().RunGather();
    Settle();
    EXPECT_FALSE(Child<QLabel>(Window(), u"lblTenderNotice"_s).isVisible());
}

TEST_F(GatheringWindow, TheUnitPriceSheetIsTitledByItsOwnName)
{
    Run(u"actnGatherListUnitPrices");
    EXPECT_EQ(Window().windowTitle(), "总工程量清单单价汇总");
    // Collects the text of the labels in the window, because the name of the sheet has to appear
    // there too, with 表 at its end, and that of another gather must not.
    QStringList labels;
    for (const QLabel* label : Window().findChildren<QLabel*>())
        labels << label->text();
    EXPECT_THAT(labels, testing::Contains(u"总工程量清单单价汇总表"_s));
    EXPECT_THAT(labels, testing::Not(testing::Contains(u"预算项目汇总"_s)));
    GatherExample();
    Snapshot(u"gather_unit_prices"_s);
    EXPECT_GE(FindRow(Window().Table(), u"B_Code", u"203-1"_s), 0);
}

// The unit-price sheet lists item numbers: one over others heads its group and has neither a quantity nor a total of
// its own, so it shows neither, while the items under it show theirs.
TEST_F(GatheringWindow, TheUnitPriceSheetShowsNoFiguresOnItsGroupHeads)
{
    Run(u"actnGatherListUnitPrices");
    GatherExample();
    const TWQGrid& table = Window().Table();
    for (const QString& head : {u"101"_s, u"101-1"_s, u"202-1"_s}) {
        // Adds the item number to any failure message in this pass, as the checks below are the
        // same for each of them.
        SCOPED_TRACE(head.toStdString());
        const int row = FindRow(table, u"B_Code", head);
        ASSERT_GE(row, 0);
        EXPECT_EQ(CellText(table, row, u"Amount"), QString());
        EXPECT_EQ(CellText(table, row, u"Gather"), QString());
    }
    for (const QString& item : {u"101-1-a"_s, u"202-1-a"_s}) {
        SCOPED_TRACE(item.toStdString());
        // The items are looked up in the same column as their heads, so the contrast lies in the
        // figures alone: 101-1 must be blank while 101-1-a has a total above zero.
        const int row = FindRow(table, u"B_Code", item);
        ASSERT_GE(row, 0);
        EXPECT_GT(StrToFloat(CellText(table, row, u"Gather").remove(u',')), 0);
    }
}

// 总概预算汇总表 gathers the budget of 示例公路 and leaves out the bills sections that come first, whether it is opened
// from the manager or from inside a section.
TEST_F(GatheringWindow, TheBudgetSummaryGathersTheBudget)
{
    for (const bool fromTheBudget : {false, true}) {
        SCOPED_TRACE(fromTheBudget ? "opened from the budget" : "opened from the manager");
        // Only the second pass has a project open when the command runs; the rest of the loop is
        // identical, so both ways in must give the same result.
        if (fromTheBudget)
            OpenExample(ProjectType::Budget);
        Run(u"actnGatherBudgetSummary");
        BuildProjectFrame& frame = Window().Frame();
        frame.SetCurrentRow(CellOf(frame, FindRow(frame, u"Name", u"示例公路"_s), u"Name").y());
        // Filled while the dialog is up and compared after the gather, by which time the dialog
        // and its list are no longer at hand.
        QStringList offered;
        OnDialog([&](QDialog& dialog) {
            const QListWidget& list = Child<QListWidget>(dialog);
            for (int row = 0; row < list.count(); ++row)
                offered << list.item(row)->text();
            dialog.accept();
        });
        ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n示例清单标段\r\n示例清单二标段"_s);
        Window().RunGather();
        Settle();
        EXPECT_EQ(offered, QStringList{u"示例预算分段"_s});
        ASSERT_EQ(Window().Module().SectionCount(), 1);
        EXPECT_EQ(Window().Module().FirstSectionType(), ProjectType::Budget);
        // An open window would be used again by the next command, so it is closed here and the
        // second pass starts with a new one.
        Window().close();
        Settle();
    }
}

// The budget's items down to the lowest level may have two quantities, "2270.000/52.000": the 总数量 column is as wide
// as the widest, in the bold of a top-level row, and no narrower than its own width.
TEST_F(GatheringWindow, TheBudgetSummaryShowsTwoQuantitiesWhole)
{
    // Set before the command runs, so that the gather goes down to the lowest level, where the
    // items with two quantities are found.
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    Run(u"actnGatherBudgetSummary");
    BuildProjectFrame& frame = Window().Frame();
    frame.SetCurrentRow(CellOf(frame, FindRow(frame, u"Name", u"示例公路"_s), u"Name").y());
    OnDialog([](QDialog& dialog) { dialog.accept(); });
    ExpectWarning(u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n示例清单标段\r\n示例清单二标段"_s);
    Window().RunGather();
    Settle();
    Snapshot(u"gather_budget_summary"_s);

    QFont bold = Window().Table().font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const GatherTable& sheet = Window().Module().ProjGather();
    QString widest;
    // Looks for the widest text in the gathered data, not in the table's cells, and considers only
    // quantities with a slash. The width that the column needs is thus known without asking the
    // table.
    for (const TlmDataRecord* row : sheet.Rows()) {
        const QString quantity = sheet.Text(*row, u"Amount"_s);
        if (quantity.contains(u'/') && metrics.horizontalAdvance(quantity) > metrics.horizontalAdvance(widest))
            widest = quantity;
    }
    // Without such an item the widest text would stay empty and the width check below would pass
    // without testing anything.
    ASSERT_FALSE(widest.isEmpty()) << "the example budget has items with two quantities";
    const TWQGrid& table = Window().Table();
    const int width = table.GetColWidth(CellOf(table, 0, u"Amount").x());
    EXPECT_GE(TextWidthIn(width), metrics.horizontalAdvance(widest)) << widest.toStdString();
    EXPECT_GE(width, 85);
}

// Ten sections of a large road gather to fourteen digits: the section's column and the 合计 are as wide as their
// widest figure, in the bold of a top-level row, with a digit's room that keeps it apart from the figure on its left.
TEST_F(GatheringWindow, ShowsFourteenDigitTotalsWhole)
{
    OpenExample();
    // The amount 39,631,468,831,120 has fourteen digits, enough to make both the section's own
    // column and the 合计 that long.
    AddChapterBill(u"998"_s, 39631468831120_yuan);
    // Closing the changed section asks whether to save it. The answer is yes, so that the new bill
    // is in the file when the sections are gathered.
    ExpectQuestion(u"您没有保存文件[示例清单标段]，是否保存？"_s, Answer::Yes);
    Run(u"actnClose");
    Run(u"actnGatherProjects");
    GatherExample();
    Snapshot(u"gather_fourteen_digits"_s);

    const TWQGrid& table = Window().Table();
    QFont bold = table.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const QStringView field : {u"ProjPrice0", u"Gather"}) {
        QString widest;
        // Rows are counted here without the fixed heading rows, which CellOf adds again when it
        // turns a row and a field into a grid cell.
        for (int row = 0; row < table.RowCount() - table.FixedRowCount(); ++row) {
            const QString text = table.GetCellText(CellOf(table, row, field));
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
        // Makes sure that a figure of the intended length was found before the width is judged by
        // it.
        EXPECT_GE(widest.size(), 14) << widest.toStdString();
        EXPECT_GE(TextWidthIn(table.GetColWidth(CellOf(table, 0, field).x())),
                  metrics.horizontalAdvance(widest) + metrics.horizontalAdvance(u'0'))
            << field.toString().toStdString();
    }
}

// "建设项目汇总" and "总概预算汇总表" share one window: the second command, whichever it is, gathers 示例公路 again for
// its own family, and the table's columns are those of its sections.
TEST_F(GatheringWindow, EachSummaryShowsItsOwnFamilyInTheWindowThatIsOpen)
{
    const QStringList bills{u"示例清单标段"_s, u"示例清单二标段"_s}, budget{u"示例预算分段"_s};
    const auto leftOut = [](const QStringList& sections) {
        return u"清单项目与概预算项目不能汇总在一起，以下项目未参与汇总：\r\n"_s + sections.join(u"\r\n"_s);
    };
    // A menu command with the sections it must gather and those it must leave out. The two
    // commands below are mirror images: what one gathers is what the other leaves out.
    struct Command
    {
        QStringView id;
        QStringList gathers, leavesOut;
    };
    const Command summary{u"actnGatherProjects", bills, budget},
        budgetSummary{u"actnGatherBudgetSummary", budget, bills};
    // Checks the sections held by the module and then the headings of the table, since the table
    // could still show the columns of the gather before.
    const auto expectShown = [this](const Command& command) {
        QStringList gathered;
        for (const TProjChapterSum& section : Window().Module().Sections())
            gathered << section.name;
        EXPECT_EQ(gathered, command.gathers);
        const TWQGrid& table = Window().Table();
        QStringList titles;
        // Goes through all the fixed rows, so a section's name is found in whichever heading row
        // it stands.
        for (int row = 0; row < table.FixedRowCount(); ++row) {
            for (int col = 0; col < table.ColCount(); ++col)
                titles << table.GetCellText({col, row});
        }
        for (const QString& section : command.gathers)
            EXPECT_THAT(titles, testing::Contains(section));
        for (const QString& section : command.leavesOut)
            EXPECT_THAT(titles, testing::Not(testing::Contains(section)));
    };
    // Runs the pair in both orders, so each command is once the one that opens the window and once
    // the one that finds it open.
    for (const auto& [first, second] : {std::pair{summary, budgetSummary}, std::pair{budgetSummary, summary}}) {
        SCOPED_TRACE(first.id.toString().toStdString());
        Run(first.id);
        BuildProjectFrame& frame = Window().Frame();
        frame.SetCurrentRow(CellOf(frame, FindRow(frame, u"Name", u"示例公路"_s), u"Name").y());
        OnDialog([](QDialog& dialog) { dialog.accept(); });
        ExpectWarning(leftOut(first.leavesOut));
        Window().RunGather();
        Settle();
        expectShown(first);

        QStringList offered;
        // With the window already open, the second command gathers by itself, without a call to
        // RunGather. The answer to its dialog and the expected warning must therefore be in place
        // before Run.
        OnDialog([&](QDialog& dialog) {
            const QListWidget& list = Child<QListWidget>(dialog);
            for (int row = 0; row < list.count(); ++row)
                offered << list.item(row)->text();
            dialog.accept();
        });
        ExpectWarning(leftOut(second.leavesOut));
        Run(second.id);
        Settle();
        EXPECT_EQ(offered, second.gathers);
        expectShown(second);
        Window().close();
        Settle();
    }
}

// 建设项目分项(清单)单价汇总表 down to the sub-items: a parent shows its total and neither a quantity nor an
// indicator, and the second 合计 and its indicator stand under 调价后.
TEST_F(GatheringWindow, TheUnitPriceTotalsShowAParentsTotalWithoutAQuantity)
{
    GetConfigInfo().SetGatherLevel(static_cast<int>(GatherLevel::Lowest));
    Run(u"actnGatherUnitPriceTotals");
    GatherExample();
    Snapshot(u"gather_unit_price_totals"_s);
    const TWQGrid& table = Window().Table();
    // Gives the two heading rows of a field's column as a pair, upper text first.
    const auto title = [&table](QStringView field) {
        const int col = CellOf(table, 0, field).x();
        return std::pair{table.GetCellText({col, 0}), table.GetCellText({col, 1})};
    };
    EXPECT_EQ(title(u"Gather"), std::pair(u"合计"_s, QString()));
    EXPECT_EQ(title(u"TenderGather"), std::pair(u"调价后"_s, u"合计"_s));
    // The upper cell is empty because 调价后 is written over the first column of the group only, that
    // of TenderGather.
    EXPECT_EQ(title(u"TenderEcoLine"), std::pair(QString(), u"技术经济指标"_s));

    const auto total = [&table](int row) { return StrToFloat(CellText(table, row, u"Gather").remove(u',')); };
    const int insurance = FindRow(table, u"Num", u"101-1"_s);
    ASSERT_GE(insurance, 0);
    EXPECT_EQ(CellText(table, insurance, u"Amount"), QString());
    EXPECT_EQ(CellText(table, insurance, u"EcoLine"), QString());
    const int works = FindRow(table, u"Num", u"101-1-a"_s), thirdParty = FindRow(table, u"Num", u"101-1-b"_s);
    ASSERT_GE(works, 0);
    ASSERT_GE(thirdParty, 0);
    EXPECT_GT(total(insurance), 0);
    // The parent's total is not merely above zero: it must be the sum of the two sub-items 101-1-a
    // and 101-1-b.
    EXPECT_EQ(total(insurance), total(works) + total(thirdParty));
    EXPECT_EQ(CellText(table, works, u"Amount"), u"2.000"_s); // 总额 1 in each section
}

// An empty table still has to tell the user what it will contain: it has heading rows and no
// others. The list of titles may be longer than the four that are asked for here.
TEST_F(GatheringWindow, BeforeTheFirstGatherTheTableHasTheColumnsOfItsType)
{
    Run(u"actnGatherProjects");
    Snapshot(u"gather_before"_s);
    const TWQGrid& table = Window().Table();
    EXPECT_EQ(table.RowCount(), table.FixedRowCount());
    QStringList titles;
    for (int col = 0; col < table.ColCount(); ++col)
        titles << table.GetCellText({col, 0});
    EXPECT_THAT(titles, testing::IsSupersetOf({u"项次"_s, u"工程或费用名称"_s, u"总数量"_s, u"备注"_s}));
}

// Only where a section cannot be chosen does it read as such.
TEST_F(GatheringWindow, SectionsAreGreyInTheGatheringWindowAndPlainInThePicker)
{
    const TManageProjects::Node* section =
        GetWorkspace().Catalogue().FindBuildProjectByName(u"示例公路"_s)->FirstChild();
    // The section is revealed first, so that its row can be found even if its construction project
    // is folded up. The colour comes back invalid when the frame sets none, which means plain
    // text.
    const auto colourOf = [section](BuildProjectFrame& frame) {
        frame.RevealRecord(section->ID());
        const int row = FindRow(frame, u"Name", section->Name());
        EXPECT_GE(row, 0);
        CellFont font;
        frame.GetCellFont(CellOf(frame, row, u"Name"), font);
        return font.color;
    };
    Run(u"actnGatherProjects");
    EXPECT_EQ(colourOf(Window().Frame()), Window().palette().color(QPalette::Disabled, QPalette::WindowText));

    OnDialog([&](QDialog& dialog) {
        EXPECT_FALSE(colourOf(*dialog.findChild<BuildProjectFrame*>()).isValid());
        dialog.reject();
    });
    // A variable of its own, as the picker writes the chosen ID back into it. The dialog is
    // rejected here, so the call must return false.
    int id = section->ID();
    EXPECT_FALSE(BrowseProjectFileByID(nullptr, GetWorkspace().Catalogue(), id));
}

// The second command asks for another deviation table, yet the open window keeps the type it was
// opened with. This differs from the two summaries that share a window, where the second command
// gathers anew.
TEST_F(GatheringWindow, ASecondCommandShowsTheWindowThatIsOpen)
{
    Run(u"actnGatherPriceDeviationDetail");
    EXPECT_EQ(Window().Type(), GatherWindowType::DetailedDeviation);
    GatherExample();
    Snapshot(u"gather_deviation"_s);
    Run(u"actnGatherPriceDeviation");
    EXPECT_EQ(Window().Type(), GatherWindowType::DetailedDeviation);
}

// As the reports window, and as a dialog would.
TEST_F(GatheringWindow, EscapeClosesIt)
{
    Run(u"actnGatherProjects");
    // A QPointer turns null when its object is destroyed, so the check at the end proves that the
    // window is gone and not merely hidden.
    const QPointer window(&Window());
    // The key goes to a child of the window, so Escape has to work from inside the frame, too.
    Focus(Window().Frame());
    Key(Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(window.isNull());
}

// The value typed into the cell must replace the calculated one, and the row chosen is one for
// which the calculation gives 0.
TEST_F(GatheringWindow, TheBaseUnitPriceOfADeviationCanBeSetByHand)
{
    Run(u"actnGatherPriceDeviation");
    GatherExample();
    TWQGrid& table = Window().Table();
    const int row = FindRow(table, u"Name", u"投标报价"_s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(CellText(table, row, u"BaseEcoLine"), "0"); // the average of a bill without a quantity
    TypeInCell(table, row, u"BaseEcoLine", u"4800"_s);
    EXPECT_EQ(CellText(table, row, u"BaseEcoLine"), "4800");
}

TEST_F(GatheringWindow, ResourcesOfTheSections)
{
    Run(u"actnGatherResourceWeights");
    // Resources of bills and budget sections are gathered together, so no section is left out and
    // no warning is due.
    GatherExample(false);
    Snapshot(u"gather_resources"_s);
    // The row count includes the fixed heading rows, so the limit is a rough sign that resources
    // were found, not an exact number.
    EXPECT_GT(Window().Table().RowCount(), 20);
}

TEST_F(GatheringWindow, TheThreeStagePickerTakesTheTickedSectionsOfEachStage)
{
    OnDialog([this](QDialog& dialog) {
        const QList<QComboBox*> projects = dialog.findChildren<QComboBox*>();
        ASSERT_EQ(projects.size(), 3);
        // The entry only has to contain the name, so it is found even if the box shows more text
        // with it.
        const auto choose = [](QComboBox& box) { box.setCurrentIndex(box.findText(u"示例公路"_s, Qt::MatchContains)); };
        choose(*projects[0]);
        // Only the first stage has a project at this point, so the hint must name the second one,
        // and the dialog must stay open for the choice to go on.
        ExpectHint(u"请选择【批复的初步设计】项目文件！"_s);
        ClickButton(dialog, u"对比"_s);
        ASSERT_TRUE(dialog.isVisible());
        choose(*projects[1]);
        QListWidget& second = *dialog.findChildren<QListWidget*>().at(1);
        ASSERT_EQ(second.count(), 3);
        EXPECT_EQ(second.item(1)->checkState(), Qt::Unchecked);
        // The first section is ticked by default and the budget in the middle is not. Ticking the
        // third gives the second stage two sections, which makes the order within a stage visible.
        second.item(2)->setCheckState(Qt::Checked);
        choose(*projects[2]);
        dialog.resize(1286, 420);
        SnapshotOf(dialog, u"three_stages"_s);
        ClickButton(dialog, u"对比"_s);
    });
    const std::optional<SectionList> chosen = SelectThreeStages(nullptr, GetWorkspace().Catalogue(), false);
    ASSERT_TRUE(chosen);
    std::vector<std::pair<QString, int>> entries;
    for (const TProjChapterSum& entry : *chosen)
        entries.emplace_back(entry.name, entry.columnKind);
    // Each stage from the bottom of its list up.
    const std::vector<std::pair<QString, int>> expected = {
        {u"示例清单标段"_s, 1}, {u"示例清单二标段"_s, 2}, {u"示例清单标段"_s, 2}, {u"示例清单标段"_s, 3}};
    EXPECT_EQ(entries, expected);
}

TEST_F(GatheringWindow, TheProjectFilePickerTakesASectionAndItsConstructionProject)
{
    // Serves as input and output: the names tell the picker where to open, and after 确定 the same
    // object holds the chosen section and its file name.
    PickedProjectFile picked{.buildProjectName = u"示例公路"_s, .sectionName = u"示例清单标段"_s};
    OnDialog([this](QDialog& dialog) {
        BuildProjectFrame& frame = *dialog.findChild<BuildProjectFrame*>();
        // It opens on the given section, with the other sections of its construction project in sight.
        ASSERT_TRUE(frame.SelectedNode());
        EXPECT_EQ(frame.SelectedNode()->Name(), "示例清单标段");
        const auto select = [&frame](const QString& name) {
            const int row = FindRow(frame, u"Name", name);
            ASSERT_GE(row, 0) << name.toStdString();
            frame.SetCurrentRow(CellOf(frame, row, u"Name").y());
        };
        // A construction project is a row of the frame but no file, so 确定 must give a hint and
        // keep the dialog open until a section is selected.
        select(u"示例公路"_s);
        ExpectHint(u"请先选择项目文件。"_s);
        ClickButton(dialog, u"确定"_s);
        ASSERT_TRUE(dialog.isVisible());
        select(u"示例清单二标段"_s);
        SnapshotOf(dialog, u"project_file_picker"_s);
        ClickButton(dialog, u"确定"_s);
    });
    ASSERT_TRUE(BrowseProjectFile(nullptr, GetWorkspace().Catalogue(), picked));
    EXPECT_EQ(picked.sectionName, "示例清单二标段");
    EXPECT_EQ(picked.buildProjectName, "示例公路");
    EXPECT_TRUE(picked.fileName.endsWith(u".zvp"));
}

TEST_F(GatheringWindow, TheProjectFilePickerByIDOpensOnTheSectionAndReturnsTheChosenOne)
{
    TManageProjects& catalogue = GetWorkspace().Catalogue();
    const TManageProjects::Node* example = catalogue.FindBuildProjectByName(u"示例公路"_s);
    ASSERT_TRUE(example);
    // Maps the name of each section of the example to its ID, so that the test does not depend on
    // particular numbers.
    std::map<QString, int> ids;
    for (const TManageProjects::Node* child = example->FirstChild(); child; child = child->NextSibling())
        ids[child->Name()] = child->ID();
    // Needed before the lookups below, since operator[] of a map would quietly add a missing name
    // with the ID 0.
    ASSERT_TRUE(ids.contains(u"示例清单二标段"_s) && ids.contains(u"示例清单标段"_s));

    int id = ids[u"示例清单二标段"_s];
    OnDialog([](QDialog& dialog) {
        BuildProjectFrame& frame = *dialog.findChild<BuildProjectFrame*>();
        ASSERT_TRUE(frame.SelectedNode());
        EXPECT_EQ(frame.SelectedNode()->Name(), "示例清单二标段");
        frame.SetCurrentRow(CellOf(frame, FindRow(frame, u"Name", u"示例清单标段"_s), u"Name").y());
        ClickButton(dialog, u"确定"_s);
    });
    ASSERT_TRUE(BrowseProjectFileByID(nullptr, catalogue, id));
    EXPECT_EQ(id, ids[u"示例清单标段"_s]);

    // A second visit that is cancelled: the call returns false, and the ID chosen in the first
    // visit must stay as it is.
    OnDialog([](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(BrowseProjectFileByID(nullptr, catalogue, id));
    EXPECT_EQ(id, ids[u"示例清单标段"_s]);
}

} // namespace
} // namespace kovalt
