#include "controls/grid/clipboard/clip_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace kovalt {
namespace {

constexpr int kIsCurrentRole = Qt::UserRole;
constexpr int kEdgeWidth = 5;
constexpr int kGripEnd = 19;
constexpr int kGutterWidth = 28;
constexpr int kItemPadding = 4;
constexpr int kMaxItemHeight = 60;
constexpr int kMaxShownLength = 500;
constexpr int kTextFlags = Qt::TextWordWrap | Qt::TextExpandTabs;

class EntryDelegate : public QStyledItemDelegate
{
public:
    explicit EntryDelegate(QListWidget* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect room(0, 0, m_list->viewport()->width() - kGutterWidth - 2 * kItemPadding, 0);
        const int height = option.fontMetrics.boundingRect(room, kTextFlags, index.data().toString()).height();
        return {room.width(), std::min(height + 2 * kItemPadding, kMaxItemHeight)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool isCurrent = index.data(kIsCurrentRole).toBool();
        if (isCurrent || option.state.testFlag(QStyle::State_Selected)) {
            painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), isCurrent ? 2 : 1));
            painter->drawRect(option.rect.adjusted(2, 2, -2, -2));
        }
        const QRect inside = option.rect.adjusted(kItemPadding, kItemPadding, -kItemPadding, -kItemPadding);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(inside.adjusted(kGutterWidth, 0, 0, 0), kTextFlags, index.data().toString());
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->drawText(inside.adjusted(2, 0, 0, 0), Qt::TextSingleLine, QString::number(index.row()));
        painter->restore();
    }

private:
    QListWidget* m_list;
};

} // namespace

TWqPopupListBox::TWqPopupListBox(QWidget* parent)
    : QListWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new EntryDelegate(this));

    QPalette colors = palette();
    colors.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    colors.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
    setPalette(colors);
    setMinimumSize(100, kMaxItemHeight);
    resize(300, 200);
}

void TWqPopupListBox::Fill(const QStringList& entries, int current)
{
    clear();
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(entry.trimmed().left(kMaxShownLength).remove(u'\r'), this);
        item->setData(kIsCurrentRole, count() - 1 == current);
    }
    setCurrentRow(current);
}

Qt::Edges TWqPopupListBox::EdgeAt(QPoint position) const
{
    if (position.x() < kEdgeWidth)
        return Qt::LeftEdge;
    if (position.x() > viewport()->width() - kEdgeWidth)
        return Qt::RightEdge;
    if (position.y() < kEdgeWidth)
        return Qt::TopEdge;
    return position.y() > viewport()->height() - kEdgeWidth ? Qt::BottomEdge : Qt::Edges();
}

void TWqPopupListBox::mousePressEvent(QMouseEvent* event)
{
    m_sizedEdge = EdgeAt(event->pos());
    m_dragging = m_sizedEdge || event->pos().x() <= kGripEnd;
    m_lastDragPosition = event->globalPosition().toPoint();
}

void TWqPopupListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        const QPoint position = event->globalPosition().toPoint();
        const QPoint by = position - std::exchange(m_lastDragPosition, position);
        const auto shift = [&](Qt::Edge edge, int distance) {
            return !m_sizedEdge || m_sizedEdge == edge ? distance : 0;
        };
        setGeometry(geometry().adjusted(shift(Qt::LeftEdge, by.x()), shift(Qt::TopEdge, by.y()),
                                        shift(Qt::RightEdge, by.x()), shift(Qt::BottomEdge, by.y())));
        return;
    }
    const Qt::Edges edge = EdgeAt(event->pos());
    if (edge)
        viewport()->setCursor(edge & (Qt::LeftEdge | Qt::RightEdge) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    else
        viewport()->unsetCursor();
    if (QListWidgetItem* item = itemAt(event->pos()))
        item->setSelected(true);
}

void TWqPopupListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!std::exchange(m_dragging, false) && index.isValid())
        emit Picked(index.row());
}

} // namespace kovalt
