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
#include "projects/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt {
namespace {

constexpr auto kPackageExtension = ".zbp"_L1;
constexpr int kMaxPathLength = 256;
constexpr auto kReservedNameCharacters = u"*<>/\\?:;\"";
constexpr QStringView kReminderCaption = u"系统提醒";
constexpr int kSectionKind = 0;
constexpr int kRationLibKind = 1;
constexpr int kFeeRateKind = 2;
constexpr int kUnitPriceKind = 3;
constexpr int kFixedBillsKind = 7;

bool IsSectionKind(int kind)
{
    return kind == kSectionKind || kind == kFixedBillsKind;
}

// The kind index of a data file, -1 for any other file.
int DataKindOf(const QString& fileName)
{
    if (!IsKnownDataFileMagic(ReadDataFileHeader(fileName).Magic()))
        return -1;
    return GetDataFileKindIndex(fileName);
}

} // namespace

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

void FillSaver(TManageProjects& catalogue, int buildProjectId, TKvBuildProjectSaver& saver)
{
    std::vector<std::uint8_t> flags;
    const std::vector<TProjChapterSum> sections = catalogue.ListSectionSums(buildProjectId);
    for (const TProjChapterSum& section : sections) {
        saver.AddFile(section.fileName, TKvBuildProjectSaver::kPlainFile);
        flags.push_back(section.selected ? 1 : 0);
    }
    for (const TProjChapterSum& section : sections) {
        const QString extra = catalogue.GetValue(section.id, SummaryColumn::FeeRateFile);
        if (!extra.isEmpty() && QFileInfo(extra).isFile())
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
    for (const TKvPropertyFieldNameMap& property : BuildProjectPropertyMap())
        saver.KeyedProperties() += catalogue.GetBuildProjectProperty(buildProjectId, property.key.toString());
}

QString DefaultExportFolder()
{
    QString folder = WithTrailingSlash(NormalizePath(QDir::currentPath()));
    if (SamePath(folder, ExecutableFolder()))
        folder = WithTrailingSlash(GetConfigInfo().GetOutputPath());
    CreateFolder(folder);
    return folder;
}

bool WriteAndVerify(Workspace& workspace, int buildProjectId, const QString& name, const QString& path)
{
    const QString fullName = workspace.Catalogue().GetNodeFullName(buildProjectId);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!SaveOpenSections(workspace, buildProjectId))
            return false;
        WriteBuildProjectPackage(workspace.Catalogue(), buildProjectId, name, path);
        if (VerifyPackage(workspace.Catalogue(), fullName, path))
            return true;
    }
    throw EManageProjects(u"导出文件出现错误，请更换导出位置再次尝试。如仍然失败请联系Tarnex客服。"_s);
}

// Asks while the name is taken; nothing when the user cancels or gives none.
std::optional<QString> FreeBuildProjectName(const TManageProjects& catalogue, QString name)
{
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

// Where an imported ration library goes: under its own name unless another library has that name. The same library
// installed already is used as it is.
struct RationLibPlace
{
    QString path;
    bool installed = false;
};

RationLibPlace PlaceRationLib(const QString& unpacked, const QString& buildProjectName)
{
    const QString name = ExtractFileName(unpacked);
    const QString installed = WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + name;
    if (!QFileInfo::exists(installed))
        return {installed};
    if (SameFileContents(unpacked, installed))
        return {installed, true};
    return {GetConfigInfo().GetImportedRationLibPath() + SanitizeFileName(buildProjectName) + u'/' + name};
}

void TakeOverSettings(TManageProjects& catalogue, int id, TKvBuildProjectSaver& saver)
{
    TKvProjManagerRecord* record = catalogue.FindProjectByID(id);
    record->SetAuthor(saver.Author());
    record->SetAuditor(saver.Auditor());
    record->SetPrincipal(saver.Principal());
    if (saver.HasKeyedProperties()) {
        const auto map = BuildProjectPropertyMap();
        const QStringList& values = saver.KeyedProperties();
        for (size_t i = 0; i < map.size() && qsizetype(i) < values.size(); ++i)
            catalogue.SetBuildProjectProperty(id, map[i].key.toString(), values[qsizetype(i)]);
    }
    catalogue.SetGatherOtherFeeMode(id, saver.GatherOtherFeeMode());
    catalogue.SetSiteConstructType(id, saver.SiteConstructType());
    const int scale = GetCommonFeesDM().FindScaleByName(saver.ProgressiveName());
    if (scale != kNoFeeScale)
        catalogue.SetProgressiveFileID(id, scale);
    catalogue.SetGatherCoe(id, saver.GatherCoe() == 0 ? 1 : saver.GatherCoe());
}

std::vector<FileToAdd> PlaceUnpackedFiles(TKvBuildProjectSaver& saver, const QString& buildProjectName)
{
    std::vector<FileToAdd> files;
    for (const QString& unpacked : saver.Files()) {
        const int kind = DataKindOf(unpacked);
        RationLibPlace place;
        if (IsSectionKind(kind) || kind == kFeeRateKind || kind == kUnitPriceKind)
            place.path = GetConfigInfo().GetUniqueProjectFileName();
        else if (kind == kRationLibKind)
            place = PlaceRationLib(unpacked, buildProjectName);
        else
            continue;
        const bool selected = !IsSectionKind(kind) || !saver.HasSectionFlags() || saver.NextSectionFlag() != 0;
        if (!place.installed) {
            StampLegacyHeaderTitle(unpacked);
            CopyFileSafely(unpacked, place.path);
        }
        files.push_back({place.path, selected});
    }
    return files;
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
        if (!IsSectionKind(DataKindOf(unpacked)))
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
    const QString fileName = ExtractFileName(path);
    if (std::ranges::any_of(fileName, [](QChar c) { return QStringView(kReservedNameCharacters).contains(c); })) {
        WarningMessageBox(u"保存失败：文件名中包含特殊字符，请重试！"_s, kReminderCaption.toString());
        return false;
    }
    if (toOutput)
        return WriteAndVerify(workspace, buildProjectId, name, path);
    EnsureFileExt(path, u".zbp");
    if (path.size() >= kMaxPathLength) {
        ShowHintMessage(u"导出文件路径太长，超过系统限制。请重新选择完整路径较短的文件夹。"_s);
        return false;
    }
    return WriteAndVerify(workspace, buildProjectId, name, path);
}

TManageProjects::Node* ImportBuildProjectPackage(TManageProjects& catalogue, const QString& path)
{
    TKvBuildProjectSaver saver;
    QString fileRegion, programRegion;
    if (!saver.CheckPackage(path, fileRegion, programRegion)) {
        WarningMessageBox(
            u"导入失败：您要导入的文件是由%1版本导出，当前软件是%2版本，请选择正确的版本再进行操作！"_s.arg(
                fileRegion, programRegion),
            kReminderCaption.toString());
        return nullptr;
    }
    const std::optional<QString> name = FreeBuildProjectName(catalogue, ExtractFileTitle(path));
    if (!name)
        return nullptr;

    TKvWaitCursor wait;
    saver.Open(path);
    if (!saver.Extract(u"import"_s))
        return nullptr;
    const std::vector<FileToAdd> files = PlaceUnpackedFiles(saver, *name);

    TManageProjects::Node& buildProject = catalogue.NewBuildProject(*name);
    const int id = buildProject.ID();
    TakeOverSettings(catalogue, id, saver);
    catalogue.AddFiles(files, id);
    catalogue.InheritProgressiveFileID(id);
    catalogue.SelectNode(id);
    catalogue.Save();
    return catalogue.FindNode(id);
}

} // namespace kovalt
