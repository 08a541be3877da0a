#pragma once

#include <QtGlobal>

namespace kovalt {

/// How far the process's resident memory has risen at its highest since this was made: what a step costs at its
/// peak, not only what it keeps.
class PeakMemoryGrowth
{
public:
    PeakMemoryGrowth();
    double Megabytes() const;

private:
    qint64 m_startKilobytes = 0;
};

} // namespace kovalt
