#pragma once

#include <QStringList>

namespace kovalt {

class TManageProjects;

// The files that an import or a copy puts into the user's folders. They are listed in a journal beside the projects
// before the first is written; until the projects database that names them has been saved, an import that stops, fails
// or is cancelled removes them, and one that was killed leaves the journal for the next start to finish the job. Files
// that were there already are never listed: an import does not overwrite through it.
class ImportedFiles
{
public:
    explicit ImportedFiles(const QStringList& targets = {});
    ~ImportedFiles();
    Q_DISABLE_COPY_MOVE(ImportedFiles)

    /// Lists more targets, before any of them is written. Throws FileError.
    void Add(const QStringList& targets);
    // Copies a listed target's content in. Throws FileError.
    void Copy(const QString& source, const QString& target);
    // The projects database names the files in memory: they stay, whatever happens to its save.
    void Keep() { m_keep = true; }
    // The projects database that names them is on disk: the journal goes.
    void Commit();

private:
    QString m_journal;
    QStringList m_targets;
    bool m_keep = false;
};

// At start: the files of imports that were killed, which the projects database does not name, are removed with their
// journals.
void RemoveFilesOfUnfinishedImports(const TManageProjects& catalogue);

} // namespace kovalt
