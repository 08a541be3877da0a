#pragma once

#include "data/archive/database_archivers.h"
#include "model/project/project_list.h"
#include "model/project/project_properties.h"
#include "model/project/project_type.h"
#include "platform/file_stamp.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace kovalt {

class ProjectCatalogue;
struct PendingBackups;
class SqlDatabase;
class TKvBillsModule;
class TKvProject;
class TKvProjectFileArchiver;

/// What a new file is made of.
struct NewFileSetup
{
    ProjectType type = ProjectType::Bills;
    int minorType = -1;
    int area = 0;
    QString initBillsTemplateName = QStringLiteral("路线");
};

/// One open project file: its archive, its properties and its place in the catalogue.
/// The summary values (author, dates, rates…) are read and written through Property().
class TKvProjBaseData : public QObject
{
    Q_OBJECT

public:
    enum class Origin { ExistingFile, New };
    /// A file that is only opened to be converted stays out of the catalogue.
    enum class Registration { InCatalogue, None };

    TKvProjBaseData(ProjectCatalogue& catalogue, QString fileName, Origin origin, LinkedFiles linkedFiles);
    ~TKvProjBaseData() override;

    /// Takes effect when a new file is opened.
    void SetNewFileSetup(const NewFileSetup& setup);

    /// Opens the archive, or makes it from the template. Tells the user and returns false when it cannot. A file
    /// checked alongside is checked while OpenProject loads it, which must follow.
    bool OpenFile(int buildProjectId, Registration registration = Registration::InCatalogue,
                  OpeningCheck check = OpeningCheck::First);
    /// Builds the project on the open file and loads it. Throws, and then leaves no project behind.
    TKvProject& OpenProject(OpenMode mode);
    /// For a reader of the stored tables: the project with its bills and properties as the file holds them, where
    /// opening it fully would change nothing of the file. Null, with no project, where it would, or where the file's
    /// check finds damage; OpenProject then follows.
    TKvProject* OpenProjectAsSaved();
    void CloseFile();

    // False when the file, or one that is linked to it, could not be written. The project then stays modified.
    /// Also takes the restore points.
    bool Save();
    bool SaveWithoutRestorePoint();
    /// The section moves to that file.
    bool SaveAs(const QString& fileName);
    /// The way out when the file cannot be written where it is: the catalogue keeps the old file, and shows its figures
    /// again.
    bool SaveToNewName(const QString& fileName);
    /// Writes the working database as it is, without asking the modules for their changes.
    bool SaveArchive();
    /// Brings the working database up to date, as SQL that reads it needs. It writes no file of the user's, and a
    /// modified project stays modified.
    void FlushData();
    /// The same, and writes the linked files.
    void SaveData();
    /// Whether the working database holds changes that the file lacks.
    bool HasUnwrittenData() const { return m_hasUnwrittenData; }
    /// The catalogue has taken figures of the open project, which the file may lack: closing reads them back from
    /// the file.
    void NoteSummaryStored() { m_rereadSummary = true; }

    bool IsOpen() const { return m_isOpen; }
    /// Another program had the file open when this one opened it: it is not saved over, only elsewhere.
    bool IsReadOnly() const;
    /// Made from the template and not yet saved under a name.
    bool IsNew() const { return m_isNew; }
    const QString& FileName() const { return m_fileName; }
    QString GetFileBaseName() const;
    QString GetProjectExtension() const;
    const LinkedFiles& RequestedFiles() const { return m_linkedFiles; }
    const QString& InitBillsTemplateName() const { return m_setup.initBillsTemplateName; }

    /// Null until OpenProject.
    TKvProject* Project() const { return m_project.get(); }
    TKvProjProperty& Property() const { return *m_property; }
    TKvBillsModule& BillsModule() const { return *m_billsModule; }
    SqlDatabase& GetConnection() const;
    TKvProjectFileArchiver& Archiver() const;
    ProjectCatalogue& Catalogue() const { return m_catalogue; }

    /// The title.
    /// The header keeps the title in GBK; the full one, where that loses characters, is a property of the body.
    QString GetProjectName() const;
    void SetProjectName(const QString& title);

    ProjectType GetProjType() const { return m_setup.type; }
    int GetProjMinorType() const { return m_setup.minorType; }
    int GetProjArea() const { return m_setup.area; }
    bool IsBillsProject() const { return GetProjType() == ProjectType::Bills; }
    bool IsBudgetType() const { return kovalt::IsBudgetType(GetProjType()); }

    /// The versions in the header as they were when the file was opened; the current ones for a new file.
    const QString& StoredFileVersion() const { return m_storedFileVersion; }
    const QString& StoredProgramVersion() const { return m_storedProgramVersion; }
    /// Such a file takes no rates from the libraries and is not recalculated before it is saved.
    bool IsKeepValuesFile() const;
    bool HasLibrariesBesideFile() const;
    bool IsLocalFile() const;
    void StampLocalID();

    /// -1 when the catalogue does not know the file.
    int GetManagerRecordID() const;
    int BuildProjectID() const { return m_buildProjectId; }
    /// Only while the file has no construction project yet.
    void SetBuildProjectID(int id);
    const QString& BuildProjectPath() const { return m_buildProjectPath; }
    void RefreshBuildProjectPath();

    /// Open without a window, for gathering, reports or batch work.
    bool IsBackgroundOpen() const { return m_backgroundOpen; }
    void SetBackgroundOpen(bool background) { m_backgroundOpen = background; }

    /// The machine prices have taken their fixed-cost coefficient from the unit-price file, which then holds over
    /// the next value that comes from the manager.
    void SkipNextMachineBBEdit() { m_skipNextMachineBBEdit = true; }
    bool TakeSkipNextMachineBBEdit() { return std::exchange(m_skipNextMachineBBEdit, false); }

signals:
    /// The title or the construction project's name has changed.
    void TitleChanged(const QString& title);

private:
    void WriteWorkingDatabase(void (TKvProject::*write)());
    bool CreateNewFile();
    bool OpenArchive(OpeningCheck check);
    void LoadFile();
    void SetUpNewFile();
    void KeepFullTitle(const QString& title);
    void MarkVersion();
    void JoinCatalogue(int buildProjectId);
    void UpdateManagerRecord();
    std::optional<FileStamp> UnchangedFile() const;
    void PropertyChanged(TKvProjProperty::Watched key);
    bool WriteAs(const QString& fileName);
    void RegisterFile();
    bool OpenFileOnce(int buildProjectId, OpeningCheck check);
    // After damage found alongside: closes without a word and opens the file again, checking it first.
    bool ReopenCheckingFirst();
    TKvProject& ReopenProject(OpenMode mode);
    // Waits for the check beside the loading, if there is one.
    bool DamageFoundAlongside();
    bool Written();
    void ShowFileFiguresAgain(int sectionId, const QString& oldFile);
    enum class RestorePoints { Take, Without };
    bool WriteFile(RestorePoints restorePoints);
    // A failure to list or copy them is logged and told, and leaves the save as it is.
    std::optional<PendingBackups> ListRestorePoints();
    void WithdrawRestorePoints(const PendingBackups& backups);
    void CopyRestorePoints(const std::optional<PendingBackups>& backups);

    ProjectCatalogue& m_catalogue;
    QString m_fileName;
    LinkedFiles m_linkedFiles;
    NewFileSetup m_setup;
    Registration m_registration = Registration::InCatalogue;
    int m_fileHandle = -1;
    int m_buildProjectId = -1;
    int m_requestedBuildProjectId = -1;
    bool m_reopened = false;
    QString m_buildProjectPath;
    QString m_storedFileVersion;
    QString m_storedProgramVersion;
    bool m_isNew;
    bool m_isOpen = false;
    bool m_hasUnwrittenData = false;
    bool m_rereadSummary = false;
    bool m_backgroundOpen = false;
    bool m_skipNextMachineBBEdit = false;

    std::unique_ptr<TKvProjProperty> m_property;
    std::unique_ptr<TKvBillsModule> m_billsModule;
    std::unique_ptr<TKvProject> m_project;
};

/// Tells the user when a title that is being given will read back otherwise from the file's header, which other
/// programs and the file lists read.
void WarnIfHeaderChangesTitle(const QString& title);

} // namespace kovalt
