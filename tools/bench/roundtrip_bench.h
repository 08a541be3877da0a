#pragma once

#include <QString>
#include <QStringList>

namespace kovalt::bench {

/// The round trips of the roundtrip suite, by the names that `--trip` takes.
QStringList RoundTripNames();
/// Opens and calculates the project, writes it in the trip's format beside it, and prints the time, the peak of memory
/// and the size of the file; leaves there too what the read-back has to find again.
void ReportRoundTripWrite(const QString& fileName, const QString& trip);
/// Reads the trip's file back into a new section, prints the time and the peak of memory, and fails unless the section
/// holds what the written file had to keep.
void ReportRoundTripRead(const QString& figuresFile, const QString& trip);

} // namespace kovalt::bench
