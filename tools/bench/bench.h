#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace kovalt::bench {

struct Options
{
    int scale = 1;      // multiplies the size of every workload
    QString keepFolder; // where to leave the files that were made; empty to discard them
    QStringList trips;  // the round trips to make; empty for all
};

using Suite = void (*)(const Options&);

/// A file adds its measurements with `const Registration kSuite("name", &Run);`.
struct Registration
{
    Registration(const char* name, Suite suite);
};

const std::map<QString, Suite>& Suites();

double Median(std::vector<double> values);
double Milliseconds(const std::function<void()>& work);
double MedianMilliseconds(int runs, const std::function<void()>& work);

/// Prints one `name value` line.
void Report(const char* name, double value);

/// Runs this program again with the arguments, and waits. Throws when it fails.
void RunInOwnProcess(const QStringList& arguments);

/// While it lives, the user's folder is a new one named `name`, seeded with the shipped data, in the kept folder or
/// else in the usual user's folder.
class ScratchHome
{
public:
    ScratchHome(const Options& options, const QString& name);
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    /// Where the suite's results are kept.
    const QDir& KeptFolder() const { return m_kept; }
    QString FilePath(const QString& name) const { return m_home.absoluteFilePath(name); }

private:
    QString m_usualHome;
    QDir m_kept;
    QDir m_home;
};

} // namespace kovalt::bench
