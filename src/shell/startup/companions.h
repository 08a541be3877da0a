#pragma once

#include <QStringList>

namespace kovalt {

/// Programs that may be installed beside this one. None of them is needed.
enum class Companion {
    Normsmith,  // edits ration libraries
    Ratesmith,  // edits fee-rate files
    Pricesmith, // edits unit-price files
    Heedboard,  // shows notices
    Freshline,  // looks for updates
    Faultpost,  // reports failures
};

bool IsInstalled(Companion program);
/// Tells the user when it is missing or does not start.
void StartCompanion(Companion program, const QStringList& arguments = {});
void StartIfInstalled(Companion program, const QStringList& arguments = {});

/// The ten texts that the failure reporter takes.
QStringList FailureReportArguments(const QString& message);

} // namespace kovalt
