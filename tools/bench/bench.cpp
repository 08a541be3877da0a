#include "bench.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QCoreApplication>
#include <QProcess>

#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace kovalt::bench {
namespace {

std::map<QString, Suite>& Registry()
{
    static std::map<QString, Suite> suites;
    return suites;
}

} // namespace

Registration::Registration(const char* name, Suite suite)
{
    Registry().emplace(QString::fromLatin1(name), suite);
}

const std::map<QString, Suite>& Suites()
{
    return Registry();
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double MedianMilliseconds(int runs, const std::function<void()>& work)
{
    std::vector<double> times(runs);
    std::ranges::generate(times, [&] { return Milliseconds(work); });
    return Median(times);
}

void Report(const char* name, double value)
{
    QTextStream(stdout) << name << ' ' << QString::number(value, 'f', 2) << Qt::endl;
}

void RunInNewProcess(const QStringList& arguments)
{
    if (QProcess::execute(QCoreApplication::applicationFilePath(), arguments) != 0)
        throw Error(u"%1 failed"_s.arg(arguments.join(u' ')));
}

void UseFreshHome(const QDir& home)
{
    QDir(home).removeRecursively();
    qputenv("KOVALT_HOME", home.path().toLocal8Bit());
    SeedUserFolder();
}

} // namespace kovalt::bench
