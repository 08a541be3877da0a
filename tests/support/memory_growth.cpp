#include "support/memory_growth.h"

#include <QFile>
#include <QRegularExpression>

namespace kovalt {
namespace {

qint64 StatusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("the system does not tell the process's memory");
    const QRegularExpression line(QStringLiteral(R"(%1:\s*(\d+) kB)").arg(QLatin1StringView(field)));
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    if (!match.hasMatch())
        qFatal("the system does not tell %s", field);
    return match.captured(1).toLongLong();
}

} // namespace

PeakMemoryGrowth::PeakMemoryGrowth()
{
    // Lowers the recorded peak to what is resident now, so that the fixture's own work does not count.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    m_startKilobytes = StatusKilobytes("VmRSS");
}

double PeakMemoryGrowth::Megabytes() const
{
    return static_cast<double>(StatusKilobytes("VmHWM") - m_startKilobytes) / 1024;
}

} // namespace kovalt
