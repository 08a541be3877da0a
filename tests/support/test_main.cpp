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
    qputenv("QT_QPA_PLATFORM", "offscreen");

    const TestApplication application(argc, argv);
    kovalt::Settings settings;
    return RUN_ALL_TESTS();
}
