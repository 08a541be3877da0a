/*
 * Moves whole construction projects between the catalogue and packages, while TKvBuildProjectSaver
 * reads and writes the bytes. On export the open sections are saved first, since the package takes
 * its content from the files on disk; FillSaver then hands over files and settings. On import,
 * CheckPackage, Open and Extract run in that order; the unpacked files are planned, copied into
 * place and only then entered in a new construction project. Flags and keyed settings travel
 * without names, so the order of the sections and of BuildProjectPropertyMap ties them to their
 * owners on both sides.
 */
#include "projects/packages/build_project_packages.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "libraries/fees/common_fees.h"
#include "libraries/resources/user_glj_lib.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/property_map.h"
#include "projects/packages/build_project_saver.h"
#include "projects/packages/imported_files.h"
#include "projects/packages/package_places.h"
#include "projects/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kovalt {
namespace {

constexpr auto kPackageExtension = ".zbp"_L1;

constexpr int kPercent = 100;
// Of the import's progress, unpacking takes the first part and copying the files into place the next.
constexpr int kUnpackedAt = 60;
constexpr int kPlacedAt = 95;

// One step of the import: the file in the private folder, the path and selection that the
// catalogue gets, and whether a copy is needed. With copied false, placed names a library that is
// already installed.
struct PlannedFile
{
    QString unpacked;
    FileToAdd placed;
    bool copied = true;
};

} // namespace

// Stops at the first section that cannot be saved; those saved before it stay saved. Sections that
// are not open are passed over, as their files on disk are what the package takes.
bool SaveOpenSections(Workspace& workspace, int buildProjectId)
{
    TKvProjList& projects = workspace.Projects();
    for (int i = 0; i < projects.Count(); ++i) {
        TKvProjBaseData& file = projects.GetItem(i);
        TKvProject* project = file.Project();
        if (file.IsOpen() && project && file.BuildProjectID() == buildProjectId && !workspace.Save(*project))
            return false;
    }
    return true;
}

namespace {

// Sections go in before the library files, and their flags are gathered in the same order, because
// PlanUnpackedFiles later takes one flag for each section it meets. AddFile itself turns down
// duplicates, standard libraries and paths without a file. The ID must be that of an existing
// construction project.
void FillSaver(TManageProjects& catalogue, int buildProjectId, TKvBuildProjectSaver& saver)
{
    std::vector<std::uint8_t> flags;
    const std::vector<TProjChapterSum> sections = catalogue.ListSectionSums(buildProjectId);
    for (const TProjChapterSum& section : sections) {
        saver.AddFile(section.fileName, TKvBuildProjectSaver::kPlainFile);
        flags.push_back(section.selected ? 1 : 0);
    }
    for (const TProjChapterSum& section : sections) {
        const QString extra = SectionFeeTaxFile(catalogue, section.id);
        if (!extra.isEmpty())
            saver.AddFile(extra, TKvBuildProjectSaver::kExtraDataFile);
    }
    for (const RelaFileRecord& row : catalogue.RelaFilesOf(buildProjectId))
        saver.AddFile(row.Path(), TKvBuildProjectSaver::kPlainFile);
    saver.AddFile(GetUserGLJLibFileName(), TKvBuildProjectSaver::kPlainFile);

    const TKvProjManagerRecord* record = catalogue.FindProjectByID(buildProjectId);
    saver.SetAuthor(record->Author());
    saver.SetAuditor(record->Auditor());
    saver.SetPrincipal(record->Principal());
    saver.SetGatherOtherFeeMode(catalogue.GetGatherOtherFeeMode(buildProjectId));
    saver.SetProgressiveName(catalogue.GetProgressiveFileName(buildProjectId));
    saver.SetGatherCoe(catalogue.GetGatherCoe(buildProjectId));
    saver.SetSiteConstructType(catalogue.GetSiteConstructType(buildProjectId));
    saver.SetSectionFlags(flags);
    // Only the values are stored, in the order of the map. TakeOverSettings matches them to keys
    // by position, so moving an entry of the map would give the values of existing packages to the
    // wrong keys; a new entry belongs at its end.
    for (const TKvPropertyFieldNameMap& property : BuildProjectPropertyMap())
        saver.KeyedProperties() += catalogue.GetBuildProjectProperty(buildProjectId, property.key.toString());
}

bool WriteAndVerify(Workspace& workspace, int buildProjectId, const QString& name, const QString& path)
{
    if (!SaveOpenSections(workspace, buildProjectId))
        return false;
    // The check finds the construction project by its full name, whereas the writing goes by its
    // ID.
    const QString fullName = workspace.Catalogue().GetNodeFullName(buildProjectId);
    WriteVerified([&] { WriteBuildProjectPackage(workspace.Catalogue(), buildProjectId, name, path); },
                  [&] { return VerifyPackage(workspace.Catalogue(), fullName, path); });
    return true;
}

// Asks while the name is taken; nothing when the user cancels or gives none.
std::optional<QString> FreeBuildProjectName(const TManageProjects& catalogue, QString name)
{
    // Each answer is tested again, so a second name that is taken brings the question back with
    // that name filled in.
    while (catalogue.FindBuildProjectInSelection(name)) {
        const std::optional<QString> answer =
            InputQueryDialog(u"重命名"_s, u"建设项目[%1]已存在，请重新命名"_s.arg(name), name);
        if (!answer)
            return std::nullopt;
        if (answer->isEmpty()) {
            ShowWarningMessage(u"建设项目名不可为空。"_s);
            return std::nullopt;
        }
        name = *answer;
    }
    return name;
}

// For a package in the older format CheckPackage returns before it reads the trailer, so the
// people, modes and coefficient taken here are then the values a new saver starts with.
void TakeOverSettings(TManageProjects& catalogue, int id, TKvBuildProjectSaver& saver)
{
    TKvProjManagerRecord* record = catalogue.FindProjectByID(id);
    record->SetAuthor(saver.Author());
    record->SetAuditor(saver.Auditor());
    record->SetPrincipal(saver.Principal());
    if (saver.HasKeyedProperties()) {
        const auto map = BuildProjectPropertyMap();
        const QStringList& values = saver.KeyedProperties();
        // The lists may differ in length. With 5 keys and 3 values, the first 3 keys are set and
        // the last 2 are left alone; surplus values are ignored.
        for (size_t i = 0; i < map.size() && qsizetype(i) < values.size(); ++i)
            catalogue.SetBuildProjectProperty(id, map[i].key.toString(), values[qsizetype(i)]);
    }
    catalogue.SetGatherOtherFeeMode(id, saver.GatherOtherFeeMode());
    catalogue.SetSiteConstructType(id, saver.SiteConstructType());
    // The scale travels by name and is looked up among those of this installation. When none has
    // the name, the file ID is not set here.
    const int scale = GetCommonFeesDM().FindScaleByName(saver.ProgressiveName());
    if (scale != kNoFeeScale)
        catalogue.SetProgressiveFileID(id, scale);
    catalogue.SetGatherCoe(id, saver.GatherCoe() == 0 ? 1 : saver.GatherCoe());
}

// Where each unpacked file goes, and whether it must be copied there: the same ration library installed already is
// taken as it is, and of two libraries of one name the first is kept.
std::vector<PlannedFile> PlanUnpackedFiles(TKvBuildProjectSaver& saver, const QString& buildProjectName)
{
    std::vector<PlannedFile> plan;
    QSet<QString> targets;
    for (const QString& unpacked : saver.Files()) {
        const PackedKind kind = PackedKindOf(unpacked);
        RationLibPlace place;
        // Nothing is copied while the plan is made, so this relies on each call giving a different
        // path, even though no file exists yet at the earlier ones. A repeated path would be
        // dropped below as a double.
        if (IsSectionKind(kind) || kind == PackedKind::FeeRate || kind == PackedKind::UnitPrice)
            place.path = GetConfigInfo().GetUniqueProjectFileName();
        else if (kind == PackedKind::RationLib)
            place = PlaceRationLib(unpacked, buildProjectName);
        else
            continue;
        // NextSectionFlag moves on with each call, so it must run once for each section and for no
        // other file. With a section, a library and a section and the flags 1, 0, the first
        // section is selected, the library is selected without using a flag, and the second
        // section is not. A package without flags has all its sections selected.
        const bool selected = !IsSectionKind(kind) || !saver.HasSectionFlags() || saver.NextSectionFlag() != 0;
        if (!place.installed) {
            // Paths are compared in lower case, so two names that differ only in case count as one
            // target. Installed libraries are not entered in the set, as nothing is written to
            // them.
            if (targets.contains(place.path.toLower()))
                continue;
            targets.insert(place.path.toLower());
        }
        plan.push_back({unpacked, {place.path, selected}, !place.installed});
    }
    return plan;
}

// A library imported earlier under the same construction project's name is replaced whole, as before, and is no
// file that a stopped import may remove.
QStringList NewTargets(const std::vector<PlannedFile>& plan)
{
    QStringList targets;
    for (const PlannedFile& file : plan) {
        if (file.copied && !QFileInfo::exists(file.placed.fileName))
            targets += file.placed.fileName;
    }
    return targets;
}

} // namespace

void WriteBuildProjectPackage(TManageProjects& catalogue, int buildProjectId, const QString& name, const QString& path)
{
    TKvBuildProjectSaver saver;
    FillSaver(catalogue, buildProjectId, saver);
    const QStringList leftBehind = saver.SaveToFile(buildProjectId, name, path);
    if (!leftBehind.isEmpty())
        ShowHintMessage(
            u"以下建设项目属性过长，未能写入建设项目文件，导入后需重新填写：\n%1"_s.arg(leftBehind.join(u'、')));
}

// Uses a saver of its own, so its unpacked files vanish on return. Only sections are compared:
// each is looked up by its title among the children of the construction project, and a title that
// is not found there counts as a failure, just as different content does.
bool VerifyPackage(TManageProjects& catalogue, const QString& fullName, const QString& path)
{
    TKvBuildProjectSaver saver;
    QString fileRegion, programRegion;
    if (!saver.CheckPackage(path, fileRegion, programRegion) || !saver.Open(path))
        return false;
    const TManageProjects::Node* buildProject = catalogue.FindBuildProjectByName(fullName);
    if (!buildProject)
        return false;
    TKvWaitCursor wait;
    if (!saver.Extract(u"verify"_s))
        return false;
    for (const QString& unpacked : saver.Files()) {
        if (!IsSectionKind(PackedKindOf(unpacked)))
            continue;
        const QString original = catalogue.GetChildFileName(buildProject->ID(), GetTitleFromFile(unpacked));
        if (original.isEmpty() || !SameFileContents(unpacked, original))
            return false;
    }
    return true;
}

bool ExportBuildProjectPackage(Workspace& workspace, int buildProjectId, const PackageSaveChooser& choose,
                               PackageExport kind)
{
    const bool toOutput = kind == PackageExport::ToOutputFolder;
    const QString name = workspace.Catalogue().GetProjectName(buildProjectId);
    const QString folder = toOutput ? WithTrailingSlash(GetConfigInfo().GetOutputPath()) : DefaultExportFolder();
    if (toOutput)
        CreateFolder(folder);
    const std::optional<QString> chosen = choose(folder + name + kPackageExtension);
    if (!chosen)
        return false;
    QString path = NormalizePath(*chosen);
    if (!CheckExportFileName(path))
        return false;
    // In the output folder the chosen name is used as it stands, without the added extension and
    // the length check that follow.
    if (toOutput)
        return WriteAndVerify(workspace, buildProjectId, name, path);
    EnsureFileExt(path, u".zbp");
    if (!CheckExportPathLength(path))
        return false;
    return WriteAndVerify(workspace, buildProjectId, name, path);
}

int ExportBuildProjects(Workspace& workspace, const BuildProjectsChooser& chooseProjects,
                        const FolderChooser& chooseFolder)
{
    TManageProjects& catalogue = workspace.Catalogue();
    QStringList fullNames;
    for (const BuildProjectEntry& entry : catalogue.ListBuildProjects())
        fullNames += entry.path;
    if (fullNames.isEmpty()) {
        HintMessageBox(u"没有可导出的建设项目。"_s, u"提示"_s);
        return 0;
    }
    const QStringList chosen = chooseProjects(fullNames);
    if (chosen.isEmpty())
        return 0;
    const std::optional<QString> folder = chooseFolder(WithTrailingSlash(GetConfigInfo().GetOutputPath()));
    if (!folder)
        return 0;

    TKvWaitCursor wait;
    int written = 0;
    for (const QString& fullName : chosen) {
        const TManageProjects::Node* buildProject = catalogue.FindBuildProjectByName(fullName);
        // A construction project that is not found, cannot be saved or whose package the user will
        // not replace is skipped and not counted; the others still go ahead.
        if (!buildProject || !SaveOpenSections(workspace, buildProject->ID()))
            continue;
        // Only the last part of the full name makes the file name: A\B becomes B.zbp. When C\B is
        // exported in the same run, it meets that file and the user is asked before it is
        // replaced.
        const QString path = WithTrailingSlash(NormalizePath(*folder)) + SanitizeFileName(fullName.section(u'\\', -1)) +
                             kPackageExtension;
        if (QFileInfo::exists(path) && !ConfirmOkCancel(u"%1 已存在\r\n要替换它吗？"_s.arg(path), u"询问"_s))
            continue;
        WriteBuildProjectPackage(catalogue, buildProject->ID(), fullName, path);
        ++written;
    }
    return written;
}

TManageProjects::Node* ImportBuildProjectPackage(TManageProjects& catalogue, const QString& path)
{
    TKvBuildProjectSaver saver;
    QString fileRegion, programRegion;
    if (!saver.CheckPackage(path, fileRegion, programRegion)) {
        WarnOfPackageVersion(fileRegion, programRegion);
        return nullptr;
    }
    const std::optional<QString> name = FreeBuildProjectName(catalogue, ExtractFileTitle(path));
    if (!name)
        return nullptr;

    TKvWaitCursor wait;
    ProgressScope progress(kPercent, u"导入建设项目>>>"_s);
    AllowProgressCancel();
    SetProgress(0, u"正在解包建设项目文件..."_s);
    // Open throws when it fails and otherwise returns true, so its result is not tested.
    saver.Open(path);
    if (!saver.Extract(u"import"_s, kUnpackedAt))
        return nullptr;
    const std::vector<PlannedFile> plan = PlanUnpackedFiles(saver, *name);
    if (plan.empty()) {
        ShowWarningMessage(u"建设项目文件[%1]中没有可导入的项目文件，未建立建设项目。"_s.arg(ExtractFileName(path)));
        return nullptr;
    }

    // This must be worked out before the first copy, while a file that exists at a target is still
    // one from an earlier import.
    const QStringList newTargets = NewTargets(plan);
    const QSet<QString> fresh(newTargets.begin(), newTargets.end());
    ImportedFiles placed(newTargets);
    std::vector<FileToAdd> files;
    for (const PlannedFile& file : plan) {
        if (IsProgressCancelled())
            return nullptr;
        // Copying covers 60 to 95 per cent: with 3 of 7 files done, 60 + 35 * 3 / 7 gives 75.
        SetProgress(kUnpackedAt + int((kPlacedAt - kUnpackedAt) * qint64(files.size()) / qint64(plan.size())),
                    u"正在复制第%1个文件，共%2个..."_s.arg(files.size() + 1).arg(plan.size()));
        if (file.copied) {
            StampLegacyHeaderTitle(file.unpacked);
            if (fresh.contains(file.placed.fileName))
                placed.Copy(file.unpacked, file.placed.fileName);
            else
                CopyFileSafely(file.unpacked, file.placed.fileName);
        }
        files.push_back(file.placed);
    }

    SetProgress(kPlacedAt, u"正在登记建设项目..."_s);
    // The catalogue is first touched here. A cancel or a failed copy above leaves it without a
    // half-filled construction project.
    TManageProjects::Node& buildProject = catalogue.NewBuildProject(*name);
    const int id = buildProject.ID();
    TakeOverSettings(catalogue, id, saver);
    placed.Keep();
    catalogue.AddFiles(files, id);
    placed.Commit();
    LinkSectionLibraries(catalogue, id);
    catalogue.InheritProgressiveFileID(id);
    catalogue.SelectNode(id);
    catalogue.Save();
    if (const QStringList leftBehind = saver.LeftBehind(); !leftBehind.isEmpty())
        ShowHintMessage(
            u"以下建设项目属性在导出时过长，未能随建设项目文件带来，请重新填写：\n%1"_s.arg(leftBehind.join(u'、')));
    // The node is looked up again by its ID, so the result does not depend on the reference
    // outliving the catalogue calls in between.
    return catalogue.FindNode(id);
}

} // namespace kovalt
