/*
 * Gathers two sections that disagree about the unit of one item and follows them from the chooser
 * to the result window; a last test covers a JSON export. SetUp builds the conflict that the
 * result has to show. The chooser and the result window open one after the other within a single
 * command, so their handlers are registered in that order before it runs.
 */
#include "views/metering/gather_data_form.h"
#include "views/metering/gather_select_form.h"

#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/app_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace kovalt {
namespace {

/// Two sections whose item 102 路基工程 differs in its unit, each with the bill 203-1-a 挖土方 under it.
class MeteringWindows : public AppFixture
{
protected:
    // Serves as the ID by which the item is found and as the parent ID of the new bill. The result
    // tree shows the item under the same number.
    static constexpr int kRoadbed = 102;

    void SetUp() override
    {
        Section(u"一标"_s, u"km"_s);
        Section(u"二标"_s, u"m"_s);
    }

    void Section(const QString& title, const QString& units)
    {
        TKvProject& project = NewProject(ProjectType::BillsBudget, title);
        // Declared first and therefore destroyed last, so both record edits end inside this one
        // undo step.
        const UndoStep step(project.OpManager(), u"插入清单"_s);
        TKvBillsRecord& item = project.BillsTree().FindItem(kRoadbed)->Record();
        {
            // The block ends this edit before the tree is given a new bill below the item.
            const RecordEdit edit(item);
            item.SetUnits(units);
        }
        TKvBillsItem* bill = project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), kRoadbed);
        const RecordEdit edit(bill->Record());
        bill->Record().SetB_Code(u"203-1-a"_s);
        bill->Record().SetName(u"挖土方"_s);
        bill->Record().SetUnits(u"m3"_s);
    }

    // Finds the button by its caption. A missing button throws, so that a changed caption cannot
    // pass for a disabled button.
    static bool Enabled(QWidget& dialog, const QString& caption)
    {
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == caption)
                return button->isEnabled();
        }
        throw std::logic_error("no button " + caption.toStdString());
    }

    /// Clicks the construction project of the sections, which takes the chooser to their page.
    void ChooseBuildProject(TGatherSelectForm& form) const
    {
        auto& projects = Child<QListWidget>(form, u"lbProjectList"_s);
        // Both sections lie in the same construction project, so the path of the current project
        // finds the entry for both.
        const auto found = projects.findItems(Project().BaseData().BuildProjectPath(), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QRect place = projects.visualItemRect(found[0]);
        // visualItemRect is measured in the viewport, so the click has to go there and not to the
        // list itself.
        QTest::mouseClick(projects.viewport(), Qt::LeftButton, {}, place.center());
    }
};

TEST_F(MeteringWindows, TheChooserWalksItsPagesAndWantsASection)
{
    OnDialog<TGatherSelectForm>([this](TGatherSelectForm& form) {
        EXPECT_FALSE(Enabled(form, u"上一步"_s));
        EXPECT_TRUE(Enabled(form, u"下一步"_s));
        EXPECT_FALSE(Enabled(form, u"确定"_s));
        ChooseBuildProject(form);
        auto& sections = Child<TWQGrid>(form, u"zgTenders"_s);
        // One title row and two sections.
        ASSERT_EQ(sections.RowCount(), 3);
        EXPECT_EQ(sections.GetCellText({1, 1}), u"一标"_s);
        // The sections start out ticked. Space takes the tick from each, which leaves nothing to
        // gather, so 确定 must report an error and keep the form open. The next test leaves the
        // ticks alone and gets its result.
        for (int row = 1; row < 3; ++row) {
            sections.Selection().SetCurrent({0, row});
            Focus(sections);
            Key(Qt::Key_Space);
        }
        ClickButton(form, u"下一步"_s);
        EXPECT_TRUE(Enabled(form, u"上一步"_s));
        EXPECT_FALSE(Enabled(form, u"下一步"_s));
        EXPECT_TRUE(Enabled(form, u"确定"_s));
        EXPECT_EQ(Child<QLineEdit>(form, u"leStdResult"_s).text(), u"示例清单范本"_s);
        ExpectError(u"请选择汇总的项目！"_s);
        ClickButton(form, u"确定"_s);
        EXPECT_TRUE(form.isVisible());
    });
    Run(u"actnGatherDsData");
}

TEST_F(MeteringWindows, TheResultShowsTheConflictAndTheSections)
{
    OnDialog<TGatherSelectForm>([this](TGatherSelectForm& form) {
        ChooseBuildProject(form);
        ClickButton(form, u"下一步"_s);
        ClickButton(form, u"确定"_s);
    });
    OnDialog<TGatherDataForm>([this](TGatherDataForm& form) {
        auto& errors = Child<TWQGrid>(form, u"zgXmjError"_s);
        ASSERT_EQ(errors.RowCount(), 4);
        EXPECT_EQ(errors.GetCellText({0, 1}), u"Error1"_s);
        EXPECT_EQ(errors.GetCellText({3, 3}), u"二标"_s);
        auto& items = Child<QTreeWidget>(form, u"zgXmjBills"_s);
        // The units differ, so item 102 stands in the tree twice, once with km and once with m.
        // Without MatchRecursive findItems would look at the top level only.
        const auto roadbeds = items.findItems(u"102"_s, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(roadbeds.size(), 2);
        items.setCurrentItem(roadbeds[1]);
        auto& sections = Child<TWQGrid>(form, u"zgTenderXmj"_s);
        // The title row and the one section that has this form of the item, 二标.
        ASSERT_EQ(sections.RowCount(), 2);
        // Room for a few sections below the title row and above the scroll bar, not just two.
        constexpr int kRowsOfRoom = 6;
        EXPECT_GE(sections.height(), kRowsOfRoom * sections.DefaultRowHeight());
        EXPECT_EQ(sections.GetCellText({0, 1}), u"二标"_s);
        EXPECT_EQ(Child<TWQGrid>(form, u"zgTenderXmjRelaGcl"_s).GetCellText({1, 1}), u"203-1-a"_s);
        // Saving a result with conflicts asks first. The answer has to be lined up before the
        // action is triggered, and Cancel ends the saving there.
        ExpectQuestion(u"汇总结果存在错误，可能无法导入进行计量，是否继续？"_s, Answer::Cancel);
        for (QAction* action : form.findChildren<QAction*>()) {
            if (action->text() == u"保存接口数据")
                action->trigger();
        }
    });
    Run(u"actnGatherDsData");
}

TEST_F(MeteringWindows, TheJsonExportStartsInTheInterfaceFolderAndAddsItsExtension)
{
    // The chosen name has no extension and lies outside the interface folder. This shows that
    // .json is added to it and that the folder proposed by the dialog is independent of the
    // choice.
    const QString fileName = QDir(GetAppPath()).filePath(u"清单"_s);
    ExpectFileDialog(fileName);
    Run(u"actnExpJSON_BillGLJQty");
    // An export without entries still writes an empty array and a line end.
    EXPECT_EQ(ReadFile(fileName + u".json"_s), "[]\r\n");
    const QString folder = QDir(GetAppPath()).filePath(u"UserData/接口"_s);
    EXPECT_EQ(QDir(LastFileRequest().folder).absolutePath(), folder);
    // The folder has to exist by the time the dialog has been asked to start in it.
    EXPECT_TRUE(QDir(folder).exists());
}

} // namespace
} // namespace kovalt
