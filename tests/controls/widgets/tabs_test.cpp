/*
 * Checks a tab strip on its own, then page controls that keep a strip and its pages in step. The
 * tests act through clicks, key presses and the list of tabs, and read back the selection, the
 * scroll position and the signals sent. A spy is created after the setup it should not count.
 * Positions in the strip and positions among the pages differ as soon as a tab is hidden.
 */
#include "controls/widgets/page_control.h"
#include "controls/widgets/pages.h"
#include "controls/widgets/tab_scroller.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

void ClickTab(TDornTabSet& tabs, int index)
{
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(index).center());
}

/// Eight tabs of 40 pixels with edges of 14: beside the scroller, three fit.
class TabStrip : public testing::Test
{
protected:
    TabStrip()
    {
        TabSetLook look = kStandardTabs;
        look.Style = TDornTabStyle::tsOwnerDraw;
        // A fixed width keeps the pixel positions in these tests independent of the font.
        tabs.OnMeasureTab = [](int, int& width) { width = 40; };
        tabs.SetLook(look);
        tabs.SetTabs(u"a b c d e f g h"_s.split(u' '));
        tabs.resize(240, 25);
        tabs.show();
    }

    TDornTabSet tabs;
};

TEST_F(TabStrip, ScrollsToTheSelectedTabAndWithItsArrows)
{
    EXPECT_EQ(tabs.VisibleTabs(), 3);
    tabs.SetTabIndex(6);
    // Scrolling goes just far enough: with three tabs in view, tab 6 comes in last behind 4 and 5.
    // Going back to 2 makes it the first.
    EXPECT_EQ(tabs.FirstIndex(), 4);
    tabs.SetTabIndex(2);
    EXPECT_EQ(tabs.FirstIndex(), 2);

    auto* scroller = tabs.findChild<TDornScroller*>();
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(scroller->findChildren<QToolButton*>().last(), Qt::LeftButton);
    // Five clicks from 2 would reach 7, but the strip stops once the last three of eight tabs
    // show: 8 - 3 = 5.
    EXPECT_EQ(tabs.FirstIndex(), 5);

    tabs.resize(600, 25);
    EXPECT_EQ(tabs.FirstIndex(), 0);
    EXPECT_FALSE(scroller->isVisible());
}

TEST_F(TabStrip, ARefusedOrImpossibleChangeLeavesTheSelection)
{
    const QSignalSpy clicks(&tabs, &TDornTabSet::OnClick);
    tabs.OnChange = [](int newTab, bool& allow) { allow = newTab != 2; };
    ClickTab(tabs, 2);
    EXPECT_THROW(tabs.SetTabIndex(8), Error);
    EXPECT_EQ(tabs.TabIndex(), 0);
    // Neither the refused click nor the index past the end (0 to 7 are valid) may send OnClick.
    EXPECT_EQ(clicks.count(), 0);

    // Midway between the second and the third tab.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, {19 + 54 + 40 + 7, 22});
    // The click is at x = 120: tabs start at 19 and repeat every 54, so the second spans 73 to
    // 113, and half of the 14-pixel edge adds 7. The shared edge counts for the tab on its left.
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(TabStrip, TheSelectionFollowsChangesOfTheList)
{
    tabs.SetTabIndex(7);
    const QSignalSpy clicks(&tabs, &TDornTabSet::OnClick);
    tabs.Tabs().Insert(0, u"new"_s);
    EXPECT_EQ(tabs.TabIndex(), 8);
    // An insertion before the selected tab only moves its index from 7 to 8, so it is no click.
    // Deleting the selected tab does select another one, and that is counted.
    EXPECT_EQ(clicks.count(), 0);
    tabs.Tabs().Delete(8);
    EXPECT_EQ(tabs.TabIndex(), 7);
    EXPECT_EQ(clicks.count(), 1);
    tabs.Tabs().Clear();
    EXPECT_EQ(tabs.TabIndex(), -1);
}

TEST_F(TabStrip, APointerRestingOnATabShowsItsHint)
{
    tabs.Tabs().SetHint(1, u"示例公路 / 示例清单标段"_s);
    // Sending the event directly avoids waiting for the tooltip delay.
    const auto restOn = [this](int index) {
        const QPoint place = tabs.TabRect(index).center();
        QHelpEvent event(QEvent::ToolTip, place, tabs.mapToGlobal(place));
        QApplication::sendEvent(&tabs, &event);
    };
    restOn(2);
    EXPECT_FALSE(QToolTip::isVisible());
    restOn(1);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"示例公路 / 示例清单标段"_s);
    // The tooltip is shared by the whole process and would otherwise still be showing in a later
    // test.
    QToolTip::hideText();
}

class Notebook : public testing::Test
{
protected:
    Notebook() { control.show(); }

    // The order of these members matters: the pages are added to control, and tabs is looked up
    // inside it. The pointers do not own their pages, so they dangle once a test deletes one.
    TDornPageControl control;
    TDornPage* a = control.AddPage(u"A"_s, new QLineEdit);
    TDornPage* b = control.AddPage(u"B"_s, new QLineEdit);
    TDornPage* c = control.AddPage(u"C"_s, new QLineEdit);
    TDornTabSet& tabs = *control.findChild<TDornTabSet*>();
};

TEST_F(Notebook, HiddenTabsAreLeftOut)
{
    b->SetTabVisible(false);
    EXPECT_EQ(tabs.Tabs().Captions().join(u""), u"AC"_s);
    // With B hidden, position 1 in the strip is C, though C is the third page.
    ClickTab(tabs, 1);
    EXPECT_EQ(control.ActivePage(), c);
    EXPECT_TRUE(c->isVisible() && !a->isVisible());

    c->SetTabVisible(false);
    EXPECT_EQ(control.ActivePage(), a);
    EXPECT_EQ(tabs.TabIndex(), 0);

    control.SetShowTabs(false);
    QApplication::processEvents();
    EXPECT_EQ(a->geometry(), control.rect());
}

TEST_F(Notebook, ARefusedChangeKeepsPageAndTab)
{
    const QSignalSpy changes(&control, &TDornPages::OnActivePageChanged);
    control.OnActivePageChangeing = [](TDornPage*, bool& allow) { allow = false; };
    ClickTab(tabs, 1);
    EXPECT_EQ(control.ActivePage(), a);
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_EQ(changes.count(), 0);

    delete a;
    // The handler still refuses every change, but it cannot keep a deleted page active; with no
    // page before it, the next one takes over.
    EXPECT_EQ(control.ActivePage(), b);
}

TEST_F(Notebook, RemovingAPageActivatesTheOneBeforeIt)
{
    delete c;
    // A was the active page, yet B becomes active: removal selects the neighbour of the removed
    // page, even if that page was not the active one.
    EXPECT_EQ(control.ActivePage(), b);
    control.RemovePage(b);
    EXPECT_EQ(control.ActivePage(), a);
    control.RemovePage(a);
    EXPECT_EQ(control.ActivePageIndex(), -1);
}

TEST(PageControl, WithoutBorderTheSheetFillsIt)
{
    TKvPageControl control;
    auto* sheet = new QWidget;
    control.addTab(sheet, u"A"_s);
    control.addTab(new QWidget, u"B"_s);
    control.resize(200, 100);
    control.show();
    QTest::keyClick(&control, Qt::Key_Tab, Qt::ControlModifier);
    // Ctrl+Tab must not move to the second tab.
    EXPECT_EQ(control.currentIndex(), 0);
    EXPECT_EQ(sheet->size(), control.size());

    control.SetShowBorder(true);
    QApplication::processEvents();
    EXPECT_LT(sheet->height(), 90);
}

} // namespace
} // namespace kovalt
