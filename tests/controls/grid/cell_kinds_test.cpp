#include "controls/grid/cells/button_cells.h"
#include "controls/grid/cells/check_box_cell.h"
#include "controls/grid/editors/combo_editors.h"
#include "controls/grid/editors/popup_panel.h"
#include "controls/grid/grid_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

namespace kovalt {
namespace {

using testing::ElementsAre;

class GridCellKinds : public GridFixture
{
protected:
    QPoint Button(int col, int row)
    {
        return dynamic_cast<TWqCustomComboCell&>(grid.GetCell(col, row)).GetButtonRect().center();
    }

    template <class Combo>
    Combo& UseCombo()
    {
        auto* combo = new Combo(&grid);
        grid.CellClasses().SetColCellClass(1, kCellClass<TWqComboCell>);
        grid.OnGetCellEditor = [combo](QPoint, QWidget*& control) { control = combo; };
        return *combo;
    }

    static void PickNext(QComboBox& combo)
    {
        ASSERT_TRUE(combo.view()->isVisible());
        QTest::keyClick(combo.view(), Qt::Key_Down);
        QTest::keyClick(combo.view(), Qt::Key_Return);
    }
};

TEST_F(GridCellKinds, ACheckBoxTogglesOnlyOnceItIsCurrent)
{
    grid.CellClasses().SetColCellClass(2, kCellClass<TWqCheckBoxCell>);
    Click(At(2, 2));
    EXPECT_FALSE(CellTextToBool(Text(2, 2)));
    Click(At(2, 2));
    EXPECT_EQ(Text(2, 2), u"True"_s);
    DoubleClick(At(2, 2));
    EXPECT_EQ(Text(2, 2), u"True"_s);
    Type(u" "_s);
    EXPECT_EQ(Text(2, 2), u"False"_s);

    grid.OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    Click(At(2, 2));
    grid.GetCell(2, 3).SetText(u"yes"_s);
    EXPECT_EQ(Texts({2, 2, 3, 4}), u"False;False"_s);
}

TEST_F(GridCellKinds, ButtonsFireOnReleaseOrOnPress)
{
    grid.CellClasses().SetColCellClass(2, kCellClass<TWqEllipsisBtnCell>);
    grid.CellClasses().SetColCellClass(3, kCellClass<TWqDropDownBtnCell>);
    grid.OnCellButtonClick = [&](QPoint cell) { log << QString::number(cell.x()); };
    Click(Button(2, 2));
    Drag(Button(2, 2), At(1, 4));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(Range(), CellRect::Of({2, 2}));
    Type(u"a"_s);
    EXPECT_EQ(grid.Editor().width(), 54);
    Click(Button(2, 2));

    Click(Button(3, 2));
    Press(Button(3, 2));
    EXPECT_THAT(log, ElementsAre(u"2"_s, u"3"_s));
    Release(Button(3, 2));
}

TEST_F(GridCellKinds, APickedItemIsSavedAtOnce)
{
    auto& combo = UseCombo<TWqComboBox>();
    combo.addItems({u"m"_s, u"m2"_s, u"m3"_s});
    Fill({1, 1}, u"m; 处 "_s);
    Click(Button(1, 1));
    PickNext(combo);
    EXPECT_EQ(Text(1, 1), u"m2"_s);
    Key(Qt::Key_Escape);
    Key(Qt::Key_Down, Qt::AltModifier);
    PickNext(combo);
    Key(Qt::Key_Down);
    EXPECT_EQ(Text(1, 1), u"m3"_s);

    combo.SetAutoAddNewText(true);
    Key(Qt::Key_F2);
    EXPECT_EQ(combo.itemText(combo.currentIndex()), u"处"_s);
    Key(Qt::Key_Return);
    Type(u"km"_s);
    Key(Qt::Key_Return);
    Compose(u"z"_s);
    Compose({}, u"座"_s);
    Key(Qt::Key_Return);
    EXPECT_EQ(Texts({1, 2, 2, 5}), u"处;km;座"_s);
}

TEST_F(GridCellKinds, APlainListKeepsATextItDoesNotOffer)
{
    auto& combo = UseCombo<TWqComboBox>();
    combo.setEditable(false);
    combo.addItem(u"材料"_s);
    Fill({1, 1}, u"其他"_s);
    Key(Qt::Key_F2);
    Key(Qt::Key_Right);
    EXPECT_EQ(Text(1, 1), u"其他"_s);
    EXPECT_EQ(Current(), QPoint(2, 1));
}

TEST_F(GridCellKinds, ALookupPostsTheKeyOfThePickedItem)
{
    auto& combo = UseCombo<TWqDBLookupComboBox>();
    grid.OnEditorLoadCell = [&](QPoint, QWidget*) {
        combo.SetLink({{{4, u"材料"_s}, {8, u"机械"_s}}, 4, [&](const QVariant& key) { log << key.toString(); }});
    };
    Key(Qt::Key_Down, Qt::AltModifier);
    PickNext(combo);
    Key(Qt::Key_Down);
    EXPECT_THAT(log, ElementsAre(u"8"_s));
    EXPECT_EQ(Current(), QPoint(1, 2));
}

TEST_F(GridCellKinds, APanelCanLeaveTheFocusInTheEditorAndClosesOnce)
{
    TWqPopupPanel panel(&window);
    panel.resize(120, 80);
    panel.SetAutoClose(false);
    panel.BeforeClose = [&] { log << u"before"_s; };
    panel.OnClose = [&] { log << u"closed"_s; };
    Type(u"1"_s);
    panel.Popup(grid.Editor().Control());
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.pos(), grid.viewport()->mapToGlobal(QPoint(41, 38)));
    Type(u"-"_s);
    EXPECT_EQ(EditorText(), u"1-"_s);
    EXPECT_TRUE(panel.IsPopupOpen());

    Key(Qt::Key_Return);
    panel.ClosePopup();
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_THAT(log, ElementsAre(u"before"_s, u"closed"_s));

    const QLineEdit inside(&panel);
    panel.SetAutoClose(true);
    panel.Popup(&other);
    EXPECT_TRUE(inside.hasFocus());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(panel.IsPopupOpen());
}

TEST(GridPopupPosition, StaysOnTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    EXPECT_EQ(PopupPosition({200, 100}, {300, 50, 80, 20}, Qt::AlignRight, screen), QPoint(180, 70));
    EXPECT_EQ(PopupPosition({200, 100}, {300, 50, 80, 20}, Qt::AlignHCenter, screen), QPoint(240, 70));
    EXPECT_EQ(PopupPosition({200, 100}, {700, 470, 80, 20}, Qt::AlignLeft, screen), QPoint(599, 370));
}

} // namespace
} // namespace kovalt
