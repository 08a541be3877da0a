#include "foundation/settings/settings.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

#ifdef KOVALT_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);

    // Even a test without a fixture stays out of the user's own folder and off the screen.
    const QTemporaryDir home;
    qputenv("KOVALT_HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit()); // the trash
    // Tests of the whole program may be run on an X server of their own (see tests/day).
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("KOVALT_TEST_ON_SCREEN") ? "xcb" : "offscreen");

    const TestApplication application(argc, argv);
    kovalt::Settings settings;
    return RUN_ALL_TESTS();
}
