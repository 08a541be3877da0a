/*
 * Keeps a list of pointers to the open archivers and decides for a title whether to go through one
 * of them or straight to the file. Archivers add themselves when they open or resume and take
 * themselves off when they stand by, close or are destroyed, so no pointer outlives its object.
 */
#include "data/archive/archiver_manager.h"

#include "data/archive/file_archiver.h"
#include "data/archive/file_probes.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

#include <QFile>

#include <algorithm>

namespace kovalt {

TKvFileArchiver* TKvFileArchiverManager::Find(const QString& fileName) const
{
    const auto found = std::ranges::find_if(
        m_archivers, [&](const TKvFileArchiver* archiver) { return NamesOpenFile(fileName, *archiver); });
    return found == m_archivers.end() ? nullptr : *found;
}

QString TKvFileArchiverManager::GetFileTitle(const QString& fileName) const
{
    const TKvFileArchiver* archiver = Find(fileName);
    return archiver ? archiver->GetTitle() : GetTitleFromFile(fileName);
}

void TKvFileArchiverManager::SetFileTitle(const QString& fileName, const QString& title)
{
    // An open file whose title already matches passes through the loop and is written by
    // SetTitleInFile, since the title in memory may not have reached the disk.
    for (TKvFileArchiver* archiver : m_archivers) {
        if (NamesOpenFile(fileName, *archiver) && !SameText(archiver->GetTitle(), title)) {
            archiver->SetTitle(title);
            archiver->WriteHeaderInPlace();
            return;
        }
    }
    SetTitleInFile(fileName, title);
}

void TKvFileArchiverManager::Register(TKvFileArchiver& archiver)
{
    // OpenFile can be called again on an open archiver, which must not be listed twice.
    if (std::ranges::find(m_archivers, &archiver) == m_archivers.end())
        m_archivers.push_back(&archiver);
}

void TKvFileArchiverManager::Unregister(TKvFileArchiver& archiver)
{
    std::erase(m_archivers, &archiver);
}

bool TKvFileArchiverManager::IsBackupInUse(const QString& backupFile) const
{
    return std::ranges::any_of(m_archivers, [&](const TKvFileArchiver* archiver) {
        return !archiver->BackupFileName().isEmpty() && SamePath(archiver->BackupFileName(), backupFile);
    });
}

TKvFileArchiverManager& GetFileArchiverManager()
{
    // It owns nothing, and is empty again once the last archiver has gone.
    static TKvFileArchiverManager manager;
    return manager;
}

bool NamesOpenFile(const QString& fileName, const TKvFileArchiver& archiver)
{
    const QString path = NormalizePath(fileName);
    // Where the file system tells case apart, a differently cased name that exists on disk is a
    // file of its own.
    return SamePath(path, archiver.FileName()) || (SameText(path, archiver.FileName()) && !QFile::exists(path));
}

} // namespace kovalt
