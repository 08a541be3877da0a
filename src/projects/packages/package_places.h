#pragma once

#include <QString>

#include <optional>

// What the package exports and imports share: the kinds of packed files and where unpacked ones go.

namespace kovalt {

// The data-file kind indexes that packages tell apart.
enum class PackedKind {
    Other = -1,
    Section = 0,
    RationLib = 1,
    FeeRate = 2,
    UnitPrice = 3,
    FixedBills = 7,
};

PackedKind PackedKindOf(const QString& fileName);
inline bool IsSectionKind(PackedKind kind)
{
    return kind == PackedKind::Section || kind == PackedKind::FixedBills;
}

// Where an imported ration library goes: under its own name in the ration-library folder unless another library has
// that name; then under the imported-libraries folder and the subfolder given. The same library installed already, in
// either place, is used as it is.
struct RationLibPlace
{
    QString path;
    bool installed = false;
};
RationLibPlace PlaceRationLib(const QString& unpacked, const QString& subFolder);

// The ration-library folder's file of the same name, when it holds the same bytes.
bool IsInstalledRationLib(const QString& unpacked);

// The output folder, with the subfolder when the path stays short enough. The folder is created.
QString DefaultExportFolder(const QString& subFolder = {});

// False, after the warning, for a name that holds a character no file name may.
bool CheckExportFileName(const QString& path);
// False, after the hint, for a path too long to write.
bool CheckExportPathLength(const QString& path);

class TManageProjects;

// A package knows the library files only as the construction project's. Each section that has none of a kind is given
// the fee-rate and unit-price files that its own summary names, as saving the section would, so that its section
// package and fixed bills carry them.
void LinkSectionLibraries(TManageProjects& catalogue, int buildProjectId);

// Asks for another name while the construction project has a section of that name, and again after an empty answer;
// nothing when the user cancels.
std::optional<QString> AskFreeSectionName(const TManageProjects& catalogue, int buildProjectId, QString name);

// The vehicle-tax standard that the section's summary names, when that file exists; else empty. It travels as the
// package's extra data file.
QString SectionFeeTaxFile(const TManageProjects& catalogue, int sectionId);

// The warning for a package from another version or region.
void WarnOfPackageVersion(const QString& fileRegion, const QString& programRegion);

// Writes, verifies, and writes once more when the check fails. A second failure throws EManageProjects.
template <typename Write, typename Verify>
void WriteVerified(const Write& write, const Verify& verify);
[[noreturn]] void ThrowExportFailed();

template <typename Write, typename Verify>
void WriteVerified(const Write& write, const Verify& verify)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        write();
        if (verify())
            return;
    }
    ThrowExportFailed();
}

} // namespace kovalt
