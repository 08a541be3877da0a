#pragma once

#include "platform/date_time.h"

#include <QStringList>

// Listing, measuring, comparing and deleting. Listings are in ordinal order, masks ("*.zvr") match in any case, and
// a link to a folder is never followed downwards. A missing file or folder gives false, nothing or 0.

namespace kovalt {

// Creates every level; a relative path is taken under the user's folder. False for the root itself.
bool ForceAppDirectories(const QString& path);

// Whether the file, given by its path or by its name alone, is an entry of the folder.
bool IsFileInFolder(const QString& fileName, const QString& folder);
// Appends the path of every file and folder that matches, e.g. "/reports/*.zrt".
void AddMatchingFiles(QStringList& list, const QString& pathMask);
enum class DotEntries { Skip, Include };
QStringList GetSubDirectories(const QString& folder, DotEntries dots = DotEntries::Skip);
// Names, without the folder.
QStringList GetFileNames(const QString& folder, const QString& mask);
// Paths. The extension ".*" takes every file.
QStringList FindFilesRecursive(const QString& folder, QStringView extension);
qint64 GetDirectorySize(const QString& folder);

enum class RootFolder { Keep, Remove };
// Deletes the files at every depth. With RootFolder::Keep all folders stay.
bool DeleteDirectoryTree(const QString& folder, RootFolder root);
// Deletes the folder with all it holds, and tells the user of each folder that would not go.
void DeleteFolderAndFiles(const QString& folder);
// Moves a file, or the files that match a mask, to the desktop's trash. Nothing to move is no failure.
bool RecycleFiles(const QString& fileSpec);
// Deletes a file or a whole folder for good.
bool ShellDeletePath(const QString& path);

enum class FileOperation { Move = 1, Copy = 2, Delete = 3, Rename = 4 };
enum class Deletion { Permanent, ToTrash };
// On a file or a whole folder. Moving or copying to an existing folder goes into it; existing files are replaced.
bool ShellFileOperation(const QString& from, const QString& to, FileOperation operation,
                        Deletion deletion = Deletion::Permanent);
bool ShellDeleteFolder(const QString& folder, Deletion deletion);

bool SameFileSizes(const QString& a, const QString& b);
bool SameFileContents(const QString& a, const QString& b);
enum class FileTime { LastWrite, Creation };
DateTime GetFileTimeAsDateTime(const QString& fileName, FileTime which);
// In millions of bytes; the largest int when the system cannot tell.
int GetDiskFreeMegabytes(const QString& path);
// Without a trailing "/".
QString GetMyDocumentsFolder();

// Unpacks the archive into its own folder and returns the path of "main.xml" there; empty for an empty archive.
// Throws FileError for a damaged one.
QString UnzipToFolderMainXml(const QString& zipFile);

} // namespace kovalt
