/*
 * Holds what the benchmark suites share: their registry, the timing, the printed results, child
 * processes and a temporary user's folder. Suites enter the registry while static objects are
 * constructed and are looked up by name later.
 */
#include "bench.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kovalt::bench {
namespace {

std::map<QString, Suite>& Registry()
{
    // Constructed on first use, because registrations in other files may run before this file's
    // own static objects exist.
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
    // Needs at least one value. An even count gives the upper of the two middle values: 1, 2, 3, 4
    // gives 3.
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
    // A figure under one keeps four decimals, so that a quick step is not rounded to its first digit.
    constexpr int kDecimals = 2;
    constexpr int kDecimalsUnderOne = 4;
    const int decimals = std::abs(value) < 1 ? kDecimalsUnderOne : kDecimals;
    QTextStream(stdout) << name << ' ' << QString::number(value, 'f', decimals) << Qt::endl;
}

void RunInOwnProcess(const QStringList& arguments)
{
    // QProcess::execute returns a negative number when the program crashes or cannot start, so
    // those cases throw as well.
    if (QProcess::execute(QCoreApplication::applicationFilePath(), arguments) != 0)
        throw Error(u"%1 failed"_s.arg(arguments.join(u' ')));
}

ScratchHome::ScratchHome(const Options& options, const QString& name)
    : m_usualHome(GetAppPath())
    , m_kept(options.keepFolder.isEmpty() ? m_usualHome : options.keepFolder)
    , m_home(m_kept.absoluteFilePath(name))
{
    // Removes what an earlier run left under this name. The variable must be set before seeding,
    // and the usual path was read before either, so the destructor can put it back.
    m_home.removeRecursively();
    qputenv("KOVALT_HOME", m_home.path().toLocal8Bit());
    SeedUserFolder();
}

ScratchHome::~ScratchHome()
{
    qputenv("KOVALT_HOME", m_usualHome.toLocal8Bit());
}

} // namespace kovalt::bench
