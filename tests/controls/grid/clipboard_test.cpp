#include "controls/grid/clipboard/clip_cache.h"
#include "controls/grid/clipboard/clip_list.h"
#include "controls/grid/clipboard/grid_clipboard.h"
#include "controls/grid/grid_fixture.h"
#include "platform/errors.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

namespace kovalt {
namespace {

using GridClipboard = GridFixture;
using testing::ElementsAre;

QClipboard& Clipboard()
{
    return *QApplication::clipboard();
}

TEST_F(GridClipboard, CutAndPasteCarryTabsAndLineBreaks)
{
    Fill({1, 0}, u"甲,乙;a\tb,6\";x\ny,"_s);
    grid.Selection().SelectRect({1, 1}, {2, 2});
    grid.CopyWithTitles({1, 1, 3, 2});
    EXPECT_EQ(Clipboard().text(), u"甲\t乙\r\n\"a\tb\"\t6\"\r\n"_s);

    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Texts({1, 1, 3, 3}), u",;,"_s);
    Click(At(3, 3));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Texts({3, 3, 5, 5}), u"a\tb,6\";x\ny,"_s);
    EXPECT_EQ(Current(), QPoint(3, 4));

    grid.PasteTransposed(CellRect::Of({1, 1}));
    EXPECT_EQ(Texts({1, 1, 3, 3}), u"a\tb,x\ny;6\","_s);
}

TEST_F(GridClipboard, APasteStopsAtTheEdgeUnlessTheGridGrows)
{
    Clipboard().setText(u"A\t1\nB\t2\nC\t3\n"_s);
    grid.PasteFromClipboard(CellRect::Of({4, 4}));
    grid.SetColCount(6);
    grid.SetRowCount(6);
    EXPECT_EQ(Texts({4, 4, 6, 6}), u"A,;,"_s);

    grid.Hooks().afterPasteRow = [&](int row) { grid.SetRowCount(row + 2); };
    grid.PasteFromClipboard(CellRect::Of({1, 5}));
    EXPECT_EQ(Texts({1, 5, 3, 8}), u"A,1;B,2;C,3"_s);

    CellRect offered;
    grid.OnCustomPaste = [&](const CellRect& target, const TWqSheet&) { offered = target; };
    grid.PasteFromClipboard(CellRect::Of({5, 8}));
    EXPECT_EQ(offered, (CellRect{5, 8, 7, 11}));
}

TEST_F(GridClipboard, ARefusedOrFailedPasteLeavesTheGridInOrder)
{
    Clipboard().setText(u"a\nb\nc"_s);
    grid.OnBeforePaste = [](const CellRect&, bool& allow) { allow = false; };
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(1, 1), QString());
    EXPECT_EQ(Current(), QPoint(1, 3));

    grid.OnBeforePaste = {};
    grid.Hooks().beforePasteRow = [&](int row) { log << u"<%1"_s.arg(row); };
    grid.Hooks().afterPasteRow = [&](int row) { log << u"%1>"_s.arg(row); };
    grid.Hooks().setText = [](QPoint, QString& text) {
        if (text == u"b")
            throw Error(u"坏"_s);
    };
    grid.SetCurrentRow(1);
    ExpectError(u"坏"_s);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(log.join(u' '), u"<1 1> <2 2>"_s);
    EXPECT_FALSE(grid.IsPasting());
}

TEST_F(GridClipboard, NoticesMergedCellsOfASpreadsheet)
{
    for (const bool merged : {true, false}) {
        auto* data = new QMimeData;
        data->setData(u"XML Spreadsheet"_s, merged ? "<Cell ss:MergeDown='1'/>" : "<Cell/>");
        Clipboard().setMimeData(data);
        EXPECT_EQ(ClipboardHasMergedCells(), merged);
    }
}

TEST_F(GridClipboard, TheHistoryRecordsOnlyWhileItIsOn)
{
    constexpr auto kHotKey = Qt::ControlModifier | Qt::ShiftModifier;
    TWqClipCache history(&window);
    Clipboard().setText(u"one"_s);
    EXPECT_TRUE(history.Entries().isEmpty());

    history.SetMaxItemCount(3);
    history.SetActive(true);
    for (const QString& text : {u"two"_s, u"ONE"_s, u" three\r\nmore"_s, u"four"_s})
        Clipboard().setText(text);
    Key(Qt::Key_C, kHotKey);
    EXPECT_EQ(history.HintText(), u"[剪贴板, 2/3]  前翻:Ctrl+Shift+C\n\nthree"_s);
    Key(Qt::Key_C, kHotKey);
    Key(Qt::Key_C, kHotKey);
    EXPECT_EQ(Clipboard().text(), u"two"_s);
    EXPECT_THAT(history.Entries(), ElementsAre(u"two"_s, u" three\r\nmore"_s, u"four"_s));

    Key(Qt::Key_L, kHotKey);
    auto* list = window.findChild<TWqPopupListBox*>();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(Clipboard().text(), u"four"_s);

    history.SetActive(false);
    EXPECT_EQ(window.findChild<TWqPopupListBox*>(), nullptr);
    EXPECT_TRUE(history.Entries().isEmpty());
}

} // namespace
} // namespace kovalt
