/*
 * Paints the start picture with the maker's line and the version, and fades it in and out. Fading
 * blocks the caller: it runs in a plain loop and not on a timer, so no event loop is needed yet.
 */
#include "shell/startup/splash.h"

#include "foundation/constants.h"
#include "foundation/settings/version.h"
#include "platform/paths.h"
#include "shell/startup/product_info.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPainter>

namespace kovalt {
namespace {

constexpr QSize kSize{583, 280};
constexpr QPoint kVersionPlace{38, 142};
constexpr int kMargin = 16;
constexpr int kOpaque = 255;

QPixmap Picture()
{
    // A picture file in the program's folder takes precedence; if it is missing or unreadable, the
    // built-in drawing is rendered for the screen's pixel ratio.
    const QPixmap own(GetAppPath() + u"Background3.jpg"_s);
    return own.isNull() ? QIcon(u":/images/splash.svg"_s).pixmap(kSize, qApp->devicePixelRatio()) : own;
}

} // namespace

TWelcomeForm::TWelcomeForm()
    : QSplashScreen(Picture(), Qt::WindowStaysOnTopHint)
    , m_makerLine(ProductText(ProductKey::MakerLine))
{
}

void TWelcomeForm::ShowSplash()
{
    // Transparent before it is shown, or the full picture would flash up ahead of the fade.
    setWindowOpacity(0);
    show();
    Fade(0, kOpaque, 5, 1500);
}

void TWelcomeForm::HideSplash()
{
    if (isVisible())
        Fade(kOpaque, 0, -10, 700);
    hide();
}

void TWelcomeForm::Fade(int from, int to, int step, int mostMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Fading in by 5 takes 52 repaints from 0 to 255, fading out by -10 takes 26 and ends at 5. A
    // slow screen runs into the time limit first.
    for (int opacity = from; opacity >= 0 && opacity <= kOpaque && !clock.hasExpired(mostMilliseconds);
         opacity += step) {
        setWindowOpacity(double(opacity) / kOpaque);
        QWidget::repaint();
    }
    // Sets the exact end value, which the loop misses when time runs out or the step does not land
    // on it.
    setWindowOpacity(double(to) / kOpaque);
}

void TWelcomeForm::drawContents(QPainter* painter)
{
    painter->setPen(Qt::white);
    painter->drawText(rect().adjusted(0, 0, -kMargin, -kMargin), Qt::AlignRight | Qt::AlignBottom, m_makerLine);
    QFont bold = font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->drawText(kVersionPlace, u"%1 %2"_s.arg(ProductEditionName, GetAppVersion()));
}

} // namespace kovalt
