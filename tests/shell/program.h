#pragma once

#include "platform/paths.h"
#include "platform/strings.h"

#include <QProcess>
#include <QTest>

namespace kovalt {

/// What `make run` starts the program with.
inline const QString kExampleArgument = u"{sample}/示例公路/示例清单标段.zvp"_s;

/// Waits for something that another process brings about, long enough for a slow and busy machine.
template <typename Condition>
bool Eventually(Condition condition)
{
    constexpr int kPatienceMilliseconds = 180'000;
    return QTest::qWaitFor(condition, kPatienceMilliseconds);
}

/// A process that does not outlive its test: unless told otherwise, the real program on the test's user folder.
class Program : public QProcess
{
public:
    struct Start
    {
        QString executable = ExecutableFolder() + u"../bin/kovalt"_s;
        QStringList arguments;
        QString folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };

    explicit Program(const Start& how)
    {
        setWorkingDirectory(how.folder);
        setProcessEnvironment(how.environment);
        start(how.executable, how.arguments);
    }
    ~Program() override
    {
        kill();
        waitForFinished();
    }

    /// By itself, and with code 0.
    bool Ends()
    {
        return Eventually([this] { return state() == NotRunning; }) && error() == UnknownError && exitCode() == 0;
    }
};

} // namespace kovalt
