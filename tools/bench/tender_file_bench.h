#pragma once

#include <QString>

namespace kovalt {
class TKvProject;
} // namespace kovalt

namespace kovalt::bench {

/// Times the bid file of the section, as the Chizhou command writes it. With a folder it leaves the file there as
/// reference.czgltb.
void MeasureBidExport(TKvProject& project, const QString& keepFolder);

} // namespace kovalt::bench
