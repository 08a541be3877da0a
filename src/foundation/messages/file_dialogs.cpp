/*
 * Turns file dialogs into paths. Each choice goes through AskFile of the current prompts, and a
 * cancel comes back as an empty optional or list. The two save functions that return a plain path
 * end in IfReplaceable, so to their caller a refusal to replace looks the same as a cancel.
 */
#include "foundation/messages/file_dialogs.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace kovalt {
namespace {

std::optional<QString> IfReplaceable(const QString& fileName)
{
    return ConfirmReplaceFile(fileName) ? std::optional(fileName) : std::nullopt;
}

} // namespace

std::optional<QString> SelectFileToOpen(const QString& filter, const QString& defaultExt)
{
    const auto choice = ChooseFileToOpen({.folder = GetAppPath(), .filter = filter, .defaultExt = defaultExt});
    // A folder, or a path with no file behind it, gives the same empty result as a cancel, with no
    // message.
    if (!choice || !QFileInfo(choice->Path()).isFile())
        return {};
    return choice->Path();
}

std::optional<QString> ExecuteSaveDialog(const QString& fileName, const QString& filter, const QString& defaultExt)
{
    const auto choice =
        ChooseFileToSave({.folder = GetAppPath(), .fileName = fileName, .filter = filter, .defaultExt = defaultExt});
    return choice ? IfReplaceable(choice->Path()) : std::nullopt;
}

std::optional<QString> SelectExcelFileToOpen()
{
    const auto choice = ChooseFileToOpen({.filter = u"Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx"_s});
    return choice ? std::optional(choice->Path()) : std::nullopt;
}

std::optional<QString> SelectExcelFileToSave(const QString& fileName)
{
    const auto choice =
        ChooseFileToSave({.fileName = fileName, .filter = u"Excel文件(*.xls)|*.xls;|Excel文件(*.xlsx)|*.xlsx;"_s});
    if (!choice)
        return {};
    // The extension is settled before the question, so the name checked is the name returned:
    // filterIndex 0 gives .xls, any other .xlsx.
    return IfReplaceable(ForceFileExt(choice->Path(), choice->filterIndex == 0 ? u".xls"_s : u".xlsx"_s));
}

std::optional<QString> BrowseForFolderDialog(const QString& folder, const QString& title)
{
    const QString start = ExpandAppRelativePath(folder);
    // A start that is not an existing folder is replaced by an empty one.
    const auto choice = CurrentPrompts().AskFile(
        FileAction::PickFolder, {.title = title, .folder = QFileInfo(start).isDir() ? start : QString()});
    return choice ? std::optional(WithTrailingSlash(choice->Path())) : std::nullopt;
}

std::optional<FileChoice> ChooseFileToOpen(const FileRequest& request)
{
    return CurrentPrompts().AskFile(FileAction::Open, request);
}

QStringList ChooseFilesToOpen(const FileRequest& request)
{
    return CurrentPrompts().AskFile(FileAction::OpenSeveral, request).value_or(FileChoice{}).paths;
}

std::optional<FileChoice> ChooseFileToSave(const FileRequest& request)
{
    return CurrentPrompts().AskFile(FileAction::Save, request);
}

bool ConfirmReplaceFile(const QString& fileName)
{
    // For a new name the first test decides and no question appears. Any answer but Yes counts as
    // a refusal.
    return !QFileInfo::exists(fileName) ||
           QuestionMessageBox(u"该文件已存在，是否替换？"_s, u"提示"_s, Buttons::YesNo) == Answer::Yes;
}

} // namespace kovalt
