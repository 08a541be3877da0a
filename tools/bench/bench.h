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

/// Runs this program again with the arguments, so that what it measures starts from a fresh process.
void RunInNewProcess(const QStringList& arguments);
/// Empties the folder, points KOVALT_HOME at it and gives it the shipped data. The caller puts KOVALT_HOME back.
void UseFreshHome(const QDir& home);

} // namespace kovalt::bench
