#include "shell/app_fixture.h"
#include "shell/main_window/status_display.h"

#include <QLabel>
#include <QProgressBar>

namespace kovalt {
namespace {

using StatusBar = AppFixture;

// Saving numbers the bills on its way and leaves the gauge a third of the way, whatever task saved: the price
// differences, a calculation, an import. Once the program waits for the user again, the task is over.
TEST_F(StatusBar, ATaskThatStopsPartWayLeavesNoGauge)
{
    const auto& gauge = Child<QProgressBar>(MainWindow(), u"xpiStatus"_s);
    const auto& operation = Child<QLabel>(MainWindow(), u"xsCurOperation"_s);
    MainWindow().Status().ShowProgress(30, 100, u"流水号计算完毕..."_s);
    EXPECT_TRUE(gauge.isVisible());
    EXPECT_EQ(operation.text(), u"流水号计算完毕..."_s);
    Settle();
    EXPECT_FALSE(gauge.isVisible());
    EXPECT_EQ(operation.text(), u"就绪"_s);
}

} // namespace
} // namespace kovalt
