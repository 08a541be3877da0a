#include "controls/combos/drop_down_window.h"
#include "controls/combos/list_combo_boxes.h"
#include "controls/grid/grid_fixture.h"

#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace kovalt {
namespace {

class Combos : public GridFixture
{
protected:
    void Place(TDornCustomComboBox& combo)
    {
        combo.setParent(&window);
        combo.move(200, 250);
        combo.show();
        combo.setFocus();
        combo.OnChanged = [&] { log << combo.Text(); };
    }

    static void ClickIn(const QWidget& widget, QPoint position)
    {
        QTest::mouseClick(widget.window()->windowHandle(), Qt::LeftButton, {}, widget.mapTo(widget.window(), position));
    }

    static void ClickItem(const ListComboBox& combo, int index)
    {
        const QListWidget& list = combo.ListBox();
        ClickIn(*list.viewport(), list.visualItemRect(list.item(index)).center());
    }
};

TEST_F(Combos, CompletesOnlyWhileTheUserTypes)
{
    TDornComboBox combo;
    Place(combo);
    combo.SetItems({u"1001"_s, u"10"_s, u"人工费"_s});
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), u"10"_s);
    combo.SetItemIndex(3);
    EXPECT_EQ(log, (QStringList{u"10"_s, QString()}));

    Type(u"1"_s);
    EXPECT_EQ(combo.lineEdit()->selectedText(), u"001"_s);
    EXPECT_EQ(combo.ItemIndex(), 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(combo.Text(), u"1"_s);
    EXPECT_EQ(combo.ItemIndex(), -1);
    Key(Qt::Key_Backspace);
    Compose({}, u"人"_s);
    EXPECT_EQ(combo.ItemIndex(), 2);
}

TEST_F(Combos, ListPicksByMouseAndKeyboard)
{
    TDornComboBox combo;
    Place(combo);
    combo.AddItem(u"人工"_s, 1);
    combo.AddItem(u"材料"_s, 4);
    ClickIn(combo, {combo.width() - 6, 8});
    ASSERT_TRUE(combo.DroppedDown());
    ClickItem(combo, 1);
    EXPECT_FALSE(combo.DropDownWindow().isVisible());
    EXPECT_EQ(combo.ItemData(combo.ItemIndex()), 4);

    Key(Qt::Key_Down, Qt::AltModifier);
    Key(Qt::Key_Up);
    Key(Qt::Key_Escape);
    EXPECT_EQ(combo.Text(), u"材料"_s);
    combo.OnSelectItem = [](int, QString& text) { text += u'!'; };
    Key(Qt::Key_Down, Qt::AltModifier);
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_EQ(log, (QStringList{u"材料"_s, u"人工!"_s}));
    EXPECT_THROW(combo.Assign(TDornChkListComboBox()), EDornComboBox);
}

TEST_F(Combos, ChecksMakeTheTextAndCancellingRestoresIt)
{
    TDornChkListComboBox combo;
    Place(combo);
    combo.SetItems({u"a"_s, u"b"_s, u"c"_s});
    combo.SetText(u"C; b;"_s);
    EXPECT_EQ(combo.CheckedItems(), QStringList{u"c"_s});

    TDropDownWindow& popup = combo.DropDownWindow();
    const std::pair<std::function<void()>, QString> closings[] = {
        {[&] {
             ClickIn(popup.CancelButton(), {5, 5});
         },
         u"C; b;"_s},
        {[&] {
             ClickIn(window, {20, 20});
         },
         u"C; b;"_s},
        {[&] {
             ClickIn(popup.OkButton(), {5, 5});
         },
         u"a;c"_s},
        {[&] {
             ClickIn(combo, {combo.width() - 6, 8});
         },
         u"c"_s},
    };
    for (const auto& [close, text] : closings) {
        combo.DropDown();
        ClickItem(combo, 0);
        close();
        EXPECT_FALSE(combo.DroppedDown());
        EXPECT_EQ(combo.Text(), text);
    }
    combo.SetMultiSelect(false);
    combo.DropDown();
    ClickItem(combo, 1);
    EXPECT_EQ(combo.Text(), u"b"_s);
}

TEST_F(Combos, WindowOpensWhereThereIsRoomAndKeepsItsSize)
{
    TDornCustomizeComboBox combo;
    Place(combo);
    combo.SetControl(new QListWidget);
    TDropDownWindow& popup = combo.DropDownWindow();
    combo.DropDown();
    EXPECT_TRUE(popup.DroppedBelow());
    const QPoint grip = popup.GripRect().center();
    QTest::mousePress(popup.windowHandle(), Qt::LeftButton, {}, grip);
    QTest::mouseMove(popup.windowHandle(), grip + QPoint(55, -140));
    QTest::mouseRelease(popup.windowHandle(), Qt::LeftButton, {}, grip + QPoint(55, -140));
    Key(Qt::Key_Return);
    EXPECT_EQ(combo.DropDownBox().Width, 200);
    EXPECT_EQ(combo.DropDownBox().Height(), 35);

    const QRect screen = combo.screen()->geometry();
    window.move(screen.right() - 300, screen.bottom() - 300);
    combo.DropDownBox().SetHeight(150);
    combo.DropDown();
    EXPECT_FALSE(popup.DroppedBelow());
    EXPECT_EQ(popup.geometry().bottom() + 1, combo.mapToGlobal(QPoint()).y());
    EXPECT_EQ(popup.geometry().right(), screen.right() - 1);
    EXPECT_LT(popup.GripRect().top(), 5);
}

TEST_F(Combos, AcceptingEndsAGridsEdit)
{
    auto* const combo = new TDornComboBox(&grid);
    combo->hide();
    combo->SetItems({u"m3"_s, u"t"_s});
    grid.OnGetCellEditor = [&](QPoint, QWidget*& control) { control = combo; };
    grid.OnEditorSaveCell = [&](QPoint cell, QWidget*) { grid.GetCellAt(cell).SetText(combo->Text()); };
    Key(Qt::Key_F2);
    Key(Qt::Key_Down, Qt::AltModifier);
    ClickItem(*combo, 1);
    EXPECT_FALSE(grid.IsEditing());
    Key(Qt::Key_Down);
    Type(u"m"_s);
    Key(Qt::Key_Down);
    EXPECT_EQ(Texts({1, 1, 2, 3}), u"t;m3"_s);
    EXPECT_EQ(Current(), QPoint(1, 3));
}

} // namespace
} // namespace kovalt
