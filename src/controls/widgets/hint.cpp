/*
 * Shows a message in a separate tool-tip-like label window and hides it again when a single-shot
 * timer runs out. A field's refusals share one hint, which is created on the first refusal as a
 * child of the field and later found by its object name.
 */
#include "controls/widgets/hint.h"

#include "platform/strings.h"

#include <QScreen>
#include <QToolTip>

namespace kovalt {

TDornHint::TDornHint(QObject* parent)
    : QObject(parent)
    , m_window(std::make_unique<QLabel>(nullptr, Qt::ToolTip))
{
    constexpr int kDefaultPause = 3000;
    m_window->setTextFormat(Qt::PlainText);
    m_window->setFont(QToolTip::font());
    m_window->setPalette(QToolTip::palette());
    m_window->setBackgroundRole(QPalette::ToolTipBase);
    m_window->setForegroundRole(QPalette::ToolTipText);
    m_window->setFrameShape(QFrame::StyledPanel);
    m_window->setMargin(2);
    m_window->setAutoFillBackground(true);

    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultPause);
    connect(&m_timer, &QTimer::timeout, this, &TDornHint::HideHint);
}

void TDornHint::SetTextColor(const QColor& color)
{
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::ToolTipText, color);
    m_window->setPalette(palette);
}

void TDornHint::ShowHintAt(const QString& text, const QPoint& screenPoint)
{
    m_window->setText(text);
    // Wrapping left on by an earlier long message would distort the size hint, so it is switched
    // off before measuring.
    m_window->setWordWrap(false);
    QSize size = m_window->sizeHint();
    // On a screen 1920 wide, a text needing 2400 is wrapped at 1920 and gets the height that width
    // requires.
    if (const int limit = m_window->screen()->availableGeometry().width(); size.width() > limit) {
        m_window->setWordWrap(true);
        size = {limit, m_window->heightForWidth(limit)};
    }
    m_window->setGeometry({screenPoint, size});
    m_window->show();
    // Starting a running timer restarts it, so a new message gets the full pause.
    m_timer.start();
}

void ShowRefusalBelow(QWidget& field, const QString& text)
{
    static const QString kName = u"RefusalHint"_s;
    auto* hint = field.findChild<TDornHint*>(kName, Qt::FindDirectChildrenOnly);
    if (!hint) {
        hint = new TDornHint(&field);
        hint->setObjectName(kName);
    }
    hint->ShowHintAt(text, field.mapToGlobal(QPoint(0, field.height())));
}

void TDornHint::HideHint()
{
    m_timer.stop();
    m_window->hide();
}

} // namespace kovalt
