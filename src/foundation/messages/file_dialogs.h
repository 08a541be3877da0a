#pragma once

#include "foundation/messages/file_types.h"
#include "foundation/messages/user_prompts.h"

// Each of these gives nothing when the user cancels. None of them changes a file.

namespace kovalt {

/// Starts in the program folder; the result names an existing file.
std::optional<QString> SelectFileToOpen(const QString& filter, const QString& defaultExt = {});

/// Starts in the program folder and asks before replacing. The old file stays until the caller writes the new one.
std::optional<QString> ExecuteSaveDialog(const QString& fileName, const QString& filter, const QString& defaultExt);

std::optional<QString> SelectExcelFileToOpen();

/// The result ends in .xls or .xlsx, whichever type the user chose. Asks before replacing.
std::optional<QString> SelectExcelFileToSave(const QString& fileName);

/// Starts at `folder` when that exists. The result ends in a separator.
std::optional<QString> BrowseForFolderDialog(const QString& folder, const QString& title);

// For dialogs with a title, start folder or filter of their own.
std::optional<FileChoice> ChooseFileToOpen(const FileRequest& request);
QStringList ChooseFilesToOpen(const FileRequest& request);
/// Does not ask before replacing: settle the final name, then call ConfirmReplaceFile.
std::optional<FileChoice> ChooseFileToSave(const FileRequest& request);

/// True when there is no such file, or the user agrees to replace it.
bool ConfirmReplaceFile(const QString& fileName);

} // namespace kovalt
