#pragma once

#include "model/project/project_type.h"
#include "model/project/related_files.h"

#include <QStringList>

#include <optional>

// Finding and attaching the library files of a project that is being opened.
namespace kovalt {

class TKvProject;

void OpenRationLibs(TKvProject& project, OpenMode mode);
void OpenFeeRates(TKvProject& project, OpenMode mode);
void OpenUnitPrices(TKvProject& project, OpenMode mode);

/// Every file besides its own that opening an existing project reads, as opening would find them now.
struct OpeningFiles
{
    QString feeRates; // empty when opening links none
    QString unitPrices;
    /// The ration libraries, these two, and the standards that the prices use.
    QStringList all;
};
/// None for a project that is to take the default files.
std::optional<OpeningFiles> FilesReadOnOpening(TKvProject& project);
/// Tells of each recorded fee-rate or unit-price file that opening does not find, as opening tells.
void TellMissingLinkedFiles(TKvProject& project);

// These two are for the fee-rate and the unit-price file.

/// Empty when the project has no such file.
QString LinkedFileTitle(const TKvProject& project, RelatedFileType type);
/// Links the project to its construction project's file of that title.
void SwitchLinkedFile(TKvProject& project, RelatedFileType type, const QString& title);

/// Takes up the rates and prices that other projects have changed in both files. What belongs to the page in front is
/// recalculated when that is left.
void CatchUpWithLinkedFiles(TKvProject& project);

} // namespace kovalt
