/*
 * Builds the left edge of a project window. A SideBar holds checkable buttons in an exclusive
 * group and passes on the id of the one clicked, while Select moves the mark silently. SideColumn
 * stacks two such bars. It folds both away itself through the outer strip, but only reports clicks
 * on the strip between them, because the owner must fold the lower panes as well.
 */
#include "shell/project_window/side_bars.h"

#include "controls/widgets/colors.h"
#include "platform/strings.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QToolButton>

namespace kovalt {
namespace {

constexpr int kBarWidth = 68;
constexpr int kStripWidth = 10;
constexpr int kItemHeight = 54;
constexpr QSize kIconSize(22, 22);

QString StyleSheetFor(const QColor& accent)
{
    const auto tint = [&](int percent) { return LightenColor(accent, percent).name(); };
    // Hover and checked have equal weight in the style sheet, so the later rule wins and a chosen
    // button keeps its colour under the mouse.
    return u"#sideBars, #strip { background: %1; }"
           "QToolButton { border: none; }"
           "#sideItem { border-radius: 4px; padding-top: 4px; }"
           "QToolButton:hover, #strip:hover { background: %2; }"
           "QToolButton:checked { background: %3; }"_s.arg(tint(92), tint(82), tint(70));
}

QToolButton* NewStrip(QSizePolicy policy)
{
    auto* strip = new QToolButton;
    strip->setObjectName(u"strip"_s);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setIconSize({kStripWidth, kStripWidth});
    strip->setSizePolicy(policy);
    return strip;
}

} // namespace

SideBar::SideBar(QWidget* parent)
    : QWidget(parent)
    , m_items(new QButtonGroup(this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(4, 4, 0, 4);
    m_layout->setSpacing(2);
    // The stretch stays last in the layout and pushes the buttons to the top.
    m_layout->addStretch();
    // idClicked follows a user's click but not setChecked(), so Select() causes no page change.
    connect(m_items, &QButtonGroup::idClicked, this, &SideBar::ItemClicked);
}

void SideBar::AddItem(int id, const QString& caption, const QString& icon)
{
    auto* item = new QToolButton;
    item->setObjectName(u"sideItem"_s);
    item->setText(caption);
    item->setIcon(QIcon::fromTheme(icon));
    item->setIconSize(kIconSize);
    item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    item->setCheckable(true);
    // A click leaves the focus where the user was working.
    item->setFocusPolicy(Qt::NoFocus);
    // The caption's width is ignored, so a long one cannot push against the fixed width of the
    // bar.
    item->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    item->setMinimumHeight(kItemHeight);
    m_items->addButton(item, id);
    // The count includes the stretch: with two buttons it is 3, so the next goes in at index 2,
    // behind them and before the stretch.
    m_layout->insertWidget(m_layout->count() - 1, item);
}

void SideBar::Clear()
{
    // A deleted button takes itself out of the group and the layout. buttons() returns a list of
    // its own, so the deletions do not disturb the loop, and the stretch remains.
    qDeleteAll(m_items->buttons());
}

void SideBar::Select(int id)
{
    if (QAbstractButton* item = m_items->button(id)) {
        item->setChecked(true);
        return;
    }
    // A page that the bar does not list leaves none of its items chosen.
    if (QAbstractButton* chosen = m_items->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // for this one change.
        m_items->setExclusive(false);
        chosen->setChecked(false);
        m_items->setExclusive(true);
    }
}

SideColumn::SideColumn(QWidget* parent)
    : QWidget(parent)
    , m_bars(new QWidget)
    , m_pageBar(new SideBar)
    , m_detailBar(new SideBar)
    , m_detailStrip(NewStrip({QSizePolicy::Expanding, QSizePolicy::Fixed}))
    , m_barsStrip(NewStrip({QSizePolicy::Fixed, QSizePolicy::Expanding}))
{
    setStyleSheet(StyleSheetFor(palette().color(QPalette::Active, QPalette::Highlight)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_bars->setObjectName(u"sideBars"_s);
    m_bars->setFixedWidth(kBarWidth);
    m_detailStrip->setFixedHeight(kStripWidth);
    m_barsStrip->setFixedWidth(kStripWidth);

    // The second bar takes all that it may; the first gets the rest, but never less than its buttons need.
    constexpr int kGreedy = 1000;
    auto* bars = new QVBoxLayout(m_bars);
    bars->setContentsMargins({});
    bars->setSpacing(0);
    bars->addWidget(m_pageBar, 1);
    bars->addWidget(m_detailStrip);
    bars->addWidget(m_detailBar, kGreedy);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_bars);
    layout->addWidget(m_barsStrip);

    ShowBars(true);
    // BarsShown() asks isHidden(), which is right even while the window itself is not on screen.
    connect(m_barsStrip, &QToolButton::clicked, this, [this] { ShowBars(!BarsShown()); });
    connect(m_detailStrip, &QToolButton::clicked, this, &SideColumn::DetailStripClicked);
}

void SideColumn::ShowBars(bool shown)
{
    m_bars->setVisible(shown);
    m_barsStrip->setArrowType(shown ? Qt::LeftArrow : Qt::RightArrow);
    m_barsStrip->setToolTip(shown ? u"收起视图栏"_s : u"展开视图栏"_s);
}

void SideColumn::ShowDetailBar(bool shown, int height)
{
    m_detailBar->setVisible(shown);
    // The large stretch factor fills the bar up to this limit. At a height of 245 it takes 245
    // pixels if there is room, and the page bar gets the rest.
    m_detailBar->setMaximumHeight(height);
    m_detailStrip->setArrowType(shown ? Qt::DownArrow : Qt::UpArrow);
    m_detailStrip->setToolTip(shown ? u"收起明细窗口"_s : u"展开明细窗口"_s);
}

void SideColumn::ShowDetailStrip(bool shown)
{
    m_detailStrip->setVisible(shown);
}

} // namespace kovalt
