#pragma once

#include <QString>

#include <vector>

namespace kovalt {

class TKvFileArchiver;

// Knows the archivers opened with OpenFile, so that a title can be read and changed whether its file is open or not.
class TKvFileArchiverManager
{
public:
    // Null when the file is not open.
    TKvFileArchiver* Find(const QString& fileName) const;
    // Empty for a missing file.
    QString GetFileTitle(const QString& fileName) const;
    // Reaches the disk at once. Throws FileError.
    void SetFileTitle(const QString& fileName, const QString& title);

private:
    friend class TKvFileArchiver;

    void Register(TKvFileArchiver& archiver);
    void Unregister(TKvFileArchiver& archiver);
    bool IsBackupInUse(const QString& backupFile) const;

    std::vector<TKvFileArchiver*> m_archivers;
};

TKvFileArchiverManager& GetFileArchiverManager();

// Whether a name means the file that the archiver has open. Case is ignored, unless the name is that of another file.
bool NamesOpenFile(const QString& fileName, const TKvFileArchiver& archiver);

} // namespace kovalt
