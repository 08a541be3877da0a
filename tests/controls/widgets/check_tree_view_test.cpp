/*
 * Clicks the boxes and labels of a small tree and checks how ticks spread to parents and children,
 * what gets selected and how siblings are sorted. One tree serves them all: top holds group, which
 * holds the leaves first and second. Clicks go through the viewport at the place the view reports
 * for a box, so the tree must be shown and expanded before the first one.
 */
#include "controls/widgets/check_tree_view.h"
#include "platform/strings.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class CheckTree : public testing::Test
{
protected:
    CheckTree()
    {
        // The member initializers below have built the whole tree by now, so this and expandAll
        // reach all four nodes.
        view.UncheckAll();
        view.expandAll();
        view.show();
    }

    void ClickBox(const TExTreeNode* node)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CheckBoxRect(*node).center());
    }

    /// A digit for each node: 1 unchecked, 2 grayed, 3 checked.
    std::string States() const
    {
        // In the order top, group, first, second: "2231" means that both parents are grayed, first
        // is checked and second isn't.
        std::string states;
        for (const TExTreeNode* node : view.Items())
            states += std::to_string(static_cast<int>(node->GetCheckState()));
        return states;
    }

    // Has to stay ahead of the nodes, whose initializers add them to it in order of declaration,
    // each parent before its children.
    TExTreeView view;
    TExTreeNode* top = view.AddChildObject(nullptr, u"top"_s);
    TExTreeNode* group = view.AddChildObject(top, u"group"_s);
    TExTreeNode* first = view.AddChildObject(group, u"first"_s, 1);
    TExTreeNode* second = view.AddChildObject(group, u"second"_s, 2);
};

TEST_F(CheckTree, BoxesFollowEachOtherAsTheModeSays)
{
    struct Case
    {
        TCheckMode mode;
        bool recursive;
        std::vector<TExTreeNode*> clicks;
        const char* states;
    };
    using enum TCheckMode;
    // Clicks add up within a case. For {top, first, second} the first click checks all four; each
    // leaf is then cleared, and with the second one the parents are empty too: "1111". Without
    // recursion only the clicked node changes, and cmManualGray passes through gray before
    // checked.
    const Case cases[] = {
        {cmFullAutoGray, true, {first}, "2231"},      {cmFullAutoGray, true, {first, second}, "3333"},
        {cmFullAutoGray, true, {first, top}, "3333"}, {cmFullAutoGray, true, {top, first, second}, "1111"},
        {cmFullAutoGray, false, {group}, "1311"},     {cmHalfAutoGray, true, {first}, "2221"},
        {cmManualGray, true, {group, group}, "1333"}, {cmNoGray, true, {first}, "3331"},
    };
    for (const Case& c : cases) {
        view.UncheckAll();
        view.SetCheckMode(c.mode);
        view.SetIsRecurCheck(c.recursive);
        for (const TExTreeNode* node : c.clicks)
            ClickBox(node);
        EXPECT_EQ(States(), c.states);
    }
    // Left from the last case, "3331": top, group and first are checked, but only first is a leaf.
    EXPECT_EQ(view.CheckedCount(), 3);
    EXPECT_EQ(view.CheckedLeafCount(), 1);
}

TEST_F(CheckTree, TheBoxChecksAndTheLabelSelects)
{
    const QSignalSpy selections(&view, &TExTreeView::OnSelected);
    view.SetUIStyle(TUIStyle::usXP);
    ClickBox(first);
    EXPECT_EQ(view.GetSelected(), nullptr);
    EXPECT_EQ(view.HotNode(), first);

    // Thirty pixels right of the box lies the label. The second click hits a node already
    // selected, so it sends no further signal.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.CheckBoxRect(*second).center() + QPoint(30, 0));
    EXPECT_EQ(view.GetSelected(), second);
    EXPECT_EQ(selections.count(), 1);
    EXPECT_EQ(States(), "2231");

    view.SetShowCheckBox(false);
    EXPECT_TRUE(view.CheckBoxRect(*first).isEmpty());
}

TEST_F(CheckTree, SortsEveryLevelByTheOwnersRule)
{
    // A positive result puts a after b. For first and second that is 2 - 1 = 1, so the higher
    // number comes first.
    view.OnCompare = [](const TExTreeNode& a, const TExTreeNode& b) { return b.Data().toInt() - a.Data().toInt(); };
    view.SortByCompareEvent();
    EXPECT_EQ(second->GetNextSibling(), first);
    EXPECT_EQ(second->GetPrevSibling(), nullptr);
}

} // namespace
} // namespace kovalt
