/*
 * Lists the bookmarked bills and lets the user edit the note of the current one. ShowNote loads
 * the text box and records in m_noteBillId whose note it holds; StorePendingText writes the text
 * back when the box loses the focus. The document's modified flag links the two: while it is set,
 * the box holds text that has not been stored. The list is read again when the page is shown, and
 * on changed totals while it is visible.
 */
#include "views/search/bookmark_page.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/search/bookmark_colors.h"
#include "views/search/result_grid.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>

namespace kovalt {
namespace {

constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 100},
    {.field = "Name", .title = u"书签名称", .width = 200},
};

} // namespace

BookmarkPage::BookmarkPage(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_bookmarks(frame.Project())
    , m_note(new QPlainTextEdit)
{
    m_note->setPlaceholderText(u"请在此位置输入批注"_s);
    m_note->setTabChangesFocus(true);
    // The splitter disregards the size hint of the box, which can shrink to the three lines of the
    // minimum height.
    m_note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_note->setMinimumHeight(3 * m_note->fontMetrics().height());
    m_note->installEventFilter(this);

    auto* colors = new BookmarkColors(Project().DM());
    colors->hide();
    connect(colors, &BookmarkColors::ChoiceChanged, this,
            [this, colors] { m_bookmarks.SetOnlyDefaultColor(colors->OnlyDefaultColor()); });
    auto* settings = new QToolButton;
    settings->setText(u"设置"_s);
    settings->setIcon(QIcon::fromTheme(u"color-management"_s));
    settings->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    settings->setAutoRaise(true);
    settings->setCheckable(true);
    connect(settings, &QToolButton::toggled, colors, &QWidget::setVisible);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(CreateList());
    splitter->addWidget(m_note);
    splitter->setSizes({300, 100});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    layout->addWidget(splitter, 1);
    layout->addWidget(colors);
    layout->addWidget(settings, 0, Qt::AlignRight);

    connect(&m_bookmarks.View(), &TlmDataView::CurrentChanged, this, &BookmarkPage::ShowNote);
    // Also after undo and redo, which may have set or cleared bookmarks.
    connect(&Project().BillsData(), &TKvBillsData::TotalChanged, this, [this] {
        // A hidden page can skip this, as showEvent refreshes it anyway.
        if (isVisible())
            Refresh();
    });
}

BookmarkPage::~BookmarkPage()
{
    // The base class deletes the child widgets only after the members are gone, too late for
    // anything that calls back into this page. So the filter and the view's signals are cut first.
    // The grid is then deleted by hand, while m_list and m_bookmarks, which its handlers use,
    // still exist.
    m_note->removeEventFilter(this);
    m_bookmarks.View().disconnect(this);
    delete m_list->Grid();
}

QWidget* BookmarkPage::CreateList()
{
    TWQGrid* grid = NewResultGrid(u"bookmarks", [this] {
        if (const TKvBillsRecord* bill = m_bookmarks.View().CurrentRecord())
            LocateBillOrExplain(Frame(), bill->ID(), u"该书签对应的");
    });
    m_list = std::make_unique<TlmGridDBA>(*grid, kColumns, &m_bookmarks.View());
    SetUpResultList(*m_list);
    grid->OnCellGetColor = [this](QPoint cell, QColor& color) {
        if (const auto* bill = m_list->RecordAtRow<TKvBillsRecord>(cell.y()))
            color = BookmarkShade(bill->BookmarkColor());
    };
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, &BookmarkPage::ShowMenu);
    return grid;
}

void BookmarkPage::ShowMenu(const QPoint& position)
{
    const auto clearAll = [this] {
        if (AskYesNo(u"确定要删除所有书签批注吗？"_s))
            m_bookmarks.ClearAll();
    };
    QMenu menu;
    // Acts on the bill whose note is in the box. Without one, m_noteBillId is -1 and the entry is
    // disabled.
    menu.addAction(u"删除书签批注"_s, this, [this] { RunGuarded([this] { m_bookmarks.ClearBookmark(m_noteBillId); }); })
        ->setEnabled(m_noteBillId >= 0);
    menu.addAction(u"删除所有书签批注"_s, this, [clearAll] { RunGuarded(clearAll); });
    menu.exec(m_list->Grid()->viewport()->mapToGlobal(position));
    // exec returns after the menu has closed and the chosen action has run, so the box can now
    // follow what was cleared.
    ShowNote();
}

void BookmarkPage::Refresh()
{
    m_bookmarks.Refresh();
    ShowNote();
}

void BookmarkPage::GoToBill(int billId)
{
    m_bookmarks.View().Locate(u"ID", billId);
}

void BookmarkPage::ShowNote()
{
    const TKvBillsRecord* bill = m_bookmarks.View().CurrentRecord();
    const int billId = bill ? bill->ID() : -1;
    // Keeps text that is being typed when the same bill is shown again, as when changed totals
    // cause a Refresh. For another bill the box is loaded anew.
    if (billId == m_noteBillId && m_note->document()->isModified())
        return;
    m_noteBillId = billId;
    m_note->setPlainText(bill ? bill->BookmarkStr() : QString());
    m_note->document()->setModified(false);
}

void BookmarkPage::StorePendingText()
{
    if (!m_note->document()->isModified())
        return;
    // Cleared before anything else, because ShowNote returns early for the same bill while the
    // flag is set. In the branch without a bill, where both IDs are -1, the typed text would
    // otherwise stay in the box. It also keeps a second loss of focus, as to the message, from
    // storing again.
    m_note->document()->setModified(false);
    if (m_noteBillId >= 0) {
        m_bookmarks.SetNote(m_noteBillId, m_note->toPlainText());
    } else if (!m_note->document()->isEmpty()) {
        // There is no bookmark that could take the text, so the box goes back to the current state
        // before the hint explains why.
        ShowNote();
        ShowHintMessage(u"无法定位，您未设置%1书签，不能设置批注!"_s.arg(
            Project().GetProjType() == ProjectType::Budget ? u"分项" : u"清单"));
    }
}

void BookmarkPage::showEvent(QShowEvent*)
{
    RunGuarded([this] { Refresh(); });
}

bool BookmarkPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        RunGuarded([this] { StorePendingText(); });
    // The event is passed on, so that the box still handles its own loss of focus.
    return ProjectView::eventFilter(watched, event);
}

} // namespace kovalt
