/*
 * Tests the user's own resource library through its editor, the picker that chooses resources for
 * a project, the dialog for a single new resource, and export and import. One fixture opens the
 * editor and adds rows; a second builds on it with a project and an attached ration library for
 * the picker. Rows typed in the editor reach the global user library when its closing question is
 * answered Yes, and the tests look there once the dialog is gone. Dialog callbacks and expected
 * prompts are registered before the action that triggers them.
 */
#include "controls/adapters/grid_adapter.h"
#include "controls/combos/list_combo_boxes.h"
#include "foundation/settings/config_info.h"
#include "libraries/resources/user_glj_lib.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/app_fixture.h"
#include "support/printers.h"
#include "views/libraries/resources/new_resource_dialog.h"
#include "views/libraries/resources/resource_picker.h"
#include "views/libraries/resources/user_lib_editor.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>

namespace kovalt {
namespace {

class ResourceWindows : public AppFixture
{
protected:
    using Editor = TAddNewGLJForm;

    void Edit(const std::function<void(Editor&)>& work)
    {
        OnDialog<Editor>(work);
        Run(u"actnGLJLibEditor");
    }

    // The blank row's index equals the record count. After the code is entered the row is looked
    // up by that code, so the name lands in the right row even if the list is reordered.
    static void AddRow(TWQGrid& grid, const QString& code, const QString& name)
    {
        TypeInCell(grid, AdapterOf(grid)->RecordCount(), u"Code", code);
        TypeInCell(grid, FindRow(grid, u"Code", code), u"Name", name);
    }

    // Closing asks only when something is unsaved, so call this with edits pending. With Cancel
    // the editor stays open.
    void Close(QDialog& editor, Answer save)
    {
        ExpectQuestion(u"尚未保存文件，需要保存吗？"_s, save);
        ClickButton(editor, u"关闭"_s);
    }
};

class ResourcePicker : public ResourceWindows
{
protected:
    // The library's id is kept so that a test can check which library a picked resource came from.
    void SetUp() override
    {
        TKvProjectRationLibs& libs = NewProject().RationLibs();
        m_libId = libs.AddLib(GetAppPath() + u"定额库/示例预算定额.zvr"_s);
        libs.OpenAll();
    }

    // The callback must close the dialog, since the call returns only then. The result is empty
    // when nothing was chosen.
    std::optional<PickedResources> Pick(const ResourceRequest& request, std::function<void(QDialog&, TWQGrid&)> work)
    {
        OnDialog([work](QDialog& dialog) { work(dialog, Child<TWQGrid>(dialog)); });
        return ShowBrowseGLJForm(&MainWindow(), Project().RationLibs(), request);
    }

    // The code has to be in the list as currently filtered; FindRow gives -1 when it is not.
    static void Tick(TWQGrid& grid, const QString& code) { ClickCell(grid, FindRow(grid, u"Code", code), u"Picked"); }

    static QString Codes(const std::optional<PickedResources>& picked)
    {
        QStringList codes;
        // The conditional yields a temporary list, which the range-for keeps alive during the
        // loop. No result and an empty result both give an empty string.
        for (const QString& key : picked ? picked->keys : QStringList())
            codes << GetGLJKeyCode(key);
        return codes.join(u' ');
    }

    int m_libId = -1;
};

TEST_F(ResourcePicker, TicksOneOrSeveral)
{
    const auto tickTwo = [](QDialog& dialog, TWQGrid& grid) {
        Tick(grid, u"3005002"_s);
        Tick(grid, u"1001001"_s);
        ClickButton(dialog, u"确定"_s);
    };
    // The same two ticks are run in both modes. With multiple selection both codes come back in
    // ticking order; without it the second tick replaces the first, leaving 1001001.
    EXPECT_EQ(Codes(Pick({.multiSelect = true}, tickTwo)), u"3005002 1001001"_s);
    const auto one = Pick({}, tickTwo);
    ASSERT_EQ(Codes(one), u"1001001"_s);
    EXPECT_EQ(one->libId, m_libId);
    // Leaving through the next-step button with nothing ticked returns no result.
    EXPECT_FALSE(Pick({.nextCaption = true}, [](QDialog& dialog, TWQGrid&) { ClickButton(dialog, u"下一步"_s); }));
}

TEST_F(ResourcePicker, NameSearchNeedsEveryWord)
{
    const auto picked = Pick({}, [](QDialog& dialog, TWQGrid& grid) {
        Focus(Child<QLineEdit>(dialog, u"edName"_s));
        // The words are separated by a space and stand in the opposite order to the name 42.5级水泥,
        // so each is matched on its own, wherever it occurs.
        Type(u"级水泥 42.5"_s);
        EXPECT_EQ(AdapterOf(grid)->RecordCount(), 1);
        // A double-click picks the row and closes the dialog without a tick.
        DoubleClickCell(grid, 0, u"Name");
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(GetGLJKeyName(picked->keys.first()), u"42.5级水泥"_s);
}

TEST_F(ResourcePicker, OnlyAMixOrReadyMixedConcreteReplacesAMix)
{
    const auto mix =
        Pick({.multiSelect = true, .limits = {.type = 2, .detailType = 1503}}, [](QDialog& dialog, TWQGrid& grid) {
            auto& types = Child<QTreeWidget>(dialog);
            // The limits decide where the type tree starts, and a resource from elsewhere is not
            // in that first list.
            EXPECT_EQ(types.currentItem()->text(0), u"水泥混凝土"_s);
            EXPECT_EQ(FindRow(grid, u"Code", u"3005002"_s), -1);
            Tick(grid, u"1503034"_s);
            // Moving to the top of the tree makes 3005002 reachable, but ticking it has no effect:
            // only the mix is returned, although several may be chosen.
            types.setCurrentItem(types.topLevelItem(0));
            Tick(grid, u"3005002"_s);
            ClickButton(dialog, u"确定"_s);
        });
    EXPECT_EQ(Codes(mix), u"1503034"_s);

    const auto bought =
        Pick({.limits = {.type = 2, .calculateType = 1, .detailType = 1503}}, [](QDialog& dialog, TWQGrid& grid) {
            ClickCell(grid, 0, u"Picked");
            ClickButton(dialog, u"确定"_s);
        });
    EXPECT_TRUE(Codes(bought).startsWith(u"1601"));
}

TEST_F(ResourcePicker, AddsAndDeletesTheUsersOwn)
{
    const auto picked = Pick({}, [this](QDialog& dialog, TWQGrid& grid) {
        // The current row comes from the ration library, not from the user's own, so deletion is
        // refused.
        ExpectHint(u"只能删除新增工料机。"_s);
        ClickButton(dialog, u"删除工料机"_s);
        // The editor opens on top of the picker, so its callback is registered from inside the
        // picker's own callback.
        OnDialog<Editor>([this](Editor& editor) {
            AddRow(editor.ActiveGrid(), u"2201001"_s, u"甲"_s);
            AddRow(editor.ActiveGrid(), u"2201002"_s, u"乙"_s);
            Close(editor, Answer::Yes);
        });
        ClickButton(dialog, u"新增工料机"_s);
        ClickButton(dialog, u"导入的新工料机"_s);
        // The rows were typed by hand, so the filter for imported resources shows none; the next
        // filter is the one that lists them.
        EXPECT_EQ(AdapterOf(grid)->RecordCount(), 0);
        ClickButton(dialog, u"我添加的工料机"_s);
        ClickButton(dialog, u"按创建时间排序"_s);
        // With the first row deleted, row 0 is the second resource, which the double-click then
        // picks.
        Tick(grid, u"2201001"_s);
        ExpectQuestion(u"要进行删除吗？"_s, Answer::Ok);
        ClickButton(dialog, u"删除工料机"_s);
        DoubleClickCell(grid, 0, u"Name");
    });
    ASSERT_EQ(Codes(picked), u"2201002"_s);
    EXPECT_EQ(picked->libId, kUserLibID);
    // Reloading drops what is in memory, so the count of one shows that the deletion was saved as
    // well.
    GetGLJLib().Reload();
    EXPECT_EQ(GetGLJLib().GLJList().RecordCount(), 1);
}

// Typed key by key: 25*2 is 50, and 1e16 is no 116.
TEST_F(ResourceWindows, ABasePriceIsTheFigureTyped)
{
    Edit([this](Editor& editor) {
        TWQGrid& grid = editor.ActiveGrid();
        AddRow(grid, u"2201001"_s, u"甲"_s);
        TypeInCell(grid, 0, u"BasePrice", u"25*2"_s);
        // Both figures are well formed but too large. Each is refused with its own hint and the
        // cell keeps its value.
        for (const QString& typed : {u"1e16"_s, u"10^300"_s}) {
            ExpectHint(u"数值超出范围。"_s);
            TypeInCell(grid, 0, u"BasePrice", typed);
        }
        ExpectHint(u"此处只能输入数值或计算式"_s);
        TypeInCell(grid, 0, u"BasePrice", u"abc"_s);
        // The expression 25*2 was stored as 50, and the three refused entries after it left that
        // value in place.
        EXPECT_EQ(CellText(grid, 0, u"BasePrice").toDouble(), 50);
        Close(editor, Answer::No);
    });
}

TEST_F(ResourceWindows, RefusedCodesLeaveNoRowAndNoDropsTheEdits)
{
    Edit([this](Editor& editor) {
        TWQGrid& grid = editor.ActiveGrid();
        ExpectHint(u"编号长度不得小于7位，请重新输入。"_s);
        // Six digits are too few here. The refused code creates no record, and the price typed
        // next has no row to belong to, so the following AddRow still starts at index 0.
        TypeInCell(grid, 0, u"Code", u"220100"_s);
        TypeInCell(grid, 0, u"BasePrice", u"5"_s);
        AddRow(grid, u"2201001"_s, u"甲"_s);
        ExpectHint(u"已被占用"_s);
        // Row 1 is the blank row. The duplicate is refused there and the record count stays at
        // one.
        TypeInCell(grid, 1, u"Code", u"2201001"_s);
        EXPECT_EQ(AdapterOf(grid)->RecordCount(), 1);
        editor.ShowPage(ResourceType::Machine);
        AddRow(editor.ActiveGrid(), u"8091001"_s, u"丙"_s);

        editor.ShowPage(ResourceType::Equipment);
        // On the equipment page a six-digit code is expected to go through, so no hint is
        // registered for it.
        AddRow(editor.ActiveGrid(), u"750100"_s, u"乙"_s);
        Close(editor, Answer::Cancel);
        EXPECT_TRUE(editor.isVisible());
        Child<QLineEdit>(editor, u"codePrefix"_s).setText(u"33"_s);
        // No discards the rows from all three pages, but the code prefix is a setting and is kept:
        // the library ends up empty while the prefix is 33.
        Close(editor, Answer::No);
    });
    EXPECT_EQ(GetGLJLib().GLJList().RecordCount(), 0);
    EXPECT_EQ(GetConfigInfo().GetGLJCodePrefix(), u"33"_s);
}

// Escape cancels the window as its close button does: the rows typed are not dropped unasked.
TEST_F(ResourceWindows, EscapeAsksBeforeTheRowsGo)
{
    Edit([this](Editor& editor) {
        TWQGrid& grid = editor.ActiveGrid();
        AddRow(grid, u"2201001"_s, u"甲"_s);
        Focus(grid);
        // Cancel keeps the window and its row, so the rest of the test can go on in the same
        // editor.
        ExpectQuestion(u"尚未保存文件，需要保存吗？"_s, Answer::Cancel);
        Key(Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible());

        // An open cell edit is cancelled first, as in any grid; the next Escape asks.
        grid.Selection().SetCurrent(CellOf(grid, 1, u"Name"));
        Type(u"乙"_s);
        Key(Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible());
        ExpectQuestion(u"尚未保存文件，需要保存吗？"_s, Answer::Yes);
        Key(Qt::Key_Escape);
    });
    // Only the first row was saved. The name typed in the blank row was dropped by the first
    // Escape and created no record.
    EXPECT_EQ(GetGLJLib().FindGLJByCode(u"2201001"_s)->Name(), u"甲"_s);
    EXPECT_EQ(GetGLJLib().GLJList().RecordCount(), 1);
}

// The code is built from the prefix, padded with zeros to the set length. With prefix 22 and
// length 7 the first number gives 2200001; after the change to 33 the next row gets 3300001. Rows
// already coded keep their code.
TEST_F(ResourceWindows, NameAloneTakesItsCodeFromTheSettings)
{
    Edit([this](Editor& editor) {
        EXPECT_EQ(Child<QSpinBox>(editor, u"codeLength"_s).value(), 7);
        TWQGrid& grid = editor.ActiveGrid();
        TypeInCell(grid, 0, u"Name", u"甲"_s);
        Child<QLineEdit>(editor, u"codePrefix"_s).setText(u"33"_s);
        TypeInCell(grid, 1, u"Name", u"乙"_s);
        Close(editor, Answer::Yes);
    });
    EXPECT_EQ(GetGLJLib().FindGLJByCode(u"2200001"_s)->Name(), u"甲"_s);
    EXPECT_EQ(GetGLJLib().FindGLJByCode(u"3300001"_s)->Name(), u"乙"_s);
}

TEST_F(ResourceWindows, ListsInCellsStoreTheirNumbers)
{
    Edit([this](Editor& editor) {
        // Alt+Down opens the cell's list, Down moves one entry on and Return takes it. The grid is
        // fetched on each call because the active one changes with the page; editing is ended so
        // that the next step starts from a closed cell.
        const auto pickNext = [&](QStringView field) {
            TWQGrid& grid = editor.ActiveGrid();
            grid.Selection().SetCurrent(CellOf(grid, 0, field));
            Key(Qt::Key_Down, Qt::AltModifier);
            Key(Qt::Key_Down);
            Key(Qt::Key_Return);
            grid.SetEditing(false);
        };
        AddRow(editor.ActiveGrid(), u"2201001"_s, u"甲"_s);
        pickNext(u"CalculateType");
        editor.ShowPage(ResourceType::Equipment);
        AddRow(editor.ActiveGrid(), u"7500001"_s, u"乙"_s);
        // Each call moves on from the value already in the cell, so two calls go two entries down.
        // What is stored is the entry's number, 75, not its position in the list.
        pickNext(u"DetailType");
        pickNext(u"DetailType");
        Close(editor, Answer::Yes);
    });
    EXPECT_EQ(GetGLJLib().FindGLJByCode(u"2201001"_s)->CalculateType(), 1);
    EXPECT_EQ(GetGLJLib().FindGLJByCode(u"7500001"_s)->DetailType(), 75);
}

TEST_F(ResourceWindows, MixTakesTickedComponents)
{
    Edit([this](Editor& editor) {
        editor.ShowPage(ResourceType::SemiFinished);
        AddRow(editor.ActiveGrid(), u"1599001"_s, u"C99"_s);
        // Two ticked choices are moved into the mix, then the first component is selected and
        // moved back out. One remains, as the saved size confirms.
        ClickCell(Child<TWQGrid>(editor, u"choices"_s), 0, u"Picked");
        ClickCell(Child<TWQGrid>(editor, u"choices"_s), 2, u"Picked");
        ClickButton(editor, u"<<"_s);
        ClickCell(Child<TWQGrid>(editor, u"components"_s), 0, u"AMount");
        ClickButton(editor, u">>"_s);
        TWQGrid& components = Child<TWQGrid>(editor, u"components"_s);
        TypeInCell(components, 0, u"AMount", u"0.35"_s);
        // A negative amount raises a warning and an oversized one a hint. Neither is stored, so
        // the 0.35 entered before them is what gets saved.
        ExpectWarning(u"消耗量不能为负数。"_s);
        TypeInCell(components, 0, u"AMount", u"-1"_s);
        ExpectHint(u"数值超出范围。"_s);
        TypeInCell(components, 0, u"AMount", u"10000000000000000"_s);
        EXPECT_EQ(CellText(components, 0, u"AMount").toDouble(), 0.35);
        Close(editor, Answer::Yes);
    });
    const MixComponents components = GetGLJLib().GetMixComponentsByCode(u"1599001"_s);
    ASSERT_EQ(components.size(), 1U);
    EXPECT_EQ(components[0]->AMount(), 0.35);
}

TEST_F(ResourceWindows, NewResourceDialogPadsTheCodeAndChecksInOrder)
{
    const auto enter = [this](TNewSingleGLJForm& dialog) {
        // Presses OK, expects the refusal and types the correction straight away. No field is
        // focused here, so the dialog itself must move the focus to the field it complains about,
        // which also checks the order of the checks.
        const auto refused = [&](const QString& hint, const QString& mended) {
            ExpectHint(hint);
            ClickButton(dialog, u"确定"_s);
            Type(mended);
        };
        refused(u"一级编码为两位数"_s, u"3"_s);
        refused(u"二级编码为两位数"_s, u"5"_s);
        // Seven digits are too many and bring the same hint again, and the next entry replaces
        // them. A single 2 is then accepted because it is padded to 002.
        refused(u"三级编码为3-6位数"_s, u"1234567"_s);
        refused(u"三级编码为3-6位数"_s, u"2"_s);
        refused(u"名称不能为空"_s, u"甲"_s);
        // The price is typed with a full-width stop and still has to be read as 12.5.
        refused(u"预算价必须是一个小数"_s, u"12。5"_s);
        ClickButton(dialog, u"确定"_s);
    };
    const auto enterLabour = [this](TNewSingleGLJForm& dialog) {
        // Chooses the first-level code from the list by keyboard, then fills the other fields in
        // tab order. The entries are otherwise complete, so the only objection left is that labour
        // cannot be added.
        Key(Qt::Key_Down, Qt::AltModifier);
        Key(Qt::Key_Down);
        Key(Qt::Key_Return);
        EXPECT_EQ(Child<TDornComboBox>(dialog).Text(), u"10"_s);
        for (const QString& text : {u"9"_s, u"9"_s, u"技工"_s, u""_s, u""_s, u"1"_s}) {
            Type(text);
            Key(Qt::Key_Tab);
        }
        ExpectHint(u"不能增加人工"_s);
        ClickButton(dialog, u"确定"_s);
    };
    Edit([&](Editor& editor) {
        OnDialog<TNewSingleGLJForm>(enter);
        ClickButton(editor, u"增加"_s);
        OnDialog<TNewSingleGLJForm>(enterLabour);
        ClickButton(editor, u"增加"_s);
        Close(editor, Answer::Yes);
    });
    // Only the first dialog added a resource; the labour attempt left nothing behind.
    ASSERT_EQ(GetGLJLib().GLJList().RecordCount(), 1);
    const UserResourceRecord& added = *GetGLJLib().GLJList().GetRecord(0);
    // 3, 5 and 2 are padded to 03, 05 and 002 and joined into 0305002. The detail type is the
    // number formed by the first two parts, 0305, so 305.
    EXPECT_EQ(added.Code(), u"0305002"_s);
    EXPECT_EQ(added.DetailType(), 305);
    EXPECT_EQ(added.BasePrice(), Currency::FromFloat(12.5));
}

TEST_F(ResourceWindows, ExportedLibraryComesBackAndNeverHarmsItsSource)
{
    // The library is saved first so that its file exists on disk for the exports below.
    GetGLJLib().AddGLJ({.key = {u"2201001"_s, u"甲"_s, {}, u"t"_s}, .type = 4});
    GetGLJLib().Save();
    const QString own = GetUserGLJLibFileName();
    const QString copy = GetAppPath() + u"copy.zg10"_s;
    ExpectFileDialog(own);
    ExpectHint(u"不能导出到它自己"_s);
    Run(u"actnExportNewGLJ");
    // This path treats the library file as a folder, so the export cannot succeed and must end in
    // the warning.
    ExpectFileDialog(own + u"/below.zg10"_s);
    ExpectWarning(u"导出新工料机文件失败!"_s);
    Run(u"actnExportNewGLJ");
    ExpectFileDialog(copy);
    Run(u"actnExportNewGLJ");

    // With the record gone, importing the library's own file is refused, and only the copy can
    // bring the resource back.
    GetGLJLib().GLJList().GetRecord(0)->Delete();
    ExpectFileDialog(own);
    ExpectHint(u"文件不能导入自身。"_s);
    Run(u"actnImportNewGLJ");
    ExpectFileDialog(copy);
    Run(u"actnImportNewGLJ");
    GetGLJLib().Reload();
    EXPECT_TRUE(GetGLJLib().FindGLJByCode(u"2201001"_s));
}

} // namespace
} // namespace kovalt
