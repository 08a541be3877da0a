#pragma once

#include <QString>

// Where things are, and paths as text. Folders are returned with a trailing "/". Paths may be given with "\".

namespace kovalt {

// The user's own folder, with settings, libraries and projects: $KOVALT_HOME, else the application-data folder.
// Created when missing.
QString GetAppPath();
// The folder of the running program, where its companion programs are.
QString ExecutableFolder();
// The read-only data that comes with the program, laid out like the user's folder.
QString ShippedDataFolder();
// This process's private (0700) folder for working databases. It is removed at exit; what a crashed run left
// behind is removed when the next one first asks.
QString WorkingFolder();

// Copies shipped files that the user's folder lacks, and refreshes those the user has not changed.
void SeedUserFolder(const QString& shippedFolder = ShippedDataFolder(), const QString& userFolder = GetAppPath());

// Every "\" as "/".
QString NormalizePath(QString path);
// Ends with exactly the one "/" it needs; an empty path stays empty.
QString WithTrailingSlash(const QString& folder);
// "/a/b.tar.gz" gives "/a/", "b.tar.gz" and ".gz".
QString ExtractFilePath(const QString& path);
QString ExtractFileName(const QString& path);
QString ExtractFileExt(const QString& path);
QString ChangeFileExt(const QString& path, QStringView extension);
// The extension is given with its dot and matches in any case.
bool HasExtension(const QString& path, QStringView extension);
// Whether both name one file, through links and ".." too. Neither needs to exist.
bool SamePath(const QString& a, const QString& b);

// The characters that some system reserves in file names, * < > / \ ? : | and ", in their full-width forms.
QString WidenReservedCharacters(QString name);
// Turns a name from a file or a user into one harmless file name: separators and other reserved characters become
// their full-width forms, control characters go, the length is bounded, and it is never empty, "." or "..".
QString SanitizeFileName(const QString& name);
// A relative path from a file or a user, placed below the folder: each level is sanitised, "." and ".." are dropped.
QString ConfinedPath(const QString& folder, const QString& relativePath);

} // namespace kovalt
