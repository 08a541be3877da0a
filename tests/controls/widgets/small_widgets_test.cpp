/*
 * Drives three small widgets through their public calls and mouse events, and judges them from
 * outside: by window text and place, and by the colours of single pixels in a grabbed image. Each
 * test builds its own widget, so no state passes between them.
 */
#include "controls/widgets/gradient_label.h"
#include "controls/widgets/hint.h"
#include "controls/widgets/png_button.h"
#include "platform/strings.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kovalt {
namespace {

TEST(Hint, ShowsTheLatestTextAndThenGoesAway)
{
    TDornHint hint;
    hint.SetHintPause(20);
    hint.ShowHintAt(u"first"_s, {10, 10});
    hint.ShowHintAt(u"a<b & c"_s, {30, 40});
    EXPECT_TRUE(hint.Window().isVisible());
    EXPECT_EQ(hint.Window().text(), u"a<b & c"_s);
    EXPECT_EQ(hint.Window().geometry().topLeft(), QPoint(30, 40));
    // The hint goes away by a timer, so the event loop has to run here; a plain sleep would not
    // let it hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hint.Window().isVisible(); }));
}

TEST(GradientLabel, FadesUnlessTransparent)
{
    TDornGradLabel label;
    label.resize(200, 20);
    label.SetColorBegin(Qt::black);
    label.SetColorEnd(Qt::red);
    // x = 100 is halfway across 200 pixels, so red is about 255 / 2, with 2 to spare for rounding.
    EXPECT_NEAR(label.grab().toImage().pixelColor(100, 10).red(), 128, 2);
    label.SetTransparent(true);
    EXPECT_EQ(label.grab().toImage().pixelColor(100, 10), label.palette().window().color());
}

TEST(PngButton, ThePictureSinksWhenPressedAndFadesWhenDisabled)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    TVrkPNGBtn button(nullptr, {.ImageNormal = picture, .ButtonStyle = TPNGButtonStyle::pbsNoFrame});
    button.resize(34, 30);
    const auto isBlue = [&](int x, int y) { return button.grab().toImage().pixelColor(x, y) == Qt::blue; };

    EXPECT_TRUE(isBlue(10, 10) && !isBlue(9, 10) && !isBlue(10, 9));
    QTest::mousePress(&button, Qt::LeftButton);
    // Pressed, the picture's top edge moves from y = 10 to y = 12.
    EXPECT_TRUE(isBlue(10, 12) && !isBlue(10, 11));
    QTest::mouseRelease(&button, Qt::LeftButton);

    button.setEnabled(false);
    EXPECT_FALSE(isBlue(12, 12));
    EXPECT_EQ(button.DisabledImage().pixelColor(0, 0).alpha(), 85);
}

} // namespace
} // namespace kovalt
