/*
 * Runs lpoptions -d with the printer's name and throws Error unless it ends normally with code 0
 * within ten seconds.
 */
#include "platform/default_printer.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QProcess>

namespace kovalt {

void SetDefaultPrinter(const QString& name)
{
    constexpr int kTimeoutMs = 10'000;
    QProcess process;
    process.start(u"lpoptions"_s, {u"-d"_s, name});
    const bool finished = process.waitForFinished(kTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (finished && process.exitCode() == 0)
        return;
    // Standard error explains a failed run; Qt explains one that never started, crashed or timed
    // out.
    const QString reason =
        finished ? QString::fromLocal8Bit(process.readAllStandardError()).trimmed() : process.errorString();
    throw Error(u"无法将“%1”设为默认打印机：%2"_s.arg(name, reason));
}

} // namespace kovalt
