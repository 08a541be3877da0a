#include "projects/management/attached_files.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/property_map.h"
#include "projects/packages/imported_files.h"

#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

using Foreign = TManageProjects::ForeignFile;

std::optional<RelatedFileType> LinkedTypeOf(const QString& fileName)
{
    if (IsFeeRateFile(fileName))
        return RelatedFileType::FeeRate;
    return IsUnitPriceFile(fileName) ? std::optional(RelatedFileType::UnitPrice) : std::nullopt;
}

template <typename Pool>
bool CloseNewFile(Pool& pool, int handle)
{
    pool.Close(handle);
    return handle != kNoFileHandle;
}

/// Asks until the name is neither empty nor that of another file of the type.
std::optional<QString> AskFreeName(const TManageProjects& catalogue, int buildProjectId, const AttachedFile& file,
                                   const std::function<std::optional<QString>(const QString& refused)>& ask)
{
    std::optional<QString> name = file.name;
    while (name && (name->isEmpty() || catalogue.HasRelaFileName(buildProjectId, *name, file.type)))
        name = ask(*name);
    return name;
}

std::optional<QString> AttachCopy(TManageProjects& catalogue, BuildProjectEntry& target, const AttachedFile& source)
{
    const auto name = AskFreeName(catalogue, target.id, source, [](const QString& refused) {
        return InputQueryDialog(u"重命名"_s, u"存在同名文件。\r\n如确实需要导入该文件，请重命名。"_s, refused,
                                InputKind::FileName);
    });
    if (!name)
        return {};
    if (target.id == kNoNode) {
        const int selectedId = TManageProjects::Node::IdOf(catalogue.Tree().GetSelectedNode());
        const auto& node = catalogue.FindOrCreateBuildProject(target.path);
        catalogue.SelectNode(selectedId);
        if (!node.IsBuildProject())
            throw EManageProjects(u"文件夹下不可新建标段，请输入正确的建设项目名称。"_s);
        target.id = node.ID();
    }
    return CopyRelaFile(catalogue, target.id, source, *name);
}

} // namespace

QString RelatedFileCaption(RelatedFileType type)
{
    if (type == RelatedFileType::RationLib)
        return u"定额库"_s;
    return type == RelatedFileType::FeeRate ? u"费率文件"_s : u"单价文件"_s;
}

QString RelatedFileFilter(RelatedFileType type)
{
    return GetFileDialogFilter(type == RelatedFileType::FeeRate ? FileDialogKind::FeeRate : FileDialogKind::UnitPrice);
}

std::vector<AttachedFile> ListAttachedFiles(const TManageProjects& catalogue, int buildProjectId)
{
    std::vector<AttachedFile> files;
    for (const RelaFileRecord& row : catalogue.RelaFilesOf(buildProjectId)) {
        const AttachedFile file{static_cast<RelatedFileType>(row.FileType()), row.Name(), row.Path()};
        const auto isSame = [&file](const AttachedFile& other) {
            return other.type == file.type && SameFileName(other.path, file.path);
        };
        if (std::ranges::none_of(files, isSame))
            files.push_back(file);
    }
    return files;
}

std::vector<LibraryFile> ListTitledFiles(const TManageProjects& catalogue, int buildProjectId, RelatedFileType type)
{
    constexpr auto kAll = TManageProjects::Listing::All;
    return type == RelatedFileType::FeeRate ? catalogue.ListFeeRateFiles(buildProjectId, kAll)
                                            : catalogue.ListUnitPriceFiles(buildProjectId, kAll);
}

bool IsUsedBySection(const TManageProjects& catalogue, int buildProjectId, const AttachedFile& file)
{
    // A file that was chosen while the section was closed shows only in its summary so far.
    return std::ranges::any_of(catalogue.ListBuildProjectFiles(buildProjectId), [&](const auto* section) {
        return SameText(catalogue.GetRelaFileNameByProject(section->ID(), file.type), file.name) ||
               SameText(catalogue.GetValue(section->ID(), TitleColumn(file.type)), file.name);
    });
}

std::optional<QString> CopyToProjectsFolder(const QString& source, const QString& title, const CopyEntry& enter)
{
    QString copy = GetConfigInfo().GetUniqueProjectFileName();
    if (IsProjectFile(source))
        copy += IsTenderProjectFile(source) ? kTenderProjectExt : kBudgetProjectExt;
    ImportedFiles placed;
    try {
        placed.Add({copy});
        placed.Copy(source, copy);
        SetTitleInFile(copy, title);
    } catch (const FileError& error) {
        LogError(error.Message());
        ShowWarningMessage(u"Can not copy file"_s);
        return {};
    }
    placed.Keep();
    const bool entered = enter(copy);
    if (!entered)
        QFile::remove(copy);
    placed.Commit();
    return entered ? std::optional(copy) : std::nullopt;
}

void NewRelaFile(TManageProjects& catalogue, int buildProjectId, RelatedFileType type, const QString& name)
{
    if (name.isEmpty()) {
        ShowHintMessage(u"文件名不能为空。"_s);
        return;
    }
    if (catalogue.HasRelaFileName(buildProjectId, name, type)) {
        ShowHintMessage(u"%1[%2]已存在。"_s.arg(RelatedFileCaption(type), name));
        return;
    }
    const QString fileName = GetConfigInfo().GetUniqueProjectFileName();
    ImportedFiles placed({fileName});
    const bool created = type == RelatedFileType::FeeRate
                             ? CloseNewFile(GetFeeRateLibs(), GetFeeRateLibs().NewFile(fileName, name))
                             : CloseNewFile(GetUnitPriceLibs(), GetUnitPriceLibs().CreateNew(fileName));
    if (!created)
        throw EManageProjects(u"新建文件错误！"_s);
    SetTitleInFile(fileName, name);
    placed.Keep();
    catalogue.AddRelaFile(fileName, buildProjectId, Foreign::Attach);
    placed.Commit();
}

std::optional<QString> CopyRelaFile(TManageProjects& catalogue, int buildProjectId, const AttachedFile& source,
                                    const QString& newName)
{
    if (catalogue.HasRelaFileName(buildProjectId, newName, source.type)) {
        ShowHintMessage(u"%1[%2]已存在，请手工检查数据是否正确。"_s.arg(RelatedFileCaption(source.type), newName));
        return {};
    }
    return CopyToProjectsFolder(source.path, newName, [&](const QString& copy) {
        catalogue.AddRelaFile(copy, buildProjectId, Foreign::Attach);
        return catalogue.GetRelaFileBuildProjectID(copy) == buildProjectId;
    });
}

std::optional<QString> CopyFromBuildProject(TManageProjects& catalogue, BuildProjectEntry& target,
                                            const AttachedFile& source)
{
    const auto isSame = [&source](const AttachedFile& file) { return SameFileName(file.path, source.path); };
    if (std::ranges::none_of(ListAttachedFiles(catalogue, target.id), isSame))
        return AttachCopy(catalogue, target, source);
    ShowHintMessage(u"所选择的文件已存在。"_s);
    return {};
}

std::optional<QString> ImportRelaFile(TManageProjects& catalogue, BuildProjectEntry& target, const QString& fileName,
                                      std::optional<RelatedFileType> type)
{
    if (QString version; IsIncompatibleOldFile(fileName, version)) {
        ShowWarningMessage(
            u"此文件由版本号为[%1]的Kovalt程序创建，本版本不再兼容，请使用原版本程序打开该文件。"_s.arg(version));
        return {};
    }
    const auto found = LinkedTypeOf(fileName);
    if (!found || (type && type != found)) {
        ShowErrorMessage(u"无法识别文件格式[%1]！"_s.arg(ExtractFileTitle(fileName)));
        return {};
    }
    return AttachCopy(catalogue, target, {*found, GetTitleFromFile(fileName), fileName});
}

void SaveRelaFileAs(TManageProjects& catalogue, int buildProjectId, const AttachedFile& file)
{
    bool isFirst = true;
    const auto name = AskFreeName(catalogue, buildProjectId, file, [&isFirst](const QString& refused) {
        const QString prompt = std::exchange(isFirst, false) ? SaveAsPrompt() : SaveAsPrompt(refused);
        return InputQueryDialog(u"另存文件"_s, prompt, refused, InputKind::FileName);
    });
    if (name)
        CopyRelaFile(catalogue, buildProjectId, file, *name);
}

void RenameRelaFile(TManageProjects& catalogue, int buildProjectId, const AttachedFile& file, const QString& newName)
{
    const QString name = Trim(newName);
    if (!CheckFileNameText(name, CheckFileNameKind::Strict))
        ShowInvalidFileNameMessage();
    else if (!SameText(name, file.name) && catalogue.HasRelaFileName(buildProjectId, name, file.type))
        ShowHintMessage(u"%1[%2]已存在，请重新命名。"_s.arg(RelatedFileCaption(file.type), name));
    else if (!name.isEmpty() && name != file.name)
        catalogue.RenameRelaFile(buildProjectId, name, file.type, file.name);
}

void DeleteRelaFile(TManageProjects& catalogue, int buildProjectId, const AttachedFile& file)
{
    if (!ConfirmOkCancel(u"确实要删除%1[%2]吗？"_s.arg(RelatedFileCaption(file.type), file.name), u"询问"_s))
        return;
    for (RelaFileRecord& row : catalogue.RelaFilesOf(buildProjectId)) {
        if (row.ProjectID() == kNoNode && row.IsOfType(file.type) && SameFileName(row.Path(), file.path)) {
            catalogue.DeleteRelaFile(row);
            break;
        }
    }
    emit catalogue.OnChange();
}

std::optional<QString> AskExportFileName(const QString& buildProjectName, const AttachedFile& file)
{
    const QString folder =
        WithTrailingSlash(GetConfigInfo().GetOutputPath()) + SanitizeFileName(buildProjectName) + u'/';
    CreateFolder(folder);
    const QString& extension = file.type == RelatedFileType::FeeRate ? kFeeRateExt : kUnitPriceExt;
    const auto choice = ChooseFileToSave({.folder = folder,
                                          .fileName = SanitizeFileName(file.name) + extension,
                                          .filter = RelatedFileFilter(file.type),
                                          .defaultExt = extension});
    if (!choice)
        return {};
    QString fileName = choice->Path();
    EnsureFileExt(fileName, extension);
    return ConfirmReplaceFile(fileName) ? std::optional(fileName) : std::nullopt;
}

void ExportRelaFile(const AttachedFile& file, const QString& fileName)
{
    if (SamePath(file.path, fileName))
        return;
    CopyFileSafely(file.path, fileName);
    SetTitleInFile(fileName, ExtractFileTitle(fileName));
}

QString SaveAsPrompt(const QString& takenName)
{
    return takenName.isEmpty() ? u"请输入文件名:"_s : u"文件[%1]已存在。\r\n请重新输入文件名:"_s.arg(takenName);
}

} // namespace kovalt
