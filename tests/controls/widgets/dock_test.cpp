/*
 * Docks a pane in a panel on the right of a window, then closes, drags and resizes it with
 * simulated mouse input. The panel's handlers can veto closing and docking or widen the area that
 * accepts a drop. Input goes to the pane's grabber, and events are processed after layout changes
 * so that positions are current.
 */
#include "controls/widgets/dock_panel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class Docking : public testing::Test
{
protected:
    Docking()
    {
        owner.resize(600, 400);
        // The panel takes x 450 to 599 of the owner's 600, which decides below which points lie
        // inside it.
        panel.setGeometry(450, 0, 150, 400);
        owner.show();
        pane.ManualDock(panel);
        pane.show();
        QApplication::processEvents();
    }

    // The box is asked for on each click, as its place may change with the edge the panel is
    // aligned to.
    void ClickClose() { QTest::mouseClick(&grabber, Qt::LeftButton, {}, grabber.CloseBox().center()); }

    void DragTo(const QPoint& ownerPoint)
    {
        const QPoint target = owner.mapToGlobal(ownerPoint);
        QTest::mousePress(&grabber, Qt::LeftButton, {}, {5, 5});
        QTest::mouseMove(&grabber, grabber.mapFromGlobal(target));
        // Converted again, because the move may have shifted the pane; the release has to hit the
        // same point on the screen.
        QTest::mouseRelease(&grabber, Qt::LeftButton, {}, grabber.mapFromGlobal(target));
        QApplication::processEvents();
    }

    QWidget owner;
    // Declared after owner, so it is destroyed first and takes itself off its parent, which would
    // otherwise delete a member.
    TDockPanel panel{&owner};
    DockableWindow& pane = *new DockableWindow(owner);
    DockGrabber& grabber = *pane.findChild<DockGrabber*>();
};

TEST_F(Docking, TheOwnerCanRefuseTheCloseButton)
{
    for (const Qt::Edge edge : {Qt::RightEdge, Qt::BottomEdge}) {
        for (const bool closes : {false, true}) {
            panel.SetAlign(edge);
            panel.SetCanCloseDockedControl(closes);
            // The round before ended with the pane closed.
            pane.show();
            QApplication::processEvents();
            panel.OnCloseBtnClick = [](bool& accept) { accept = false; };
            ClickClose();
            EXPECT_TRUE(pane.isVisible());
            panel.OnCloseBtnClick = nullptr;
            ClickClose();
            // Expected for both values of closes: without a handler the button hides the pane
            // either way.
            EXPECT_FALSE(pane.isVisible());
        }
    }
}

TEST_F(Docking, WithoutACloseButtonItsCornerBelongsToTheCaption)
{
    // Read while the button is still there, to know which spot the caption takes over.
    const QPoint corner = grabber.CloseBox().center();
    const QSignalSpy doubleClicks(&pane, &DockableWindow::CaptionDoubleClicked);
    panel.SetShowCloseButton(false);
    QTest::mouseClick(&grabber, Qt::LeftButton, {}, corner);
    QTest::mouseDClick(&grabber, Qt::LeftButton, {}, corner);
    EXPECT_TRUE(pane.isVisible());
    EXPECT_EQ(doubleClicks.count(), 1);
}

TEST_F(Docking, DraggingFloatsThePaneAndDocksItAgain)
{
    const QSignalSpy drops(&panel, &TDockPanel::OnDockDrop);
    DragTo({100, 100});
    EXPECT_TRUE(pane.Floating() && pane.isWindow() && pane.isVisible());
    EXPECT_EQ(panel.DockClientCount(), 0);

    panel.OnDockOver = [](DockableWindow&, QRect&, bool& accept) { accept = false; };
    // Inside the panel, so only the handler's refusal keeps the pane floating.
    DragTo({500, 100});
    EXPECT_TRUE(pane.Floating());

    panel.OnDockOver = nullptr;
    // Moves the left edge of the drop area from 450 to 350, so that 400, outside the panel itself,
    // docks.
    panel.OnGetSiteInfo = [](DockableWindow&, QRect& influence, bool&) { influence.adjust(-100, 0, 0, 0); };
    DragTo({400, 200});
    EXPECT_EQ(pane.HostDockSite(), &panel);
    EXPECT_TRUE(pane.isVisible());
    // The refused drop isn't reported.
    EXPECT_EQ(drops.count(), 1);
}

TEST_F(Docking, ChildrenGrowWithThePanelWhenAsked)
{
    auto* child = new QWidget(&panel);
    child->resize(50, 100);
    panel.SetSizeByScale(true);
    panel.resize(300, 200);
    // The panel goes from 150 x 400 to 300 x 200, so the child's width doubles and its height
    // halves.
    EXPECT_EQ(child->size(), QSize(100, 50));
}

} // namespace
} // namespace kovalt
