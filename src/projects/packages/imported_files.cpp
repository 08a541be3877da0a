/*
 * Undoes imports that did not reach a saved projects database, either at once in the destructor or
 * at the next start from the journal left on disk. Add writes the journal, Copy then fills the
 * listed targets, and Keep or Commit stops the destructor from deleting them. Both clean-up routes
 * delete the targets first and the journal last, so a clean-up that is itself cut short can be
 * repeated.
 */
#include "projects/packages/imported_files.h"

#include "foundation/files/file_names.h"
#include "foundation/settings/config_info.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kovalt {
namespace {

const QString kJournalPrefix = u"import-"_s;
const QString kJournalSuffix = u".journal"_s;

QString JournalFolder()
{
    return WithTrailingSlash(GetConfigInfo().GetProjectsPath());
}

// Absolute, normalized and lower-cased, so that two spellings of one path compare equal; a
// mismatch would make a file that the catalogue names look unnamed, and it would be deleted.
QString Key(const QString& path)
{
    return NormalizePath(QFileInfo(path).absoluteFilePath()).toLower();
}

// The imported-libraries folder of the construction project is made for the import; empty, it goes with it.
void RemoveWithEmptyFolder(const QString& path)
{
    QFile::remove(path);
    const QString folder = QFileInfo(path).absolutePath();
    // rmdir refuses a folder that still holds something, so only the removal of its last file
    // takes it along.
    if (Key(folder).startsWith(Key(GetConfigInfo().GetImportedRationLibPath())))
        QDir().rmdir(folder);
}

QSet<QString> NamedFiles(const TManageProjects& catalogue)
{
    QSet<QString> named;
    for (const QString& file : catalogue.SectionFiles())
        named.insert(Key(ExpandPathMacros(file)));
    for (const BuildProjectEntry& buildProject : catalogue.ListBuildProjects())
        for (const RelaFileRecord& row : catalogue.RelaFilesOf(buildProject.id))
            named.insert(Key(row.Path()));
    return named;
}

} // namespace

ImportedFiles::ImportedFiles(const QStringList& targets)
    : m_journal(JournalFolder() + kJournalPrefix + NewGuidText() + kJournalSuffix)
{
    Add(targets);
}

ImportedFiles::~ImportedFiles()
{
    // Kept but not committed, the journal stays: the next start keeps what the saved projects database names.
    if (m_keep)
        return;
    for (const QString& target : std::as_const(m_targets))
        RemoveWithEmptyFolder(target);
    QFile::remove(m_journal);
}

void ImportedFiles::Add(const QStringList& targets)
{
    Q_ASSERT(!m_keep);
    for (const QString& target : targets) {
        // Clean-up deletes every listed target, so a file that exists already must be refused
        // before the list is touched.
        if (QFileInfo::exists(target))
            throw FileError(u"文件已存在，不能导入：%1"_s.arg(target));
    }
    if (targets.isEmpty())
        return;
    // The whole list is rewritten, old targets and new, before m_targets grows: if this throws,
    // the destructor still knows only the earlier targets.
    ReplaceFile(m_journal, (m_targets + targets).join(u'\n').toUtf8());
    m_targets += targets;
}

void ImportedFiles::Copy(const QString& source, const QString& target)
{
    Q_ASSERT(m_targets.contains(target));
    CopyFileSafely(source, target);
}

void ImportedFiles::Commit()
{
    m_keep = true;
    QFile::remove(m_journal);
}

// Expects the catalogue as it was loaded from disk, because a journalled target that it does not
// name is deleted.
void RemoveFilesOfUnfinishedImports(const TManageProjects& catalogue)
{
    const QStringList journals = QDir(JournalFolder()).entryList({kJournalPrefix + u'*' + kJournalSuffix}, QDir::Files);
    if (journals.isEmpty())
        return;
    const QSet<QString> named = NamedFiles(catalogue);
    for (const QString& name : journals) {
        const QString journal = JournalFolder() + name;
        try {
            QSet<QString> folders;
            for (const QString& target : QString::fromUtf8(ReadFile(journal)).split(u'\n', Qt::SkipEmptyParts)) {
                // Noted before the removal, which may take the folder away as well; hence the
                // existence check further down.
                folders.insert(QFileInfo(target).absolutePath());
                if (!named.contains(Key(target)))
                    RemoveWithEmptyFolder(target);
            }
            // A copy that was killed half-way is a sibling of its target.
            for (const QString& folder : std::as_const(folders)) {
                if (QFileInfo::exists(folder))
                    RemoveAbandonedSiblings(folder);
            }
            // Reached only when nothing threw. After an error the journal stays for another start,
            // and the loop goes on with the next one.
            QFile::remove(journal);
        } catch (const Error& error) {
            LogError(error.Message());
        }
    }
}

} // namespace kovalt
