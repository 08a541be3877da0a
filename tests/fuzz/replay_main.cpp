// Stands in for libFuzzer's own main where there is none: runs each file given, and each file of each folder given,
// once through the target. CI replays the kept inputs with it; a fault stops it as it would stop the fuzzer, and so
// does an input that takes longer or more memory than --max-seconds=N and --max-rss-mb=N allow.

#include "fuzz/fuzz_session.h"

#include <QByteArray>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

QStringList InputsOf(const QString& argument)
{
    if (!QFileInfo(argument).isDir())
        return {argument};
    QStringList files;
    QDirIterator it(argument, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

struct Limits
{
    qint64 seconds = 0; // 0 for none
    qint64 megabytes = 0;
};

// The most that the process has held since the last call, in megabytes; 0 where the system does not tell.
qint64 PeakMegabytesSinceLast()
{
    qint64 peak = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').front().toLongLong() / 1024;
        }
    }
    // Starts the count of the peak anew.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    Limits limits;
    QStringList inputs;
    for (int index = 1; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        if (argument.startsWith("--max-seconds="))
            limits.seconds = argument.sliced(14).toLongLong();
        else if (argument.startsWith("--max-rss-mb="))
            limits.megabytes = argument.sliced(13).toLongLong();
        else
            inputs += InputsOf(QString::fromLocal8Bit(argument));
    }

    int count = 0;
    for (const QString& path : inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        PeakMegabytesSinceLast();
        QElapsedTimer timer;
        timer.start();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
        const qint64 seconds = timer.elapsed() / 1000;
        const qint64 megabytes = PeakMegabytesSinceLast();
        std::printf("%s: %lld s, %lld MB at most\n", qPrintable(QFileInfo(path).fileName()),
                    static_cast<long long>(seconds), static_cast<long long>(megabytes));
        if ((limits.seconds > 0 && seconds >= limits.seconds) ||
            (limits.megabytes > 0 && megabytes > limits.megabytes)) {
            std::fprintf(stderr, "%s took more than %lld s or %lld MB\n", qPrintable(path),
                         static_cast<long long>(limits.seconds), static_cast<long long>(limits.megabytes));
            return 1;
        }
        ++count;
    }
    std::printf("%d inputs read\n", count);
    return count > 0 ? 0 : 1;
}
