/*
 * Drives the project manager through its actions, keys and clicks, and checks the outcome in the
 * catalogue, in the grids and in the sections themselves. The summary grid and the related files'
 * grid follow the row selected in the tree, so a test selects a node first and then goes to a row
 * by its caption. Restarting, or closing a section and opening it again, separates what was stored
 * from what was only on show. Expected prompts are set up before the key or command that raises
 * them.
 */
#include "controls/grid/cells/button_cells.h"
#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/painting/grid_colors.h"
#include "data/history/operation_manager.h"
#include "foundation/settings/config_info.h"
#include "model/fees/fee_rates.h"
#include "model/project/linked_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "views/bills/bills_view.h"
#include "views/manager/manager_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <array>
#include <functional>

namespace kovalt {
namespace {

class ProjectManager : public ManagerFixture
{
protected:
    QString SelectedPath() const { return TManageProjects::GetNodePath(Catalogue().Tree().GetSelectedNode()); }

    // Looks the caption up in column 0 and puts the cursor in the last column of that row, where a
    // value is typed. The grid takes the focus first, because the keys that follow go to whatever
    // has it. A caption that is not there throws.
    static void GoToRow(TWQGrid& grid, const QString& caption)
    {
        Focus(grid);
        for (int row = 0; row < grid.RowCount(); ++row) {
            if (grid.GetCellText({0, row}) == caption)
                return grid.Selection().SetCurrent({grid.ColCount() - 1, row});
        }
        throw std::logic_error("no row " + caption.toStdString());
    }

    // Return ends the entry and moves the cursor to the row below, which the road level test
    // relies on. A warning that the text will raise has to be expected before the call.
    void EnterProperty(const QString& caption, const QString& text) const
    {
        GoToRow(Child<TWQGrid>(Manager(), u"zgProperties"_s), caption);
        Type(text);
        Key(Qt::Key_Return);
    }

    void GoToFile(const QString& name) const { GoToRow(Child<TWQGrid>(Manager(), u"zgRelaFiles"_s), name); }

    // Reads column 1 without touching focus or cursor, so it can be used between edits. It shows
    // the node selected last, and Shown selects one too.
    QString PropertyShown(const QString& caption) const
    {
        const TWQGrid& grid = Child<TWQGrid>(Manager(), u"zgProperties"_s);
        for (int row = 0; row < grid.RowCount(); ++row) {
            if (grid.GetCellText({0, row}) == caption)
                return grid.GetCellText({1, row});
        }
        throw std::logic_error("no row " + caption.toStdString());
    }
};

TEST_F(ProjectManager, NodesAreMadeRenamedAndFound)
{
    ExpectInput(u"请输入文件夹名称"_s, u"二〇二六"_s);
    Run(u"actnNewFolder");
    ExpectInput(u"请输入建设项目名称"_s, u"G5"_s);
    Run(u"actnNewBP");
    // The construction project went into the folder made just before, as that was the selected
    // node.
    EXPECT_EQ(SelectedPath(), u"二〇二六\\G5"_s);
    // Names are compared without regard to case: g5 is refused because G5 is there.
    ExpectInput({}, u"g5"_s);
    ExpectWarning(u"存在同名建设项目或者文件夹[g5]。"_s);
    Run(u"actnNewBP");

    Run(u"actnEditBPName");
    // Selects the old name, so that the typed one replaces it instead of being added to it.
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(u"G7"_s);
    ExpectQuestion(u"先前导出的固化清单将作废"_s, Answer::Ok);
    Key(Qt::Key_Return);

    Restart();
    Focus(Child<QLineEdit>(Manager(), u"edtFindBP"_s));
    Type(u"g7"_s);
    EXPECT_EQ(SelectedPath(), u"二〇二六\\G7"_s);
    // The grid's current row counts the fixed rows and FlatIndex does not, hence the sum.
    EXPECT_EQ(Tree().GetCurrentRow(), Tree().FixedRowCount() + NodeAt(SelectedPath()).FlatIndex());
}

TEST_F(ProjectManager, FindGoesDownWithoutWrappingAndLevelsFoldTheTree)
{
    Catalogue().FindOrCreateBuildProject(u"甲\\乙\\G1"_s);
    Catalogue().FindOrCreateBuildProject(u"丙\\G2"_s);
    Restart();

    auto& find = Child<QLineEdit>(Manager(), u"edtFindBP"_s);
    Focus(find);
    Type(u"g"_s);
    EXPECT_EQ(SelectedPath(), u"甲\\乙\\G1"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(SelectedPath(), u"丙\\G2"_s);
    Key(Qt::Key_Return);
    // No match lies below G2, and the search does not start again at the top, so the selection
    // stays.
    EXPECT_EQ(SelectedPath(), u"丙\\G2"_s);
    // The box now asks for more than g, which matches nothing; a failed search leaves the
    // selection alone too.
    Type(u"x"_s);
    EXPECT_EQ(SelectedPath(), u"丙\\G2"_s);

    const auto expanded = [this] {
        return std::array{NodeAt(u"甲"_s).ExpandedFlag(), NodeAt(u"甲\\乙"_s).ExpandedFlag(),
                          NodeAt(u"丙"_s).ExpandedFlag()};
    };
    auto& levels = Child<QComboBox>(Manager(), u"cbExpandTo"_s);
    Focus(levels);
    Key(Qt::Key_Up);
    EXPECT_EQ(levels.currentText(), u"文件夹"_s);
    // At this level a node unfolds when it holds a folder: 甲 holds 乙, while 乙 and 丙 hold only
    // construction projects.
    EXPECT_EQ(expanded(), (std::array{true, false, false}));
    Key(Qt::Key_Down);
    // 甲 holds only a folder, so it stays folded although 乙 below it holds a construction project.
    EXPECT_EQ(expanded(), (std::array{false, true, true}));
    // 乙 is flagged as expanded yet out of sight, since its parent 甲 is folded: the flag and the
    // visibility are separate.
    EXPECT_FALSE(NodeAt(u"甲\\乙"_s).Visible());
    Key(Qt::Key_Down);
    EXPECT_EQ(expanded(), (std::array{true, true, true}));
    // Two steps down from 文件夹 gave level 2, and the choice is written to the settings.
    EXPECT_EQ(GetConfigInfo().GetBuildProjExpandLevel(), 2);
}

TEST_F(ProjectManager, TheCalculatorCalculatesWhatIsInFront)
{
    TKvProject& section = NewProject();
    AddBill(u"998"_s, 50_yuan);
    auto& calculate = Child<QAction>(MainWindow(), u"xbbCalculate"_s);
    Settle();
    EXPECT_EQ(calculate.text(), u"造价计算(本分段)"_s);
    EXPECT_TRUE(calculate.isEnabled());

    Select(u"示范路"_s);
    Settle();
    EXPECT_EQ(calculate.text(), u"造价计算"_s);
    // Without this the check after the trigger would prove nothing, as the section might have been
    // unmodified all along.
    ASSERT_TRUE(section.IsModified());
    calculate.trigger();
    EXPECT_FALSE(section.IsModified());
    Select(u"示范路\\A标"_s);
    Settle();
    // On a section's own row there is nothing to calculate, even though that section is open.
    EXPECT_FALSE(calculate.isEnabled());
}

TEST_F(ProjectManager, ADoubleClickOpensASectionWhichThenCannotBeDeleted)
{
    MakeSection(u"A标"_s, 700_yuan);
    DoubleClickCell(Tree(), Select(u"示范路\\A标"_s), u"Name");
    EXPECT_EQ(TotalText(), u"总造价：700 元"_s);

    // The open section blocks its own deletion and that of the construction project above it, each
    // with its own hint.
    Select(u"示范路\\A标"_s);
    ExpectHint(u"文件已打开，不能被删除。"_s);
    Run(u"actnDelBP");
    Select(u"示范路"_s);
    ExpectHint(u"建设项目[示范路]下的标段已打开"_s);
    Run(u"actnDelBP");
}

TEST_F(ProjectManager, ACopiedSectionUsesTheFilesOfItsNewConstructionProject)
{
    MakeSection(u"A标"_s, 700_yuan);
    const auto copyToExample = [this] {
        Select(u"示范路\\A标"_s);
        OnDialog([](QDialog& dialog) {
            auto& list = Child<QListWidget>(dialog);
            list.item(1)->setCheckState(Qt::Checked);
            // Only one target can be ticked: ticking item 0 clears item 1, which the next line
            // checks.
            list.item(0)->setCheckState(Qt::Checked);
            EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
            Accept(dialog);
        });
        Run(u"actnCopyProject");
    };
    copyToExample();
    // The first copy took the name A标 in 示例公路, so the same copy again is refused.
    ExpectHint(u"建设项目[示例公路]中已存在分段[A标]"_s);
    copyToExample();

    Open(u"示例公路\\A标"_s);
    EXPECT_EQ(TotalText(), u"总造价：700 元"_s);
    const int sectionId = NodeAt(u"示例公路\\A标"_s).ID();
    // The copy must be tied to the files titled A标 in 示例公路. Files of the same title exist under
    // 示范路 as well, so the paths are compared, not the titles.
    for (const auto type : {RelatedFileType::FeeRate, RelatedFileType::UnitPrice}) {
        const QString used = Catalogue().GetRelaFilePathByProject(sectionId, type);
        EXPECT_NE(used, Catalogue().FindRelaFileName(NodeAt(u"示范路"_s).ID(), u"A标"_s, type));
        EXPECT_EQ(used, Catalogue().FindRelaFileName(NodeAt(u"示例公路"_s).ID(), u"A标"_s, type));
    }
}

TEST_F(ProjectManager, SaveAsAsksUntilTheNameIsFreeAndTakesTheFilesAlong)
{
    MakeSection(u"A标"_s, 700_yuan);
    Select(u"示范路\\A标"_s);
    // The first dialog is accepted with the name it proposes, which is taken, so a second one
    // comes up and gets B标.
    OnDialog(Accept);
    OnDialog([](QDialog& dialog) {
        Type(u"B标"_s);
        Accept(dialog);
    });
    Run(u"actnSaveSectionAs");
    // The construction project now adds up both sections: 700 + 700 = 1,400.
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"1,400"_s);

    Open(u"示范路\\B标"_s);
    EXPECT_EQ(LinkedFileTitle(Project(), RelatedFileType::FeeRate), u"B标"_s);
    EXPECT_EQ(LinkedFileTitle(Project(), RelatedFileType::UnitPrice), u"B标"_s);
}

TEST_F(ProjectManager, CopyingToAFolderTellsWhatFailed)
{
    const QString lost = MakeSection(u"A标"_s, 1_yuan);
    const QString kept = MakeSection(u"B标"_s, 2_yuan);
    // With its file gone A标 cannot be copied. The error must name that file, and B标 must still
    // arrive with the same content.
    QFile::remove(lost);
    const QTemporaryDir folder;
    Select(u"示范路"_s);
    ExpectFileDialog(folder.path());
    ExpectError(ExtractFileName(lost));
    Run(u"actnBPCopyTo");
    EXPECT_EQ(ReadFile(folder.filePath(ExtractFileName(kept))), ReadFile(kept));
}

TEST_F(ProjectManager, RelatedFilesAreMadeRenamedExportedAndDeleted)
{
    MakeSection(u"A标"_s, 700_yuan);
    Select(u"示范路"_s);
    GoToFile(u"A标"_s);
    // The section A标 uses this fee file, so it cannot be deleted. 乙, which no section uses, can be
    // deleted further down.
    EXPECT_FALSE(IsEnabled(u"actnDelRelaFile"));
    // Typing on the row renames the file from A标 to 甲.
    Type(u"甲"_s);
    Key(Qt::Key_Return);

    ExpectInput(u"请输入费率文件名称"_s, u"甲"_s);
    ExpectHint(u"费率文件[甲]已存在。"_s);
    Run(u"actnNewFeeFile");

    const QString exported = HomePath(u"甲.zvf"_s);
    GoToFile(u"甲"_s);
    ExpectFileDialog(exported);
    Run(u"actnExportRelaFile");
    ExpectFileDialog(exported);
    // The exported file is still called 甲, a name the construction project already has, so the
    // import asks for another one.
    ExpectInput(u"存在同名文件。"_s, u"乙"_s);
    Run(u"actnImportRelaFile");

    GoToFile(u"乙"_s);
    ExpectQuestion(u"确实要删除费率文件[乙]吗？"_s, Answer::Ok);
    Run(u"actnDelRelaFile");
    EXPECT_FALSE(Catalogue().HasRelaFileName(NodeAt(u"示范路"_s).ID(), u"乙"_s, RelatedFileType::FeeRate));

    // The rename reached the closed section too: its row names 甲, and so does the section once it
    // is opened.
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"FeeFile"), u"甲"_s);
    Open(u"示范路\\A标"_s);
    EXPECT_EQ(LinkedFileTitle(Project(), RelatedFileType::FeeRate), u"甲"_s);
}

// The tender total is that of the tender calculation: a section that never had one has none.
TEST_F(ProjectManager, AmountsAreWrittenWithSeparatorsAndOnlyAnAdjustedSectionHasAnAdjustedTotal)
{
    MakeSection(u"A标"_s, 1234567_yuan);
    for (const QString& path : {u"示范路"_s, u"示范路\\A标"_s}) {
        EXPECT_EQ(Shown(path, u"BudgetCost"), u"1,234,567"_s);
        EXPECT_EQ(Shown(path, u"TenderBudgetCost"), QString());
    }
    // The loop ended on the section's row, so these are the section's properties and not those of
    // 示范路.
    EXPECT_EQ(PropertyShown(u"总金额"_s), u"1,234,567"_s);
    EXPECT_EQ(PropertyShown(u"最终报价金额"_s), QString());

    Open(u"示范路\\A标"_s);
    Run(u"actnShowTender");
    Run(u"actnForwardTender");
    Run(u"actnSave");
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"TenderBudgetCost"), u"1,234,567"_s);
    EXPECT_EQ(PropertyShown(u"最终报价金额"_s), u"1,234,567"_s);
}

TEST_F(ProjectManager, SummaryEditsReachAClosedSectionAndAnOpenOne)
{
    MakeSection(u"A标"_s, 700_yuan);
    Select(u"示范路\\A标"_s);
    // The total is calculated and cannot be typed over: it still reads 700 after the edits.
    EnterProperty(u"总金额"_s, u"1"_s);
    EnterProperty(u"建设单位"_s, u"交通局"_s);
    // Percentages are typed as such and held as fractions: 6.5 becomes 0.065.
    EnterProperty(u"利润率(%)"_s, u"6.5"_s);
    ExpectWarning(u"请输入一个有效的小数。"_s);
    EnterProperty(u"机械不变费用系数"_s, u"x"_s);
    EXPECT_EQ(Shown(u"示范路\\A标"_s, u"BudgetCost"), u"700"_s);

    Restart();
    Open(u"示范路\\A标"_s);
    TKvProject& project = Project();
    EXPECT_EQ(project.Property().GetString(u"BuildUnit"), u"交通局"_s);
    EXPECT_DOUBLE_EQ(project.FeeRates().GetRate(RateType::Profit), 0.065);

    // The section is open now, so the edit has to show in the project in memory at once, without
    // opening it again: 3 becomes 0.03.
    Select(u"示范路\\A标"_s);
    EnterProperty(u"增值税税率(%)"_s, u"3"_s);
    EXPECT_DOUBLE_EQ(project.FeeRates().GetRate(RateType::Tax), 0.03);
}

// 公路技术等级 is a list. Reached by Enter from the row above, its cell shows the list's button, and no list; the list
// drops only when asked for. Once the user has gone on to the tree, neither the list nor the button is left in sight.
TEST_F(ProjectManager, TheRoadLevelListOpensOnlyWhenAskedAndGoesWithTheFocus)
{
    Select(u"示例公路\\示例清单标段"_s);
    EnterProperty(u"数据文件号"_s, u"D7"_s);
    TWQGrid& grid = Child<TWQGrid>(Manager(), u"zgProperties"_s);
    // The rest of the test depends on Return having moved down to this row, so it stops here if
    // the rows are ordered differently.
    ASSERT_EQ(grid.GetCellText({0, grid.GetCurrentRow()}), u"公路技术等级"_s);
    const auto& cell = dynamic_cast<const TWqCustomComboCell&>(grid.GetCurrentCell());
    const auto buttonShown = [&] {
        Settle();
        const QRect button = cell.GetButtonRect();
        // The button is recognised by its colour: one pixel, two in from its top left corner, is
        // compared with the header colour. The image is taken from the viewport, so it tells what
        // is painted and not what the cell reports.
        return grid.viewport()->grab().toImage().pixelColor(button.left() + 2, button.top() + 2) ==
               GridColors(grid).header;
    };
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_TRUE(buttonShown());

    Focus(Tree());
    EXPECT_FALSE(buttonShown());

    Focus(grid);
    // Alt+Down is the request that drops the list.
    Key(Qt::Key_Down, Qt::AltModifier);
    auto* list = qobject_cast<QComboBox*>(grid.Editor().Control());
    ASSERT_TRUE(list && list->view()->isVisible());
    Focus(Tree());
    Settle();
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(buttonShown());
}

TEST_F(ProjectManager, RatesTypedForAClosedSectionAreInItsTotalWhenItOpens)
{
    const QString path =
        TManageProjects::GetNodePath(Catalogue().FindNodeByFileName(OpenExample().BaseData().FileName()));
    QString before = TotalText();
    CloseUnsaved();
    for (const QString& caption : {u"利润率(%)"_s, u"机械不变费用系数"_s}) {
        SCOPED_TRACE(caption.toStdString());
        Select(path);
        EnterProperty(caption, u"2"_s);
        Open(path);
        const QString opened = TotalText();
        // Compares with the total of the round before and at the same time keeps the new one for
        // the next round, so each rate must change the total by itself.
        EXPECT_NE(opened, std::exchange(before, opened));
        GetWorkspace().Calculate(Project());
        // Calculating again changes nothing, so the total shown on opening already had the new
        // rate in it.
        EXPECT_EQ(opened, TotalText());
        // The second rate is then added to a file that holds the first.
        Run(u"actnSave");
        CloseUnsaved();
    }
}

// One row of the undo test: the caption and column of a summary value, the text to type, and how
// to read the setting back from the section in its own unit.
struct SummaryEdit
{
    QString caption;
    SummaryColumn column;
    QString text;
    std::function<double(TKvProject&)> setting;
};

// The text must be written just as the cell and the database give it back, because both are
// compared with it after the redo. It must also differ from what the example has, or the test
// stops.
const SummaryEdit kSummaryEdits[] = {
    {u"利润率(%)"_s, SummaryColumn::ProfitRate, u"2"_s,
     [](TKvProject& project) { return project.FeeRates().GetRate(RateType::Profit); }},
    {u"路线长度(公路公里)"_s, SummaryColumn::RoadLength, u"12.5"_s,
     [](TKvProject& project) { return project.Property().GetRoadLength(); }},
};

// An edit of the open section's summary in the manager is a step of the section: its undo and redo take the setting
// back and forth in the section, in the manager and in the catalogue's file, and the next calculation agrees.
TEST_F(ProjectManager, UndoingASummaryEditOfTheOpenSectionGivesBackItsSetting)
{
    TKvProject& project = OpenExample(ProjectType::Budget);
    const QString path = TManageProjects::GetNodePath(Catalogue().FindNodeByFileName(project.BaseData().FileName()));
    const int id = NodeAt(path).ID();
    // Reads through a connection of its own, so it sees what was written to the database and not
    // what the catalogue holds in memory. The column number becomes part of the field name, Value
    // followed by the number.
    const auto stored = [id](SummaryColumn column) {
        SqlDatabase file(TKvConfigInfo::GetProjectsDatabaseFileName(), SqlDatabase::Mode::ReadOnly);
        return file.QueryValue(u"SELECT Value%1 FROM ProjectProperties WHERE ID = ?"_s.arg(int(column)), {id})
            .ToString();
    };
    const auto calculate = [&] {
        MainWindow().ShowProject(project);
        Run(u"actnCalculate");
        return TotalText();
    };
    // The keys go to the grid of the bills view, so the section is brought back to the front
    // first; the checks in between leave the manager there.
    const auto press = [&](int key) {
        MainWindow().ShowProject(project);
        Focus(View<TKvBillsView>().Grid());
        Key(key, Qt::ControlModifier);
        Key(key, Qt::ControlModifier); // the calculation, then the edit
    };
    // Every round starts from this calculated state and has to return to it.
    const QString before = calculate();

    for (const SummaryEdit& edit : kSummaryEdits) {
        SCOPED_TRACE(edit.caption.toStdString());
        const double setting = edit.setting(project);
        Select(path);
        const QString shown = PropertyShown(edit.caption);
        const QString kept = stored(edit.column);
        EnterProperty(edit.caption, edit.text);
        const double edited = edit.setting(project);
        ASSERT_NE(edited, setting);
        const QString after = calculate();

        const auto expectUndone = [&] {
            // With both steps undone, the next one to redo is the edit itself, which shows that it
            // is a step of the section.
            EXPECT_EQ(project.OpManager().GetRedoCaption(), u"修改项目属性"_s);
            EXPECT_EQ(edit.setting(project), setting);
            EXPECT_EQ(TotalText(), before);
            Select(path);
            EXPECT_EQ(PropertyShown(edit.caption), shown);
            EXPECT_EQ(stored(edit.column), kept);
        };
        press(Qt::Key_Z);
        expectUndone();

        press(Qt::Key_Y);
        EXPECT_EQ(edit.setting(project), edited);
        EXPECT_EQ(TotalText(), after);
        Select(path);
        EXPECT_EQ(PropertyShown(edit.caption), edit.text);
        EXPECT_EQ(stored(edit.column), edit.text);

        // Undone a second time, so that undo also works after a redo and the next edit starts from
        // the old setting.
        press(Qt::Key_Z);
        expectUndone();
        EXPECT_EQ(calculate(), before);
    }
}

TEST_F(ProjectManager, GatherOptionsAreKept)
{
    MakeSection(u"A标"_s, 700_yuan);
    MakeSection(u"B标"_s, 50_yuan);
    Select(u"示范路"_s);
    Focus(Child<QComboBox>(Manager(), u"cbbGatherOtherFee"_s));
    Key(Qt::Key_Up);
    Focus(Child<QLineEdit>(Manager(), u"edtGatherCoe"_s));
    Key(Qt::Key_End);
    Type(u"*1.2"_s); // 1*1.2
    // Takes the tick off the second section, B标.
    ClickCell(Child<TWQGrid>(Manager(), u"zgProjectsByBP"_s), 1, u"Selected");
    Run(u"actnCalculateBuildProject");

    Restart();
    const int id = NodeAt(u"示范路"_s).ID();
    EXPECT_EQ(Catalogue().GetGatherOtherFeeMode(id), 1);
    EXPECT_EQ(Catalogue().GetGatherCoe(id), 1.2);
    EXPECT_FALSE(NodeAt(u"示范路\\B标"_s).GetRecord()->Selected());
    // The total of 示范路 still counts the section without a tick, and without the coefficient: 700 +
    // 50 = 750.
    EXPECT_EQ(Shown(u"示范路"_s, u"BudgetCost"), u"750"_s);
}

} // namespace
} // namespace kovalt
