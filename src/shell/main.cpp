#include "controls/prompts/dialog_prompts.h"
#include "controls/prompts/window_progress.h"
#include "foundation/constants.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/guarded.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/version.h"
#include "interchange/blocks/block_library.h"
#include "platform/heap.h"
#include "platform/paths.h"
#include "projects/command_text.h"
#include "projects/example_project.h"
#include "projects/workspace.h"
#include "shell/hand_over/hand_over.h"
#include "shell/hand_over/requests.h"
#include "shell/main_window.h"
#include "shell/main_window/idle_work.h"
#include "shell/main_window/status_display.h"
#include "shell/startup/companions.h"
#include "shell/startup/look.h"
#include "shell/startup/splash.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdlib>

namespace kovalt {
namespace {

constexpr int kUpdateCheckMilliseconds = 1000;

/// The last net: a failure that no command has caught is shown, and the user can still save.
class Application : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception&) {
            // A window that cannot be painted would fail again below the message.
            QTimer::singleShot(0, this, [this, failure = std::current_exception()] {
                if (std::exchange(m_reporting, true))
                    return;
                RunGuarded([&] { std::rethrow_exception(failure); });
                m_reporting = false;
            });
            return true;
        }
    }

private:
    bool m_reporting = false;
};

bool NamesServer(const QString& argument)
{
    return !ParseCommandText(argument) && !ParseServerArgument(argument, {}).isEmpty();
}

/// What the first argument asks to open. A file name must hold in the running program's folder too.
QString RequestOf(const QString& argument)
{
    if (argument.isEmpty() || NamesServer(argument))
        return {};
    return ParseCommandText(argument) ? argument : QFileInfo(ExpandPathMacros(argument)).absoluteFilePath();
}

int HandOverToFirst(const QString& request)
{
    QList<HandOverRequest> requests{{HandOverRequest::Kind::Activate}};
    if (!request.isEmpty())
        requests << HandOverRequest{HandOverRequest::Kind::Open, request};
    return HandOver::Send(requests) ? EXIT_SUCCESS : EXIT_FAILURE;
}

int RunMainWindow(HandOver& handOver, const QString& argument)
{
    TWelcomeForm splash;
    splash.ShowSplash();
    SeedUserFolder();
    ListExampleAtFirstStart();
    Settings settings;
    BlockLibsOwner blockLibs;
    if (NamesServer(argument))
        GetConfigInfo().SetWebBaseURL(ParseServerArgument(argument, {}));
    SetFailureReporter(
        [](const QString& message) { StartIfInstalled(Companion::Faultpost, FailureReportArguments(message)); });

    WindowProgress progress;
    Workspace workspace;
    TKvMainForm window(workspace);
    QObject::connect(&progress, &WindowProgress::StatusChanged, &window.Status(), &StatusDisplay::ShowProgress);
    window.showMaximized();
    window.Idle().Post([&] {
        splash.HideSplash();
        window.FirstIdle(RequestOf(argument));
    });

    ServeRequests(handOver, window);

    StartIfInstalled(Companion::Heedboard);
    QTimer::singleShot(kUpdateCheckMilliseconds, &window, [] { StartIfInstalled(Companion::Freshline); });
    return QApplication::exec();
}

} // namespace
} // namespace kovalt

int main(int argc, char** argv)
{
    using namespace kovalt;

    PrepareHeapForLargeProjects();
    Application application(argc, argv);
    QApplication::setApplicationName(u"Kovalt"_s);
    QApplication::setApplicationVersion(GetAppVersion());
    QApplication::setDesktopFileName(u"kovalt"_s);
    SetUpLook();

    DialogPrompts prompts;
    int status = EXIT_FAILURE;
    RunGuarded([&] {
        const QString argument = QApplication::arguments().value(1);
        HandOver handOver;
        status = handOver.BecomeFirst() ? RunMainWindow(handOver, argument) : HandOverToFirst(RequestOf(argument));
    });
    return status;
}
