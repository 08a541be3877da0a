/*
 * Keeps a list of pages in step with a stacked layout and, in the page control, mirrors the
 * visible pages as tabs. Turning a page goes through the virtual ChangeActivePage, where a handler
 * may refuse, and then ShowPage, which records the page and announces it. Pages and containers
 * point at each other without ownership in those pointers, so both destructors cut the link. A
 * click on a tab activates the page first; the strip then follows the page that is really active.
 */
#include "controls/widgets/pages.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kovalt {

TDornPage::TDornPage(const QString& caption)
{
    setWindowTitle(caption);
}

TDornPage::~TDornPage()
{
    if (m_container)
        m_container->RemovePage(this);
}

void TDornPage::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (m_container)
        m_container->PageChanged();
}

void TDornPage::SetTabName(const QString& name)
{
    m_tabName = name;
    if (m_container)
        setObjectName(m_container->objectName() + name);
    // In a container named "book", the tab name "One" makes the object name "bookOne". An empty
    // caption or the caption "bookOne" then becomes "One"; another caption stays.
    if (Caption().isEmpty() || Caption() == objectName())
        SetCaption(name);
}

void TDornPage::SetTabVisible(bool visible)
{
    // The new value is stored before the container is told, because the container reads it back
    // when it rebuilds its tabs.
    if (std::exchange(m_tabVisible, visible) != visible && m_container)
        m_container->PageChanged();
}

int TDornPage::TabIndex() const
{
    if (!m_tabVisible || !m_container)
        return -1;
    const auto& pages = m_container->Pages();
    // Counts the visible pages ahead of this one: with A shown, B hidden and C shown, C has index
    // 1.
    return static_cast<int>(
        std::ranges::count_if(pages.begin(), std::ranges::find(pages, this), &TDornPage::TabVisible));
}

TDornPages::TDornPages(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_stack(new QStackedLayout)
{
    m_layout->setContentsMargins({});
    m_layout->setSpacing(0);
    m_layout->addLayout(m_stack, 1);
    resize(300, 200);
    // Page object names begin with the container's name, so renaming the container has to renew
    // them.
    connect(this, &QObject::objectNameChanged, this, [this] {
        for (TDornPage* page : m_pages) {
            if (!page->TabName().isEmpty())
                page->SetTabName(page->TabName());
        }
    });
}

TDornPages::~TDornPages()
{
    // The child pages are destroyed later, by the QWidget destructor. Without this their own
    // destructors would call RemovePage on a container whose members are gone.
    for (TDornPage* page : m_pages)
        page->m_container = nullptr;
}

TDornPage* TDornPages::AddPage(const QString& caption, QWidget* content)
{
    auto* page = new TDornPage(caption);
    if (content) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins({});
        layout->addWidget(content);
    }
    InsertPage(page);
    return page;
}

void TDornPages::InsertPage(TDornPage* page)
{
    // Leaving the former container first keeps a page from being listed in two containers.
    if (page->m_container)
        page->m_container->RemovePage(page);
    page->m_container = this;
    m_pages.push_back(page);
    m_stack->addWidget(page);
    // Offers the first page rather than the new one. If a handler refused it earlier and nothing
    // is active, the next insertion offers it again.
    if (!m_activePage)
        ChangeActivePage(m_pages.front());
}

void TDornPages::RemovePage(TDornPage* page)
{
    const auto found = std::ranges::find(m_pages, page);
    if (found == m_pages.end())
        return;
    const int position = static_cast<int>(found - m_pages.begin());
    m_pages.erase(found);
    m_stack->removeWidget(page);
    page->m_container = nullptr;
    page->hide();

    // Removing position 2 picks position 1, removing position 0 picks the new first page, and
    // removing the only page picks null.
    TDornPage* const successor = m_pages.empty() ? nullptr : m_pages[std::max(position - 1, 0)];
    ChangeActivePage(successor);
    // Nobody can insist on a page that has left.
    if (m_activePage == page)
        ShowPage(successor);
}

int TDornPages::ActivePageIndex() const
{
    // The stack index equals the index in the page list, since both are appended to and removed
    // from together.
    return m_activePage ? m_stack->indexOf(m_activePage) : -1;
}

void TDornPages::SetActivePageIndex(int index)
{
    if (index >= 0 && index < PageCount())
        ChangeActivePage(m_pages[index]);
}

void TDornPages::ChangeActivePage(TDornPage* page)
{
    // Null passes this check and means that no page is active; a page that belongs to another
    // container is ignored.
    if (page == m_activePage || (page && page->m_container != this))
        return;
    bool allow = true;
    if (OnActivePageChangeing)
        OnActivePageChangeing(page, allow);
    if (allow)
        ShowPage(page);
}

void TDornPages::ShowPage(TDornPage* page)
{
    // Set before the signal, so that listeners asking for the active page get the new one.
    m_activePage = page;
    if (page)
        m_stack->setCurrentWidget(page); // carries the focus over from the page that is left
    emit OnActivePageChanged(page);
}

void TDornPages::AddAbovePages(QWidget* widget)
{
    m_layout->insertWidget(0, widget);
}

/// The strip of a page control: a tab is selected only when its page could be activated.
class TDornPagesTabs : public TDornTabSet
{
public:
    explicit TDornPagesTabs(TDornPageControl& control)
        : m_control(control)
    {
        TabSetLook look = kStandardTabs;
        look.StartMargin = 0;
        SetLook(look);
    }

    using TDornTabSet::ShowSelected;

protected:
    bool CanChange(int newTab) override
    {
        // Tries the change and then reads back the result: if a handler refuses the page, the
        // index stays as it was and the strip keeps its old tab.
        m_control.SetTabIndex(newTab);
        return m_control.TabIndex() == newTab;
    }

private:
    TDornPageControl& m_control;
};

TDornPageControl::TDornPageControl(QWidget* parent)
    : TDornPages(parent)
    , m_tabs(new TDornPagesTabs(*this))
{
    // The strip is created without a parent; putting it into the layout makes it a child of this
    // control.
    AddAbovePages(m_tabs);
}

void TDornPageControl::InsertPage(TDornPage* page)
{
    page->setFrameShape(m_borderStyle);
    TDornPages::InsertPage(page);
    UpdateTabs();
}

void TDornPageControl::RemovePage(TDornPage* page)
{
    TDornPages::RemovePage(page);
    UpdateTabs();
}

void TDornPageControl::ChangeActivePage(TDornPage* page)
{
    const TDornPage* const former = ActivePage();
    TDornPages::ChangeActivePage(page);
    // A refused change leaves the active page as it was and needs no update. For null the update
    // is left to RemovePage, which does it after the base call.
    if (page && ActivePage() != former)
        UpdateTabs();
}

void TDornPageControl::UpdateTabs()
{
    QStringList captions;
    for (const TDornPage* page : Pages()) {
        if (page->TabVisible())
            captions.append(page->Caption());
    }
    // The strip is refilled only when the captions differ, so merely turning a page doesn't
    // rebuild it.
    if (captions != m_tabs->Tabs().Captions()) {
        m_tabs->Tabs().Clear();
        for (const QString& caption : captions)
            m_tabs->Tabs().Add(caption);
    }
    // Marks the tab without asking CanChange, because the page is already active. It also restores
    // the selection that clearing the tabs has reset.
    m_tabs->ShowSelected(TabIndex());
    // An active page that has lost its tab gives way to the first page that shows one; with no
    // such page the call does nothing.
    if (ActivePage() && !ActivePage()->TabVisible())
        SetTabIndex(0);
}

int TDornPageControl::TabIndex() const
{
    return ActivePage() ? ActivePage()->TabIndex() : -1;
}

void TDornPageControl::SetTabIndex(int index)
{
    const auto found = std::ranges::find(Pages(), index, &TDornPage::TabIndex);
    // Hidden pages report -1, so without the lower bound an index of -1 would match one of them.
    if (index >= 0 && found != Pages().end())
        ChangeActivePage(*found);
}

bool TDornPageControl::ShowTabs() const
{
    // Tells whether the strip would show along with the control, even while the control itself is
    // hidden.
    return m_tabs->isVisibleTo(this);
}

void TDornPageControl::SetShowTabs(bool show)
{
    m_tabs->setVisible(show);
}

bool TDornPageControl::ShowTabEdgeLine() const
{
    return m_tabs->Look().ShowEdgeLine;
}

void TDornPageControl::SetShowTabEdgeLine(bool show)
{
    TabSetLook look = m_tabs->Look();
    look.ShowEdgeLine = show;
    m_tabs->SetLook(look);
}

TDornTabDetailStyle TDornPageControl::TabStyle() const
{
    return m_tabs->Look().TabStyle;
}

void TDornPageControl::SetTabStyle(TDornTabDetailStyle style)
{
    TabSetLook look = m_tabs->Look();
    look.TabStyle = style;
    m_tabs->SetLook(look);
}

void TDornPageControl::SetBorderStyle(QFrame::Shape shape)
{
    // Remembered for pages inserted later, which get it in InsertPage.
    m_borderStyle = shape;
    for (TDornPage* page : Pages())
        page->setFrameShape(shape);
}

} // namespace kovalt
