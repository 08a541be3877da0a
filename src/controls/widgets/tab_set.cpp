/*
 * Lays out, paints and operates a strip of tabs that scrolls when they don't all fit. LayOutTabs
 * computes the text areas of the shown tabs; painting, hit testing and hints read them through
 * TabRect. Changed tabs, look or font enter through TabsChanged, while a new size or selection
 * enters through MakeTabVisible, and both end in LayOutTabs. Clicks and shortcuts select through
 * SetTabIndex, which asks CanChange, shows the tab and then emits OnClick.
 */
#include "controls/widgets/tab_set.h"

#include "controls/widgets/tab_scroller.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcutEvent>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace kovalt {

namespace {

constexpr int kTextPadding = 8;
constexpr int kScrollerGap = 4;
constexpr QColor kAccentColor(0xFF, 0xC8, 0x3C);
constexpr QColor kSelectedTextColor(0, 0, 0x80);

/// How far the outline lies beside the text area, at the base of the tab and at its free end.
struct TabShape
{
    // Distance between neighbouring text areas. Where the two base offsets add up to more, the
    // tabs overlap: 9 + 8 against 11 gives about 6 pixels.
    int edgeWidth;
    int leftBase, leftEnd;
    int rightBase, rightEnd;
    bool xpLook;
};

const TabShape& ShapeOf(TDornTabDetailStyle style)
{
    // Rows are picked by the numeric value of the style, so their order must follow the
    // enumeration, and a new style needs its own row.
    static constexpr std::array<TabShape, 5> kShapes{{
        {11, 8, 2, 9, 3, false}, // tdsWin31
        {14, 6, 6, 12, 4, true}, // tdsNew
        {12, 6, 6, 6, 6, false}, // tdsWin32
        {12, 6, 6, 6, 6, true},  // tdsWinXP
        {13, 6, 6, 7, 7, false}, // tdsChrome
    }};
    return kShapes[static_cast<size_t>(style)];
}

QColor OrElse(const QColor& color, const QColor& fallback)
{
    return color.isValid() ? color : fallback;
}

QColor BodyColor(const TabSetLook& look, const QPalette& palette, bool selected)
{
    // These styles use their colours as given; the others fall back on the palette when a colour
    // is invalid.
    if (ShapeOf(look.TabStyle).xpLook)
        return selected ? look.XPSelectedColor : look.XPUnSelectedColor;
    return selected ? OrElse(look.SelectedColor, palette.button().color())
                    : OrElse(look.UnselectedColor, palette.base().color());
}

/// The outline of a tab, open towards the pages.
QPainterPath Outline(const QRect& text, const TabSetLook& look)
{
    constexpr qreal kCorner = 3;
    const TabShape& shape = ShapeOf(look.TabStyle);
    // The half pixel puts a one-pixel line on pixel centres, which keeps straight edges sharp.
    const QRectF area = QRectF(text).adjusted(0.5, 0.5, 0.5, -0.5);
    const bool up = look.TabPosition == TDornTabPosition::dtpTop;
    // For a top strip and a text area at 20, 4 of size 40 by 20, the base lies at 24, the free end
    // at 4.5 and the shoulder at 7.5. In the first style the outline runs from x 12.5 at the base
    // to 18.5, and comes down at 69.5.
    const qreal base = up ? area.bottom() + 0.5 : area.top() - 0.5;
    const qreal end = up ? area.top() : area.bottom();
    const qreal shoulder = up ? end + kCorner : end - kCorner;
    const qreal left = area.left() - shape.leftEnd;
    const qreal right = area.right() + shape.rightEnd;

    QPainterPath path({area.left() - shape.leftBase, base});
    path.lineTo(left, shoulder);
    path.quadTo(left, end, left + kCorner, end);
    path.lineTo(right - kCorner, end);
    path.quadTo(right, end, right + (shape.rightBase - shape.rightEnd) / 8.0, shoulder);
    path.lineTo(area.right() + shape.rightBase, base);
    // The path isn't closed: stroking leaves the base without a line, while filling closes it
    // implicitly.
    return path;
}

} // namespace

TDornTabSet::TDornTabSet(QWidget* parent, const TabSetLook& look)
    : QWidget(parent)
    , m_look(look)
    , m_scroller(new TDornScroller(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(185, 25);
    m_scroller->hide();
    // The scroller's position is the index of the first shown tab.
    connect(m_scroller, &TDornScroller::OnClick, this, [this] { SetFirstIndex(m_scroller->Position()); });
}

void TDornTabSet::SetTabs(const QStringList& captions)
{
    m_tabs.Clear();
    for (const QString& caption : captions)
        m_tabs.Add(caption);
    // Clearing has left nothing selected, so this counts as a real change: CanChange is asked and
    // OnClick is emitted.
    if (!captions.isEmpty())
        SetTabIndex(0);
}

void TDornTabSet::SetTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    // An index of -1 is valid and deselects. The present index has already returned above, without
    // a signal.
    if (index < -1 || index >= m_tabs.Count())
        throw Error(u"Tab index out of bounds"_s);
    if (!CanChange(index))
        return;
    ShowSelected(index);
    emit OnClick();
}

void TDornTabSet::ShowSelected(int index)
{
    // Neither asks CanChange nor emits OnClick, which suits callers that only bring the strip in
    // line with a change already made.
    m_tabIndex = std::min(index, m_tabs.Count() - 1);
    MakeTabVisible();
}

void TDornTabSet::SetFirstIndex(int index)
{
    if (index < 0 || index >= m_tabs.Count())
        return;
    m_firstIndex = index;
    LayOutTabs();
}

void TDornTabSet::MakeTabVisible()
{
    // Scrolls no further than needed. If tab 5 is selected and fits when the strip starts at 3, a
    // start of 1 becomes 3, a start of 7 becomes 5, and 4 stays.
    if (m_tabIndex >= 0)
        m_firstIndex = std::clamp(m_firstIndex, FirstIndexEndingWith(m_tabIndex), m_tabIndex);
    LayOutTabs();
}

void TDornTabSet::SetLook(const TabSetLook& look)
{
    m_look = look;
    TabsChanged();
}

int TDornTabSet::TabStripHeight() const
{
    return m_look.Style == TDornTabStyle::tsOwnerDraw ? m_look.TabHeight : fontMetrics().height() + kTextPadding;
}

int TDornTabSet::EdgeWidth() const
{
    return ShapeOf(m_look.TabStyle).edgeWidth;
}

QRect TDornTabSet::TabRect(int index) const
{
    const int place = index - m_firstIndex;
    // A tab outside the shown range, and the index -1 for no selection, give a null rectangle,
    // which PaintTab takes as nothing to draw.
    if (place < 0 || place >= VisibleTabs())
        return {};
    const int tabHeight = std::min(TabStripHeight(), height());
    // Tabs sit against the edge next to the pages, so spare height in a top strip remains above
    // them.
    const int top = m_look.TabPosition == TDornTabPosition::dtpTop ? height() - tabHeight : 0;
    return {m_shown[place].left, top, m_shown[place].width, tabHeight};
}

int TDornTabSet::TabAt(const QPoint& point) const
{
    for (int index = m_firstIndex; index < m_firstIndex + VisibleTabs(); ++index) {
        const QRect text = TabRect(index);
        // The sides of a tab lie outside its text area, so a hit may miss the text a little: with
        // an edge width of 12, by 4 in the upper half and by 6 below. Where tabs overlap, the left
        // one wins, as it does in painting.
        const int tolerance = EdgeWidth() / (point.y() < text.center().y() ? 3 : 2);
        if (text.adjusted(-tolerance, 0, tolerance + 1, 0).contains(point))
            return index;
    }
    return -1;
}

QSize TDornTabSet::sizeHint() const
{
    // Sums one edge more than there are tabs: three texts of 40 with edges of 12 and no margins
    // need 12 + 3 * 52 = 168.
    int total = m_look.StartMargin + EdgeWidth() + m_look.EndMargin;
    for (int index = 0; index < m_tabs.Count(); ++index)
        total += TabTextWidth(index) + EdgeWidth();
    return {total, minimumSizeHint().height()};
}

QSize TDornTabSet::minimumSizeHint() const
{
    return {m_scroller->width(), TabStripHeight() + 1};
}

bool TDornTabSet::CanChange(int newTab)
{
    // Without a handler the change is allowed.
    bool allow = true;
    if (OnChange)
        OnChange(newTab, allow);
    return allow;
}

void TDornTabSet::DrawTab(QPainter& painter, const QRect& rect, int index, bool selected)
{
    if (OnDrawTab)
        OnDrawTab(painter, rect, index, selected);
}

void TDornTabSet::MeasureTab(int index, int& tabWidth) const
{
    if (OnMeasureTab)
        OnMeasureTab(index, tabWidth);
}

QFont TDornTabSet::TabFont(int index) const
{
    QFont tabFont = font();
    // Bold text is wider, so a new selection changes tab widths and requires a new layout.
    tabFont.setBold(index == m_tabIndex);
    return tabFont;
}

int TDornTabSet::TabTextWidth(int index) const
{
    int textWidth = QFontMetrics(TabFont(index)).size(Qt::TextShowMnemonic, m_tabs.Caption(index)).width();
    if (m_look.Style == TDornTabStyle::tsOwnerDraw)
        MeasureTab(index, textWidth);
    return textWidth;
}

std::vector<TDornTabSet::ShownTab> TDornTabSet::CalcTabPositions(int firstIndex, int rightLimit) const
{
    std::vector<ShownTab> shown;
    // With edges of 12, no margin, a limit of 200 and texts of 60, tabs start at 12 and 84; the
    // third would start at 156 with only 32 left, so two are shown.
    int left = EdgeWidth() + m_look.StartMargin;
    for (int index = firstIndex; index < m_tabs.Count(); ++index) {
        const int textWidth = TabTextWidth(index);
        // A tab wider than the whole strip is cut rather than left out.
        const int room = rightLimit - left - EdgeWidth();
        if (textWidth > room && (!shown.empty() || room <= 0))
            break;
        shown.push_back({left, std::min(textWidth, room)});
        left += textWidth + EdgeWidth();
    }
    return shown;
}

int TDornTabSet::RightLimit() const
{
    // Judged by the width of all tabs, not of those shown, so the answer doesn't depend on how far
    // the strip is scrolled.
    const bool scrolls = m_look.AutoScroll && m_tabs.Count() > 1 && sizeHint().width() > width();
    return width() - m_look.EndMargin - (scrolls ? m_scroller->width() + kScrollerGap : 0);
}

int TDornTabSet::FirstIndexEndingWith(int lastIndex) const
{
    // Walks back from the last tab while its predecessors still fit. With a limit of 200, edges of
    // 12 and texts of 60, tab 2 leaves 116, tab 1 leaves 44 and tab 0 would need 72, so the result
    // is 1. A tab too wide to fit is its own first.
    int room = RightLimit() - m_look.StartMargin - 2 * EdgeWidth() - TabTextWidth(lastIndex);
    int first = lastIndex;
    while (first > 0 && (room -= TabTextWidth(first - 1) + EdgeWidth()) >= 0)
        --first;
    return first;
}

void TDornTabSet::LayOutTabs()
{
    const int lastFirst = m_tabs.Count() > 0 ? FirstIndexEndingWith(m_tabs.Count() - 1) : 0;
    // Scrolling stops where the last tab fits, so removing tabs or widening the strip brings
    // earlier tabs back into view.
    m_firstIndex = std::min(m_firstIndex, lastFirst);
    m_shown = CalcTabPositions(m_firstIndex, RightLimit());

    // A position change would otherwise signal SetFirstIndex and lead back into this method.
    const QSignalBlocker quiet(m_scroller);
    m_scroller->SetMax(lastFirst);
    // Follows the maximum because the scroller clamps the position to its bounds.
    m_scroller->SetPosition(m_firstIndex);
    m_scroller->move(width() - m_scroller->width() - 2, (height() - m_scroller->height()) / 2);
    m_scroller->setVisible(m_look.AutoScroll && lastFirst > 0);
    update();
}

void TDornTabSet::TabsChanged()
{
    GrabAccelerators();
    updateGeometry();
    LayOutTabs();
}

void TDornTabSet::GrabAccelerators()
{
    // The old shortcuts are released before new ones are taken, so a removed or renamed caption
    // doesn't keep its key.
    for (const int id : std::exchange(m_shortcuts, {}))
        releaseShortcut(id);
    for (const QString& caption : m_tabs.Captions())
        m_shortcuts.push_back(grabShortcut(QKeySequence::mnemonic(caption)));
}

bool TDornTabSet::event(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        TabsChanged();
    if (event->type() == QEvent::ToolTip)
        return ShowHint(static_cast<const QHelpEvent&>(*event));
    if (event->type() != QEvent::Shortcut)
        return QWidget::event(event);

    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    const QStringList captions = m_tabs.Captions();
    // If captions share a mnemonic, the first of them is selected.
    const auto found = std::ranges::find(captions, key, &QKeySequence::mnemonic);
    if (found != captions.end())
        SetTabIndex(static_cast<int>(found - captions.begin()));
    return true;
}

bool TDornTabSet::ShowHint(const QHelpEvent& event)
{
    const int index = TabAt(event.pos());
    const QString hint = index >= 0 ? m_tabs.Hint(index) : QString();
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), hint, this, TabRect(index));
    return true;
}

void TDornTabSet::resizeEvent(QResizeEvent*)
{
    // A narrower strip could push the selected tab out of sight, so resizing scrolls as well as
    // lays out.
    MakeTabVisible();
}

void TDornTabSet::mousePressEvent(QMouseEvent* event)
{
    const int index = TabAt(event->pos());
    if (event->button() == Qt::LeftButton && index >= 0)
        SetTabIndex(index);
    else
        QWidget::mousePressEvent(event);
}

void TDornTabSet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_look.BackgroundColor.isValid())
        painter.fillRect(rect(), m_look.BackgroundColor);
    if (m_look.DitherBackground)
        painter.fillRect(rect(), QBrush(Qt::white, Qt::Dense4Pattern));

    // Each tab overlaps its right neighbour; the selected one lies above all and above the edge line.
    for (int index = m_firstIndex + VisibleTabs() - 1; index >= m_firstIndex; --index) {
        if (index != m_tabIndex)
            PaintTab(painter, index);
    }
    const bool up = m_look.TabPosition == TDornTabPosition::dtpTop;
    if (m_look.ShowEdgeLine)
        painter.fillRect(0, up ? height() - 1 : 0, width(), 1, palette().mid());
    // Lies one pixel inside the edge line, on the side away from the pages.
    if (!m_look.SoftTop)
        painter.fillRect(0, up ? height() - 2 : 1, width(), 1, palette().shadow());
    // Draws nothing when no tab is selected or the selected one is scrolled out of view.
    PaintTab(painter, m_tabIndex);
}

void TDornTabSet::PaintTab(QPainter& painter, int index)
{
    const QRect text = TabRect(index);
    if (text.isNull())
        return;
    const bool selected = index == m_tabIndex;
    const QPainterPath outline = Outline(text, m_look);

    // Restored at the end, so that whatever an owner's drawing handler changes in the painter
    // doesn't reach the next tab.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, BodyColor(m_look, palette(), selected));
    if (selected && ShapeOf(m_look.TabStyle).xpLook) {
        constexpr int kAccentHeight = 3;
        const bool up = m_look.TabPosition == TDornTabPosition::dtpTop;
        QPainterPath band;
        // The band lies along the free end across the whole strip, and the intersection cuts it to
        // the tab's rounded shape. The 1 is added because the bottom of a QRect is its last row,
        // not the one after it.
        band.addRect(0, up ? text.top() : text.bottom() + 1 - kAccentHeight, width(), kAccentHeight);
        painter.fillPath(outline.intersected(band), kAccentColor);
    }
    painter.strokePath(outline, palette().mid().color());

    // Font and pen are set before the branch, so an owner's drawing handler starts with the same
    // ones as the built-in text.
    painter.setFont(TabFont(index));
    const QColor plainText = isEnabled() ? QColor(0x55, 0x55, 0x55) : palette().text().color();
    painter.setPen(selected && isEnabled() ? kSelectedTextColor : plainText);
    if (m_look.Style == TDornTabStyle::tsOwnerDraw)
        DrawTab(painter, text, index, selected);
    else
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, m_tabs.Caption(index));
    painter.restore();
}

} // namespace kovalt
