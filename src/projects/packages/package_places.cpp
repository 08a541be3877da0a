/*
 * Decides where the files of a package go and under which names, and tells the user when an export
 * or import cannot go on. On the way in, unpacked files are sorted by kind, ration libraries get a
 * target path, sections get a free name and are then linked to their fee-rate and unit-price
 * files. On the way out, a default folder is offered and the chosen name and path length are
 * checked. Nothing is copied here: the functions return paths and answers for the caller to act
 * on.
 */
#include "projects/packages/package_places.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/project/related_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

#include <QFileInfo>

namespace kovalt {
namespace {

constexpr int kMaxPathLength = 256;
constexpr auto kReservedNameCharacters = u"*<>/\\?:;\"";

QString InstalledRationLibPath(const QString& unpacked)
{
    return WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + ExtractFileName(unpacked);
}

} // namespace

// The header's magic is tested first, so the kind index is asked only of a known data file. An
// index without a case of its own gives Other, which a plain cast to PackedKind would not ensure.
PackedKind PackedKindOf(const QString& fileName)
{
    if (!IsKnownDataFileMagic(ReadDataFileHeader(fileName).Magic()))
        return PackedKind::Other;
    switch (GetDataFileKindIndex(fileName)) {
    case int(PackedKind::Section):
        return PackedKind::Section;
    case int(PackedKind::RationLib):
        return PackedKind::RationLib;
    case int(PackedKind::FeeRate):
        return PackedKind::FeeRate;
    case int(PackedKind::UnitPrice):
        return PackedKind::UnitPrice;
    case int(PackedKind::FixedBills):
        return PackedKind::FixedBills;
    default:
        return PackedKind::Other;
    }
}

bool IsInstalledRationLib(const QString& unpacked)
{
    const QString installed = InstalledRationLibPath(unpacked);
    return QFileInfo::exists(installed) && SameFileContents(unpacked, installed);
}

// Tries the installed folder first: a free name is used there, and an identical file is reported
// as present already, the second member being true. A different file under the same name is left
// alone, and the library goes to the imported folder under subFolder instead.
RationLibPlace PlaceRationLib(const QString& unpacked, const QString& subFolder)
{
    const QString installed = InstalledRationLibPath(unpacked);
    if (!QFileInfo::exists(installed))
        return {installed};
    if (SameFileContents(unpacked, installed))
        return {installed, true};
    const QString imported =
        GetConfigInfo().GetImportedRationLibPath() + SanitizeFileName(subFolder) + u'/' + ExtractFileName(unpacked);
    // False covers both a missing file and one with other contents at that path.
    return {imported, QFileInfo::exists(imported) && SameFileContents(unpacked, imported)};
}

QString DefaultExportFolder(const QString& subFolder)
{
    // The process's working folder is wherever the program was started from, which means nothing to the user: exports
    // start in the output folder.
    QString folder = WithTrailingSlash(GetConfigInfo().GetOutputPath());
    if (!subFolder.isEmpty()) {
        const QString nested = folder + SanitizeFileName(subFolder) + u'/';
        // The nested folder is used only while its path stays below the limit. An output folder of
        // 200 characters with a 60-character name and its slash makes 261, so the output folder
        // itself is returned.
        if (nested.size() < kMaxPathLength)
            folder = nested;
    }
    CreateFolder(folder);
    return folder;
}

bool CheckExportFileName(const QString& path)
{
    // Only the last part of the path is tested, since the separators and the drive's colon are
    // legitimate before it.
    const QString fileName = ExtractFileName(NormalizePath(path));
    if (std::ranges::none_of(fileName, [](QChar c) { return QStringView(kReservedNameCharacters).contains(c); }))
        return true;
    WarningMessageBox(u"保存失败：文件名中包含特殊字符，请重试！"_s, u"系统提醒"_s);
    return false;
}

bool CheckExportPathLength(const QString& path)
{
    // A path of 255 characters passes, one of 256 is refused.
    if (path.size() < kMaxPathLength)
        return true;
    ShowHintMessage(u"导出文件路径太长，超过系统限制。请重新选择完整路径较短的文件夹。"_s);
    return false;
}

void LinkSectionLibraries(TManageProjects& catalogue, int buildProjectId)
{
    constexpr std::pair<SummaryColumn, RelatedFileType> kLinks[] = {
        {SummaryColumn::FeeRateFile, RelatedFileType::FeeRate},
        {SummaryColumn::UnitPriceFile, RelatedFileType::UnitPrice},
    };
    for (const TProjChapterSum& section : catalogue.ListSectionSums(buildProjectId)) {
        for (const auto& [column, type] : kLinks) {
            const QString title = catalogue.GetValue(section.id, column);
            const QString path = title.isEmpty() ? QString() : catalogue.FindRelaFileName(buildProjectId, title, type);
            // A link that the section has already is kept, so a second call does not replace it. A
            // title that is empty or that the construction project has no file for is passed over.
            if (path.isEmpty() || !catalogue.GetRelaFilePathByProject(section.id, type).isEmpty())
                continue;
            const LibraryFile file{title, path};
            catalogue.SetSectionRelaFiles(section.id, type, std::span(&file, 1));
        }
    }
}

std::optional<QString> AskFreeSectionName(const TManageProjects& catalogue, int buildProjectId, QString name)
{
    // Each new answer is checked against the catalogue again, so the name returned is free at that
    // moment. Cancelling gives nullopt; a blank answer keeps the old name and the question comes
    // back.
    while (catalogue.FindChildNode(buildProjectId, name)) {
        const std::optional<QString> answer =
            InputQueryDialog(u"重命名"_s, u"[%1]已存在，如确实需要导入该文件，请重命名"_s.arg(name), name);
        if (!answer)
            return std::nullopt;
        if (!answer->trimmed().isEmpty())
            name = answer->trimmed();
    }
    return name;
}

QString SectionFeeTaxFile(const TManageProjects& catalogue, int sectionId)
{
    const QString stored = catalogue.GetValue(sectionId, SummaryColumn::FeeTaxFile);
    const QString fileName = stored.isEmpty() ? QString() : ExpandPathMacros(NormalizePath(stored));
    // The stored path may point to a file that is gone, or to a folder; both give an empty string,
    // as an unset value does.
    return !fileName.isEmpty() && QFileInfo(fileName).isFile() ? fileName : QString();
}

void WarnOfPackageVersion(const QString& fileRegion, const QString& programRegion)
{
    WarningMessageBox(u"导入失败：您要导入的文件是由%1版本导出，当前软件是%2版本，请选择正确的版本再进行操作！"_s.arg(
                          fileRegion, programRegion),
                      u"系统提醒"_s);
}

void ThrowExportFailed()
{
    throw EManageProjects(u"导出文件出现错误，请更换导出位置再次尝试。如仍然失败请联系Tarnex客服。"_s);
}

} // namespace kovalt
