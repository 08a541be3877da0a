#pragma once

#include <QSplashScreen>

namespace kovalt {

/// The picture that shows while the program starts.
class TWelcomeForm : public QSplashScreen
{
    Q_OBJECT

public:
    TWelcomeForm();

    // Both fade as fast as the screen repaints, within a bounded time.
    void ShowSplash();
    void HideSplash();

protected:
    void drawContents(QPainter* painter) override;

private:
    void Fade(int from, int to, int step, int mostMilliseconds);

    QString m_makerLine;
};

} // namespace kovalt
