/*
 * Works the real windows in place of a user and reads back the figures a test compares. Where an
 * action opens a dialog, the expected answer is registered before the action runs. Closing a
 * section stores its totals by name, and SumOfSections draws on that store. A failed ASSERT ends
 * only the method it stands in; the calling test goes on.
 */
#include "day_fixture.h"

#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "views/bills/bills_view.h"
#include "views/gather/gathering_window.h"
#include "views/manager/build_project_pane.h"
#include "views/rations/adjust/adjust_view.h"
#include "views/rations/sub_item_view.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace kovalt {

SectionTotals TotalsOf(const TKvProject& project)
{
    const TKvBillsTree& tree = project.BillsTree();
    SectionTotals totals{.grandTotal = tree.FindItem(FixedBill::GrandTotal)->Record().TotalPrice(),
                         .chapters = tree.FindItem(FixedBill::Chapters)->Record().TotalPrice()};
    // Adds up direct children only, since a chapter's total price is taken to cover the bills
    // below it.
    for (const TKvBillsItem* chapter = tree.FindItem(FixedBill::Chapters)->FirstChild(); chapter;
         chapter = chapter->NextSibling())
        totals.chapterSum += chapter->Record().TotalPrice();
    return totals;
}

const TKvBillsItem* ChapterNamed(const TKvProject& project, const QString& name)
{
    const TKvBillsItem* chapter = project.BillsTree().FindItem(FixedBill::Chapters)->FirstChild();
    while (chapter && chapter->GetName() != name)
        chapter = chapter->NextSibling();
    return chapter;
}

// The program ends before the folders go.
DayFixture::~DayFixture()
{
    Stop();
}

// The program stops before the folder changes. Earlier folders stay in m_folders until the fixture
// goes, and m_mail is separate from them, so files put there can be picked up after the move.
void DayFixture::MoveToNewUserFolder()
{
    Stop();
    m_folders.push_back(std::make_unique<TemporaryHome>());
    RestartOnNewFolder();
    ASSERT_EQ(Catalogue().FindBuildProjectByName(kRoad), nullptr);
}

void DayFixture::OpenSection(const QString& name)
{
    MainWindow().ShowManager(true);
    Manager().ShowNode(NodeAt(m_roadPath + u'\\' + name).ID());
    Settle();
    Run(u"actnOpenSection");
    ASSERT_EQ(Project().BaseData().GetProjectName(), name);
}

void DayFixture::CloseSection()
{
    // Read while the section is still open. Closing the same section again later replaces its
    // stored totals.
    const SectionTotals totals = TotalsOf(Project());
    EXPECT_EQ(totals.chapters, totals.chapterSum) << Project().BaseData().GetProjectName().toStdString();
    m_totals[Project().BaseData().GetProjectName()] = totals;
    Run(u"actnSave");
    // The program asks before closing even a section that was just saved.
    ExpectQuestion(u"是否保存？"_s, Answer::No);
    Run(u"actnClose");
}

void DayFixture::SelectRoad()
{
    MainWindow().ShowManager(true);
    Manager().ShowNode(RoadID());
    Settle();
}

// The catalogue decides which sections count. One that was never closed through CloseSection has
// no stored totals, and at() throws.
Currency DayFixture::SumOfSections() const
{
    Currency sum;
    for (const TProjChapterSum& section : Catalogue().ListSectionSums(RoadID()))
        sum += m_totals.at(section.name).grandTotal;
    return sum;
}

void DayFixture::EnterRoadProperty(const QString& page, const QString& caption, const QString& text) const
{
    auto& pages = Child<BuildProjectPane>(Manager());
    for (int index = 0; index < pages.count(); ++index) {
        if (pages.tabText(index) == page)
            pages.setCurrentIndex(index);
    }
    // Taken only after the page was switched. If no tab has the given name, the page that was
    // already in front is used.
    auto* shown = qobject_cast<TWQGrid*>(pages.currentWidget());
    ASSERT_NE(shown, nullptr) << page.toStdString();
    TWQGrid& grid = *shown;
    Focus(grid);
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (grid.GetCellText({0, row}) == caption)
            grid.Selection().SetCurrent({grid.ColCount() - 1, row});
    }
    // An unknown caption leaves the selection where it was, so this check keeps the text from
    // being typed into another property's row.
    ASSERT_EQ(grid.GetCellText({0, grid.Selection().Current().y()}), caption);
    Type(text);
    Key(Qt::Key_Return);
}

TWQGrid& DayFixture::BillsGrid() const
{
    return View<TKvBillsView>().Grid();
}

// Throws rather than returning a negative row, so callers can pass the result straight on to a
// click.
int DayFixture::RowNamed(const QString& name) const
{
    const int row = FindRow(BillsGrid(), u"Name", name);
    if (row < 0)
        throw std::logic_error("no bill " + name.toStdString());
    return row;
}

Currency DayFixture::GrandTotal() const
{
    Settle();
    return Project().BillsTree().FindItem(FixedBill::GrandTotal)->Record().TotalPrice();
}

void DayFixture::AddRation(const QString& bill, const QString& code)
{
    ClickCell(BillsGrid(), RowNamed(bill), u"Name");
    // The bill was clicked first, so the count is that of its rations and also the index of the
    // blank row: with two rations, rows 0 and 1 are taken and 2 is blank.
    const int blank = Project().RationData().lmvRations().RecordCount();
    TypeInCell(RationGrid(), blank, u"Code", code);
    EXPECT_EQ(CellText(RationGrid(), blank, u"Code"), code);
}

TWQGrid& DayFixture::RationGrid(const QString& name) const
{
    return Child<TWQGrid>(View<TKvBillsSubItemView>(), name);
}

int DayFixture::CountRations(const TKvBillsItem& top) const
{
    int count = 0;
    for (const TKvBillsItem* bill : top.Descendants())
        count += static_cast<int>(Project().RationData().ListBillRations(bill->ID()).size());
    return count;
}

void DayFixture::OpenAdjustTab(const QString& caption) const
{
    auto& tabs = Child<QTabBar>(View<TKvBillsSubItemView>().AdjustView());
    // Clicks the middle of the tab as a user would. A caption that matches no tab causes no click
    // and no error.
    for (int index = 0; index < tabs.count(); ++index) {
        if (tabs.tabText(index) == caption)
            QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    }
    Settle();
}

void DayFixture::EnterResourcePage()
{
    ExpectNotice(u"您尚未选择车船税养路费标准"_s);
    Run(u"actnShowGLJs");
}

// Skips the header rows, looks for the name in column 0 and returns column 1 as x and the row as
// y.
QPoint DayFixture::ValueCell(const TWQGrid& grid, const QString& name)
{
    for (int row = grid.FixedRowCount(); row < grid.RowCount(); ++row) {
        if (grid.GetCellText({0, row}) == name)
            return {1, row};
    }
    throw std::logic_error("no row " + name.toStdString());
}

TKvProjectGatherForm& DayFixture::GatherWindow()
{
    // Hidden windows are passed over, so a gathering window that was closed but still exists is
    // not returned.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TKvProjectGatherForm*>(widget); form && form->isVisible())
            return *form;
    }
    throw std::logic_error("no gathering window");
}

// Leaves out hidden buttons. Several may share a caption, and the caller then picks one by its
// index in the list.
QList<QPushButton*> DayFixture::ButtonsOf(const QWidget& window, const QString& caption)
{
    QList<QPushButton*> found;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == caption)
            found += button;
    }
    return found;
}

// Without the variable nothing happens, not even the resizing. A window passed in keeps its new
// size afterwards, while the main window is taken as it is. The name "priced" gives the file
// day-priced.png.
void DayFixture::Snapshot(const QString& name, QWidget* window) const
{
    const QString folder = qEnvironmentVariable("KOVALT_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    if (window)
        window->resize(1286, 688); // as on a screen of 1366 × 768, which the off-screen one is not
    Settle();
    (window ? window : &MainWindow())->grab().save(folder + u"/day-"_s + name + u".png"_s);
}

} // namespace kovalt
