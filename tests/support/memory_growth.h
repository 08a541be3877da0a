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

    /// The address sanitizer shadows every byte and holds freed memory back, so what the process takes under it says
    /// nothing of what the program needs.
#ifdef __SANITIZE_ADDRESS__
    static constexpr bool kTellsTheProgramsNeed = false;
#else
    static constexpr bool kTellsTheProgramsNeed = true;
#endif

private:
    qint64 m_startKilobytes = 0;
};

} // namespace kovalt
