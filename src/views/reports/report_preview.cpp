/*
 * Paints report pages at real size with scroll bars, or fitted to the window in a grid, and turns
 * them by click or wheel. Show, GoToPage, SetPagesPerScreen and a resize change the state and then
 * pass through Rearrange, which sets the scroll ranges, repaints and emits Changed. m_page counts
 * from 1 and is 1 even without pages. m_perScreen remembers the last fitted layout while the real
 * size is shown, so that zooming out can return to it.
 */
#include "views/reports/report_preview.h"

#include "platform/errors.h"
#include "reporting/output/canvas_output.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace kovalt {
namespace {

constexpr int kMargin = 10;
constexpr int kEdgeZone = 50;
// Measured from the centre to either side, so the middle zone is 300 pixels wide.
constexpr int kMiddleZone = 150;
constexpr int kScrollStep = 24;
constexpr int kCursorSize = 24;

} // namespace

ReportPreview::ReportPreview(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
}

void ReportPreview::Show(std::optional<TPrintComOutputData> pages, const QString& notice)
{
    m_pages = std::move(pages);
    m_notice = notice;
    m_page = 1;
    verticalScrollBar()->setValue(0);
    // Runs even if page 1 was showing already, since the pages behind it are new; GoToPage would
    // stop early here.
    Rearrange();
}

void ReportPreview::GoToPage(int page)
{
    // Callers may overshoot: page 7 of 5 becomes 5. Without pages the upper bound is held at 1,
    // because std::clamp needs it no lower than the first.
    page = std::clamp(page, 1, std::max(PageCount(), 1));
    // Staying on the same page keeps the scroll position and emits nothing.
    if (std::exchange(m_page, page) == page)
        return;
    verticalScrollBar()->setValue(0);
    Rearrange();
}

void ReportPreview::SetPagesPerScreen(int count)
{
    m_fits = count != kRealSize;
    if (m_fits)
        m_perScreen = count;
    Rearrange();
}

// Reads m_pages unchecked, so callers must make sure first that there are pages.
QSize ReportPreview::RealSize() const
{
    return {m_pages->Paper().PixelWidth() + 2 * kMargin, m_pages->Paper().PixelHeight() + 2 * kMargin};
}

QSize ReportPreview::Grid() const
{
    // Two landscape pages are stacked, two portrait ones stand side by side.
    if (m_perScreen == 2)
        return m_pages->Paper().Landscape ? QSize(1, 2) : QSize(2, 1);
    return m_perScreen == 1 ? QSize(1, 1) : QSize(2, 2);
}

void ReportPreview::Rearrange()
{
    // The part that does not fit: 820 pixels of paper and margins in a viewport of 500 give a
    // range of 0 to 320. A larger viewport gives a negative number, which is cut to 0.
    const QSize hidden = m_fits || PageCount() == 0 ? QSize(0, 0) : RealSize() - viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(hidden.width(), 0));
    verticalScrollBar()->setRange(0, std::max(hidden.height(), 0));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
    emit Changed();
}

void ReportPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    if (PageCount() == 0) {
        painter.fillRect(area, palette().window());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, m_notice);
        return;
    }
    try {
        ClearBackground(painter, area);
        if (m_fits) {
            // Rows, columns and the number of the screen, counted from 1: page 6 at four to a
            // screen is on screen (6 - 1) / 4 + 1 = 2.
            DrawPreview(painter, area, *m_pages, {Grid().height(), Grid().width(), (m_page - 1) / m_perScreen + 1},
                        PreviewStyle::Framed);
            return;
        }
        // Centres the paper when there is room: an area of 1000 and a real size of 820 put the
        // corner at 10 + 90 = 100. In a narrower window the middle term is 0 and the scroll bar
        // shifts the page.
        const QPoint corner(kMargin + std::max(0, area.width() - RealSize().width()) / 2 -
                                horizontalScrollBar()->value(),
                            kMargin - verticalScrollBar()->value());
        DrawPaper(painter, m_pages->Paper(), corner, 1);
        DrawOutputPage(painter, *m_pages, m_page, corner);
    } catch (const std::exception& error) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, MessageOf(error));
    }
}

void ReportPreview::resizeEvent(QResizeEvent*)
{
    Rearrange();
}

// In a viewport 1000 wide, 0 to 50 is First, up to 349 Previous, 350 to 650 Middle, up to 949 Next
// and the rest Last. The middle is tested first, so it wins in a narrow window, and with fewer
// than two pages it takes the whole width.
ReportPreview::Zone ReportPreview::ZoneAt(int x) const
{
    const int width = viewport()->width();
    if (std::abs(x - width / 2) <= kMiddleZone || PageCount() < 2)
        return Zone::Middle;
    if (x > width / 2)
        return x >= width - kEdgeZone ? Zone::Last : Zone::Next;
    return x <= kEdgeZone ? Zone::First : Zone::Previous;
}

void ReportPreview::mouseMoveEvent(QMouseEvent* event)
{
    // Indexed by Zone, so the order must match the enumeration.
    const QString icons[] = {u"go-first"_s, u"go-previous"_s, m_fits ? u"zoom-in"_s : u"zoom-out"_s, u"go-next"_s,
                             u"go-last"_s};
    const QPixmap picture = QIcon::fromTheme(icons[static_cast<int>(ZoneAt(event->pos().x()))]).pixmap(kCursorSize);
    viewport()->setCursor(PageCount() == 0 || picture.isNull() ? QCursor() : QCursor(picture));
}

void ReportPreview::mousePressEvent(QMouseEvent* event)
{
    if (PageCount() == 0 || event->button() != Qt::LeftButton)
        return;
    switch (ZoneAt(event->pos().x())) {
    case Zone::First:
        return GoToPage(1);
    case Zone::Previous:
        return GoToPage(m_page - Step());
    case Zone::Middle:
        return Zoom(event->pos());
    case Zone::Next:
        return GoToPage(m_page + Step());
    case Zone::Last:
        return GoToPage(PageCount());
    }
}

void ReportPreview::Zoom(QPoint at)
{
    // Goes to the page that was clicked before the layout changes, since the grid and the first
    // page depend on it. With pages 5 to 8 in an 800 by 600 viewport, a click at (500, 400) falls
    // in row 1, column 1 and gives 5 + 2 + 1 = 8.
    if (m_fits) {
        const int row = at.y() * Grid().height() / viewport()->height();
        GoToPage(FirstPageOnScreen() + row * Grid().width() + at.x() * Grid().width() / viewport()->width());
    }
    SetPagesPerScreen(m_fits ? kRealSize : m_perScreen);
}

// Past the end of a page the wheel turns it.
void ReportPreview::wheelEvent(QWheelEvent* event)
{
    const int turn = event->angleDelta().y();
    QScrollBar& bar = *verticalScrollBar();
    // Away from the edge the wheel scrolls as usual. Fitted pages have a range of 0 to 0, so there
    // it turns pages at once.
    if (turn == 0 || bar.value() != (turn > 0 ? bar.minimum() : bar.maximum()))
        return QAbstractScrollArea::wheelEvent(event);
    // Fine-grained devices send small deltas, which add up until they make one full step of 120.
    m_wheelTurn += turn;
    if (std::abs(m_wheelTurn) < QWheelEvent::DefaultDeltasPerStep)
        return;
    m_wheelTurn = 0;
    const int before = m_page;
    GoToPage(m_page + (turn > 0 ? -Step() : Step()));
    // Going back lands at the foot of the earlier page, so reading upwards continues. On page 1
    // nothing has turned and the bar stays put.
    if (m_page < before)
        bar.setValue(bar.maximum());
}

} // namespace kovalt
