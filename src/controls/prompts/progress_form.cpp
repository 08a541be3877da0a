/*
 * Draws the progress window from a state that is handed over whole at each step. Presenting a
 * state fills the widgets, fits the height to the wrapped texts, shows the window if no dialog
 * blocks it, and paints before returning, because the caller may not reach an event loop for a
 * long time. The window takes no keyboard focus; it only signals clicks on its cancel button, and
 * the Esc named there has to be caught elsewhere.
 */
#include "controls/prompts/progress_form.h"

#include "platform/strings.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace kovalt {
namespace {

constexpr int kWidth = 401;
constexpr int kMargin = 16;
constexpr int kTextWidth = kWidth - 2 * kMargin;
constexpr int kGaugeHeight = 17;
constexpr int kPercentPixels = 28;
constexpr int kLongestWaitMs = 200;
constexpr QColor kBackground(200, 218, 251);
constexpr QColor kFrame(122, 150, 201);
constexpr QColor kText(28, 40, 64);
constexpr QColor kPercentColor(255, 136, 17);

// Plain text keeps names that contain angle brackets from being read as markup.
QLabel* NewLabel(QWidget* parent, const QColor& color = kText)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

TProgressForm::TProgressForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_title(NewLabel(this))
    , m_percent(NewLabel(this, kPercentColor))
    , m_gauge(new QProgressBar(this))
    , m_message(NewLabel(this))
    , m_timeNeeded(NewLabel(this))
    , m_cancel(new QPushButton(u"取消(Esc)"_s, this))
{
    setWindowTitle(u"提示"_s);
    // Together with the window flag and the button's focus policy, this leaves the keyboard focus
    // where the user had it.
    setAttribute(Qt::WA_ShowWithoutActivating);

    QFont font = m_percent->font();
    font.setPixelSize(kPercentPixels);
    font.setBold(true);
    font.setItalic(true);
    m_percent->setFont(font);
    m_percent->setAlignment(Qt::AlignCenter);
    // Measured after the large font is set. The fixed width keeps the title from wrapping
    // differently as the number grows from one digit to three.
    m_percent->setFixedWidth(m_percent->fontMetrics().horizontalAdvance(u"100% "_s));
    m_title->setWordWrap(true);
    // A step names its report or bill and counts its pages: the count is what moves, and a long name must not cut it.
    m_message->setWordWrap(true);
    m_message->setObjectName(u"lblMessage"_s);
    m_gauge->setTextVisible(false);
    m_gauge->setFixedSize(kTextWidth, kGaugeHeight);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setVisible(false);
    connect(m_cancel, &QPushButton::clicked, this, &TProgressForm::CancelClicked);
    BuildLayout();
}

void TProgressForm::Present(const ProgressState& state)
{
    m_title->setText(state.title);
    m_percent->setText(u"%1%"_s.arg(state.Percent()));
    // The maximum must come before the value, as a progress bar ignores a value outside its range:
    // going from 10 of 10 to 150 of 200 in the other order would lose the 150.
    m_gauge->setMaximum(state.maximum);
    m_gauge->setValue(state.position);
    // Line breaks and runs of spaces become single spaces, so only wrapping adds lines.
    m_message->setText(state.message.simplified());
    m_timeNeeded->setText(u"预计耗时%1分钟，请勿强行关闭或进行其它操作"_s.arg(state.minutesNeeded));
    m_timeNeeded->setVisible(state.minutesNeeded > 0);
    m_cancel->setVisible(state.cancellable);
    // Comes after the texts and visibility are set, because hidden widgets take no room and
    // wrapped ones need more height.
    setFixedSize(kWidth, layout()->totalHeightForWidth(kWidth));
    // Applies the new layout now; otherwise it would wait for an event that a busy caller does not
    // let through.
    layout()->activate();

    // While a dialog blocks the window the widgets are still updated, so the state is current when
    // a later step shows it again.
    if (!isVisible() && !m_isBlocked) {
        CentreOnOwner();
        show();
        AwaitExposure();
    }
    repaint();
}

bool TProgressForm::event(QEvent* event)
{
    // Qt sends this when a modal dialog opens over the window. Hiding keeps a window that stays on
    // top from covering the dialog.
    if (event->type() == QEvent::WindowBlocked) {
        m_isBlocked = true;
        hide();
    } else if (event->type() == QEvent::WindowUnblocked) {
        m_isBlocked = false; // the next step shows the window again
    }
    return QWidget::event(event);
}

void TProgressForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole area gets the frame colour and the background covers all but the outermost pixel,
    // which leaves a border one pixel wide.
    painter.fillRect(rect(), kFrame);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), kBackground);
}

void TProgressForm::mousePressEvent(QMouseEvent*)
{
    // Without a title bar, the window can be dragged only by its own surface.
    windowHandle()->startSystemMove();
}

void TProgressForm::BuildLayout()
{
    auto* complete = NewLabel(this);
    complete->setText(u"已完成"_s);
    auto* heading = new QHBoxLayout;
    heading->addWidget(m_title, 1);
    heading->addWidget(complete);
    heading->addWidget(m_percent);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin / 4, kMargin, kMargin * 3 / 4);
    layout->addLayout(heading);
    layout->addWidget(m_gauge);
    layout->addWidget(m_message);
    layout->addWidget(m_timeNeeded);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
}

void TProgressForm::CentreOnOwner()
{
    const QRect area = parentWidget() ? parentWidget()->window()->geometry() : screen()->availableGeometry();
    // Done only when the window appears, after its size is fixed, so steps do not pull back a
    // window the user has moved. Over an owner 1000 wide at x 0, the centres are 499 and 200,
    // which puts the left edge at 299.
    move(area.center() - rect().center());
}

// Nothing can be drawn until the window system has answered. Input, timers and sockets must wait meanwhile: any of
// them could start a command in the middle of the running one.
void TProgressForm::AwaitExposure()
{
    const QDeadlineTimer deadline(kLongestWaitMs);
    // The events handled here can hide the window, so visibility is checked on each round. After
    // 200 ms the operation goes on even if the window is not exposed yet.
    while (isVisible() && !windowHandle()->isExposed() && !deadline.hasExpired()) {
        QThread::msleep(1);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
    }
}

} // namespace kovalt
