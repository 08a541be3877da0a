/*
 * Drives the dialogs for new projects and for project properties, together with the pickers they
 * open. Each test registers what it will do in a dialog first, and then triggers whatever opens
 * that dialog. Expected hints, warnings and questions are likewise announced before the step that
 * causes them. Results are read back from the open project and from the catalogue. Two tests also
 * restart the program, so that there the values have to come from the saved files.
 */
#include "controls/widgets/hint.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/linked_files.h"
#include "platform/files.h"
#include "views/manager/manager_fixture.h"
#include "views/manager/properties/organisation_chooser.h"
#include "views/manager/properties/settings_page.h"
#include "views/manager/properties/value_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace kovalt {
namespace {

class NewProjectDialog : public ManagerFixture
{
protected:
    // Sets both boxes directly instead of typing key by key. setEditText puts free text into the
    // combo box, so buildProject may name a construction project that is not in its list, such as
    // 夹\新路.
    static void Fill(QDialog& dialog, const QString& buildProject, const QString& name)
    {
        Child<QLineEdit>(dialog, u"edtProjName"_s).setText(name);
        Child<QComboBox>(dialog, u"cbBuildProjName"_s).setEditText(buildProject);
    }
};

// Applies the same expectations twice: right after a project is made, and again after the restart,
// when everything has to be read from its files.
TEST_F(NewProjectDialog, MakesEachTypeWithItsFileAndFeeRates)
{
    // Each caption serves three times: as the text of the button clicked in the dialog, as the
    // start of the window title, and as the value of the ProjectType column in the catalogue.
    const std::pair<QString, ProjectType> types[] = {{u"工程量清单"_s, ProjectType::Bills},
                                                     {u"预算"_s, ProjectType::Budget},
                                                     {u"概算"_s, ProjectType::BudgetEstimate},
                                                     {u"可行性估算"_s, ProjectType::FeasibilityEstimate},
                                                     {u"建议估算"_s, ProjectType::ProposalEstimate}};
    // The letter is A moved on by the enum value, so value 0 gives A标 and value 1 gives B标.
    // Different values keep the five names apart within 示范路.
    const auto nameOf = [](ProjectType type) { return QChar(u'A' + static_cast<int>(type)) + u"标"_s; };
    const auto expectReady = [&](const QString& caption, ProjectType type) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(Frame().Widget().windowTitle(), u"%1项目 - 示范路 - %2"_s.arg(caption, nameOf(type)));
        EXPECT_EQ(Project().GetProjType(), type);
        EXPECT_TRUE(QFile::exists(Project().BaseData().FileName()));
        EXPECT_EQ(LinkedFileTitle(Project(), RelatedFileType::FeeRate), nameOf(type));
        // Rates are held as fractions, so 0.0742 stands for 7.42 percent.
        EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Profit), 0.0742);
        EXPECT_DOUBLE_EQ(Project().FeeRates().GetRate(RateType::Tax), 0.09);
        EXPECT_GT(Project().FeeRates().lmsFees().RecordCount(), 0);
    };

    for (const auto& entry : types) {
        // The handler refers to the loop entry, so the dialog has to be finished before this pass
        // ends. The checks after the key press rely on that as well.
        OnDialog([&](QDialog& dialog) {
            Fill(dialog, u"示范路"_s, nameOf(entry.second));
            ClickButton(dialog, entry.first);
            Accept(dialog);
        });
        Key(Qt::Key_N, Qt::ControlModifier);
        expectReady(entry.first, entry.second);
    }

    Restart();
    for (const auto& [caption, type] : types) {
        const QString path = u"示范路\\"_s + nameOf(type);
        EXPECT_EQ(Shown(path, u"ProjectType"), caption);
        // Opening a type other than Bills asks about a batch calculation, so the answer has to be
        // lined up before Open.
        if (type != ProjectType::Bills)
            ExpectQuestion(u"是否进行批量造价计算？"_s, Answer::No);
        Open(path);
        expectReady(caption, type);
    }
}

// One section and one folder are made for the refused names to clash with. The node count taken
// before the dialog must still hold after it.
TEST_F(NewProjectDialog, RefusesWhatCannotBeMade)
{
    MakeSection(u"A标"_s, 1_yuan);
    Catalogue().AddFolder(nullptr, u"夹"_s);
    const int nodes = Catalogue().Tree().Count();
    OnDialog([this](QDialog& dialog) {
        // Each case breaks one rule: a blank name counts as empty, 101 characters are too many, a
        // construction project must be given, a folder cannot hold a section directly, nothing can
        // be made below the construction project 示范路, and a标 clashes with A标 because case is
        // ignored.
        const std::tuple<QString, QString, QString> cases[] = {
            {u"示范路"_s, u" "_s, u"项目名称不能为空。"_s},
            {u"示范路"_s, QString(101, u'路'), u"项目名称太长"_s},
            {QString(), u"B标"_s, u"建设项目名称不能为空。"_s},
            {u"夹"_s, u"B标"_s, u"文件夹下不可新建标段"_s},
            {u"示范路\\下"_s, u"B标"_s, u"已存在建设项目[示范路]"_s},
            {u"示范路"_s, u"a标"_s, u"[a标]已存在，请重新输入文件名称。"_s},
        };
        for (const auto& [buildProject, name, hint] : cases) {
            Fill(dialog, buildProject, name);
            ExpectHint(hint);
            Accept(dialog);
            // A refusal must leave the dialog open, since the next case fills in the same one.
            EXPECT_TRUE(dialog.isVisible());
        }
    });
    Run(u"actnNew");
    EXPECT_EQ(Catalogue().Tree().Count(), nodes);
}

// A refused key is told below the box; no message box opens to take the keys after it.
TEST_F(NewProjectDialog, NameBoxesKeepTheKeysAfterARefusedOne)
{
    OnDialog([](QDialog& dialog) {
        // The combo box is typed into through its inner line edit, so both boxes can go through
        // the same loop.
        const std::pair<QLineEdit*, QString> boxes[] = {
            {&Child<QLineEdit>(dialog, u"edtProjName"_s), u"文件名不能包含无效字符"_s},
            {Child<QComboBox>(dialog, u"cbBuildProjName"_s).lineEdit(), u"建设项目文件名不能包含无效字符"_s}};
        for (const auto& [edit, hint] : boxes) {
            edit->clear();
            Focus(*edit);
            // Of the three keys only the question mark is refused. The text F1 shows that the 1
            // after it still reached the box.
            QTest::keyClicks(edit, u"F?1"_s);
            Settle();
            EXPECT_EQ(edit->text(), u"F1"_s);
            // The hint is looked up as a child of the edit. ASSERT_NE leaves the handler on null,
            // because the lines after it go through the pointer.
            const auto* shown = edit->findChild<TDornHint*>();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->Window().isVisible());
            EXPECT_TRUE(shown->Window().text().startsWith(hint)) << shown->Window().text().toStdString();
        }
    });
    Run(u"actnNew");
}

// The new section takes over the fee rate file of a section in another construction project, while
// its unit price file keeps its own name.
TEST_F(NewProjectDialog, TakesAFeeRateFileFromAnotherConstructionProject)
{
    MakeSection(u"A标"_s, 1_yuan);
    // Two handlers wait in order. This one answers the new project dialog, and its click on …
    // opens the chooser, which the second one answers before the click returns. That is why the
    // combo box can be read on the next line.
    OnDialog([](QDialog& dialog) {
        Fill(dialog, u"夹\\新路"_s, u"B标"_s);
        ClickButton(dialog, u"…"_s);
        EXPECT_EQ(Child<QComboBox>(dialog, u"cbbFeeFile"_s).currentText(), u"A标"_s);
        Accept(dialog);
    });
    OnDialog([this](QDialog& chooser) {
        // Nothing is chosen yet, so this first Accept only brings up the hint, and the chooser
        // stays open for the steps that follow.
        ExpectHint(u"请选择一个文件。"_s);
        Accept(chooser);
        ClickButton(chooser, u"从其他项目复制"_s);
        Child<QListWidget>(chooser, u"etvBuildProjects"_s).setCurrentRow(1);
        Child<QListWidget>(chooser, u"lbRelaFiles"_s).setCurrentRow(0);
        ClickButton(chooser, u"复制"_s);
        Accept(chooser);
    });
    Run(u"actnNew");
    EXPECT_EQ(Shown(u"夹\\新路\\B标"_s, u"FeeFile"), u"A标"_s);
    EXPECT_EQ(Shown(u"夹\\新路\\B标"_s, u"UnitPriceFile"), u"B标"_s);
}

class PropertiesDialog : public ManagerFixture
{
protected:
    // Opens the properties of the current project and lets the answer work in the dialog. An
    // answer that does not call Accept leaves its entries unconfirmed, which the cancel test
    // relies on.
    void InDialog(std::function<void(QDialog&)> answer)
    {
        OnDialog(std::move(answer));
        Run(u"actnProjectProporties");
    }

    /// Turns to the page of the control, and types over its text.
    static void Enter(QDialog& dialog, const QString& name, const QString& text)
    {
        auto& control = Child<QWidget>(dialog, name);
        auto& pages = Child<QTabWidget>(dialog);
        // A control on a hidden page cannot take the keyboard focus, so the page that contains it
        // is brought to the front first.
        for (int index = 0; index < pages.count(); ++index) {
            if (pages.widget(index)->isAncestorOf(&control))
                pages.setCurrentIndex(index);
        }
        Focus(control);
        // Selecting the old text makes the typed text replace it instead of being added to it.
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(text);
        // Leaving the box is the moment when a formula is worked out or a bad figure is refused,
        // so the text alone would not be enough.
        Key(Qt::Key_Tab);
    }

    // Takes the object name of the control from SettingsPage, so that the tests and the page share
    // one naming.
    static void Enter(QDialog& dialog, Figure figure, const QString& text)
    {
        Enter(dialog, SettingsPage::FigureName(figure), text);
    }

    // Turns to the page at index 3, where the button gives this project digits of its own. Without
    // it IsAlone stays false. It has to come before a digit is entered.
    static void SwitchOnOwnDigits(QDialog& dialog)
    {
        Child<QTabWidget>(dialog).setCurrentIndex(3);
        ClickButton(dialog, u"本分段工程单独设置"_s);
    }
};

// Makes a text entry, a bad figure and the switch to own digits, and then returns without Accept.
// Neither the property, the digits nor the modified flag may show a trace of them.
TEST_F(PropertiesDialog, ARefusedFigureAndCancelChangeNothing)
{
    NewProject();
    InDialog([this](QDialog& dialog) {
        Enter(dialog, u"BuildUnit"_s, u"交通局"_s);
        auto& profit = Child<QComboBox>(dialog, SettingsPage::FigureName(Figure::Profit));
        const QString before = profit.currentText();
        ExpectHint(u"此处只能输入数值或计算式"_s);
        // 7..4 is neither a number nor a formula, so leaving the box brings the hint and puts the
        // earlier text back.
        Enter(dialog, Figure::Profit, u"7..4"_s);
        EXPECT_EQ(profit.currentText(), before);
        SwitchOnOwnDigits(dialog);
    });
    EXPECT_EQ(Project().Property().GetString(u"BuildUnit"), QString());
    EXPECT_FALSE(Project().Digits().IsAlone());
    EXPECT_FALSE(Project().IsModified());
}

// Typed key by key: a formula is worked out as the box is left.
TEST_F(PropertiesDialog, TypedFiguresAreWorkedOut)
{
    NewProject();
    InDialog([this](QDialog& dialog) {
        // Both boxes work out a formula but store the result differently: 1*1.2 is kept as the
        // factor 1.2, while (2+1) means 3 percent and is kept as 0.03.
        Enter(dialog, Figure::MachineBBFeeRate, u"1*1.2"_s);
        Enter(dialog, Figure::FZFeeRate, u"(2+1)"_s);
        Accept(dialog);
    });
    EXPECT_DOUBLE_EQ(Project().Property().GetMachineBBFeeRate(), 1.2);
    EXPECT_DOUBLE_EQ(Project().Property().GetFZFeeRate(), 0.03);
}

TEST_F(PropertiesDialog, ValuesReachTheManagerAndTheFile)
{
    // The path is taken now because the project is opened by it again after the restart.
    const QString fileName = NewProject().BaseData().FileName();
    InDialog([](QDialog& dialog) {
        Enter(dialog, u"Author"_s, u"张工"_s);
        // The three lengths together give the bridge ratio that is checked after the restart: (1.5
        // + 2) / 10 = 35 percent.
        Enter(dialog, Figure::RoadLength, u"10"_s);
        Enter(dialog, u"BridgeLength"_s, u"1.5"_s);
        Enter(dialog, u"TunnelLength"_s, u"2"_s);
        Enter(dialog, Figure::Profit, u"6.68"_s);
        Enter(dialog, Figure::FZFeeRate, u"4.5"_s);
        SwitchOnOwnDigits(dialog);
        // 12 is more digits than a bill quantity can have, and it comes back as 10.
        Enter(dialog, DigitKeyName(Digit::BillQuantity), u"12"_s);
        Accept(dialog);
    });
    // The catalogue must show the author as soon as the dialog is accepted, before the project is
    // saved.
    EXPECT_EQ(Catalogue().GetValue(NodeAt(u"示范路\\A标"_s).ID(), SummaryColumn::Author), u"张工"_s);
    Run(u"actnSave");

    Restart();
    const TKvProject& project = OpenProject(fileName);
    EXPECT_EQ(project.Property().GetString(u"BridgeRatio"), u"35"_s);
    EXPECT_DOUBLE_EQ(project.Property().GetFZFeeRate(), 0.045);
    EXPECT_DOUBLE_EQ(project.FeeRates().GetRate(RateType::Profit), 0.0668);
    EXPECT_EQ(project.Digits().GetDigit(Digit::BillQuantity), 10);
}

TEST_F(PropertiesDialog, TheTotalFollowsARateAndOnlyARate)
{
    OpenExample();
    const QString original = TotalText();
    // Accepting the dialog without a change must leave the total alone.
    InDialog(Accept);
    EXPECT_EQ(TotalText(), original);

    // The rate 1.2 must move the total and 1 must bring the first total back, so the comparison
    // below is expected to hold for the second pass only.
    for (const QString& rate : {u"1.2"_s, u"1"_s}) {
        InDialog([&](QDialog& dialog) {
            Enter(dialog, Figure::MachineBBFeeRate, rate);
            Accept(dialog);
        });
        EXPECT_EQ(TotalText() == original, rate == u"1");
    }
}

TEST_F(PropertiesDialog, ABadRoadLengthBringsUpTheOtherFeesWithTheirTables)
{
    NewProject();
    QString picked;
    OnDialog([&](QDialog& dialog) {
        // setText puts the bad figure in without leaving the box, so it is still there when Accept
        // checks it.
        Child<QLineEdit>(dialog, SettingsPage::FigureName(Figure::RoadLength)).setText(u"1.2.3"_s);
        ExpectWarning(u"您输入的公路公里长有误"_s);
        Accept(dialog);
        // The refused Accept has turned to the page with the grid, with the road length as the
        // current cell. Typing 12 there corrects the figure, so that the last Accept can go
        // through.
        auto& grid = Child<TWQGrid>(dialog);
        ASSERT_TRUE(grid.isVisible());
        Focus(grid);
        Type(u"12"_s);
        Key(Qt::Key_Return);
        // This cell's button opens the table picker, and the second handler answers it before the
        // call returns.
        grid.OnCellButtonClick({1, 4});
        Accept(dialog);
    });
    OnDialog([&picked](QDialog& picker) {
        auto& table = Child<TWQGrid>(picker);
        // The bottom right cell is a data cell however many fixed rows and columns the table has
        // in front of it.
        const QPoint cell(table.ColCount() - 1, table.RowCount() - 1);
        picked = table.GetCellText(cell);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, table.GetCellsRect(CellRect::Of(cell)).center());
    });
    Run(u"actnProjectProporties");
    EXPECT_EQ(Project().Property().GetRoadLength(), 12);
    EXPECT_GT(picked.toDouble(), 0);
    // The picked figure is stored just as the table shows it, without the division by 100 that
    // percentages such as the profit go through.
    EXPECT_EQ(Project().Property().GetFloatValue(u"WinterIncFeeRate"), picked.toDouble());
}

TEST_F(PropertiesDialog, AGridFileGivesColumnsRowsAndSpansAndOnlyDataCellsArePicked)
{
    // A title row and one data row. HorzAcross spreads 冬一区 over columns 1 and 2, but the next cell
    // still counts as column 2: its text is stored although it is covered, and the grid does not
    // grow to a fourth column.
    const QString file = WriteHomeFile(u"Data/示例系数.XML"_s, R"(<Table>
        <Columns FixedColCount="1"><C Width="60"/><C Width="50"/><C/></Columns>
        <Rows FixedRowCount="1">
          <R Height="30"><c Text="地区"/><c Text="冬一区" HorzAcross="2"/><c Text="被盖住"/></R>
          <R><c Text="路线"/><c Text="1"/><c Text="2.5"/></R>
        </Rows>
      </Table>)");
    TWQGrid grid;
    LoadGridFromXmlFile(grid, file);
    EXPECT_EQ(QSize(grid.ColCount(), grid.RowCount()), QSize(3, 2));
    EXPECT_EQ(QSize(grid.FixedColCount(), grid.FixedRowCount()), QSize(1, 1));
    EXPECT_EQ(grid.GetColWidth(1), 50);
    EXPECT_EQ(grid.GetRowHeight(0), 30);
    EXPECT_EQ(grid.GetCell(1, 0).GetColSpan(), 2);
    EXPECT_EQ(grid.GetCell(2, 0).StoredText(), u"被盖住"_s);

    // A file that does not exist leaves the grid as it was, so 2.5 is still found.
    LoadGridFromXmlFile(grid, HomePath(u"Data/没有这个文件.XML"_s));
    EXPECT_EQ(grid.GetCellText({2, 1}), u"2.5"_s);
    // Without a Rows element the grid gets two columns and no rows, and nothing of the earlier
    // table may remain.
    LoadGridFromXmlFile(grid, WriteHomeFile(u"Data/只有列.XML"_s, R"(<T><Columns><A/><B/></Columns></T>)"));
    EXPECT_EQ(QSize(grid.ColCount(), grid.RowCount()), QSize(2, 0));

    OnDialog([](QDialog& picker) {
        EXPECT_EQ(picker.windowTitle(), u"示例系数"_s);
        auto& table = Child<TWQGrid>(picker);
        const auto doubleClick = [&table](QPoint cell) {
            QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, table.GetCellsRect(CellRect::Of(cell)).center());
        };
        // The title row and the fixed column hold no values to pick, so these two double clicks
        // must leave the picker open. The third one, on a data cell, closes it with 2.5.
        doubleClick({1, 0});
        doubleClick({0, 1});
        EXPECT_TRUE(picker.isVisible());
        doubleClick({2, 1});
    });
    EXPECT_EQ(SelectGridValue(file, &MainWindow()), u"2.5"_s);
}

TEST_F(PropertiesDialog, OrganisationsAreFilteredByEveryWordAndKept)
{
    const QString list = WriteHomeFile(u"Data/建设单位列表.txt"_s, "甲路桥公司\r\n甲设计院\r\n乙路桥公司\r\n");
    OnDialog([this](QDialog& dialog) {
        auto& names = Child<QListWidget>(dialog);
        // Words joined by + must all occur, in whatever order: 甲设计院 lacks 路桥 and 乙路桥公司 lacks 甲,
        // which leaves one name.
        Child<QLineEdit>(dialog).setText(u"路桥+甲"_s);
        ASSERT_EQ(names.count(), 1);
        ExpectInput(u"请输入单位名称"_s, u"丙局"_s);
        ClickButton(dialog, u"添加单位"_s);
        // Adding 丙局 does not displace the filtered name, so row 0 is still 甲路桥公司.
        names.setCurrentRow(0);
        ClickButton(dialog, u"选择单位"_s);
    });
    EXPECT_EQ(SelectBuildUnit(&MainWindow()), u"甲路桥公司"_s);
    // The new name is kept at the end of the file. simplified turns line breaks into single
    // blanks, so the kind of line end does not matter here.
    EXPECT_EQ(ReadTextFile(list).simplified(), u"甲路桥公司 甲设计院 乙路桥公司 丙局"_s);
}

} // namespace
} // namespace kovalt
