#include "shell/main_window/status_display.h"

#include "foundation/settings/installation.h"
#include "platform/strings.h"
#include "shell/startup/product_info.h"

#include <QLabel>
#include <QProgressBar>

namespace kovalt {
namespace {

const QString kReady = u"就绪"_s;
constexpr int kFullGaugeMilliseconds = 20;
constexpr int kOperationWidth = 120;
constexpr QSize kGaugeSize{160, 10};

} // namespace

StatusDisplay::StatusDisplay(QWidget* parent)
    : QStatusBar(parent)
    , m_operation(new QLabel)
    , m_gauge(new QProgressBar)
{
    m_operation->setObjectName(u"xsCurOperation"_s);
    m_operation->setMinimumWidth(kOperationWidth);
    m_operation->setIndent(6);
    addPermanentWidget(m_operation, 1);

    if (const QString maker = ProductText(ProductKey::MakerLine); !maker.isEmpty())
        addPermanentWidget(new QLabel(maker));
    if (const QString phone = GetServicePhone(); !phone.isEmpty())
        addPermanentWidget(new QLabel(u"服务热线：%1    "_s.arg(phone)));

    m_gauge->setObjectName(u"xpiStatus"_s);
    m_gauge->setTextVisible(false);
    m_gauge->setFixedSize(kGaugeSize);
    QSizePolicy keepsItsPlace = m_gauge->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    m_gauge->setSizePolicy(keepsItsPlace);
    addPermanentWidget(m_gauge);

    m_resetTimer.setSingleShot(true);
    m_resetTimer.callOnTimeout(this, &StatusDisplay::Reset);
    // What a command has written stands where the operations are told, until the next one starts.
    connect(this, &QStatusBar::messageChanged, m_operation,
            [this](const QString& message) { m_operation->setText(message.isEmpty() ? kReady : message); });
    Reset();
}

// Tasks step the gauge from deep inside and need not bring it to its end: saving numbers the bills on its way, and
// stops there when the task that saves has no more steps. Once the program waits for the user again, every task is
// over, and a gauge that is still part-way goes.
void StatusDisplay::ShowProgress(int position, int maximum, const QString& text)
{
    m_resetTimer.stop();
    if (position > 0)
        clearMessage();
    m_gauge->setMaximum(std::max(maximum, 1));
    m_gauge->setValue(std::min(position, maximum));
    m_gauge->setVisible(position > 0);
    if (position >= maximum) {
        m_operation->setText(kReady);
        m_resetTimer.start(kFullGaugeMilliseconds);
    } else {
        if (!text.isEmpty())
            m_operation->setText(text);
        m_resetTimer.start(0); // timers wait while a task runs: the progress windows pump no timers
    }
    repaint();
}

void StatusDisplay::Reset()
{
    m_gauge->setValue(0);
    m_gauge->hide();
    m_operation->setText(currentMessage().isEmpty() ? kReady : currentMessage());
}

} // namespace kovalt
