// How an open project reaches its file.

#include "model/project/project_base_data.h"

#include "data/archive/file_pool.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/version.h"
#include "model/history/history_projects.h"
#include "model/project/data_interface.h"
#include "model/project/legacy_summary.h"
#include "model/project/opening_stamp.h"
#include "model/project/project.h"
#include "model/project/project_catalogue.h"
#include "platform/log.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

auto ShowSavingStatus()
{
    SetMainStatusProgress(10, u"正在保存"_s);
    return qScopeGuard([] { SetMainStatusProgress(100); });
}

} // namespace

void TKvProjBaseData::FlushData()
{
    const auto ready = qScopeGuard([] { SetMainStatusProgress(100); });
    WriteWorkingDatabase(&TKvProject::FlushData);
}

void TKvProjBaseData::SaveData()
{
    // Without the project in memory, nothing tells what the tables now written have been brought up to date with.
    if (!m_project && DropOpeningStamp(*m_property))
        m_property->SaveProperties();
    WriteWorkingDatabase(&TKvProject::SaveData);
}

void TKvProjBaseData::WriteWorkingDatabase(void (TKvProject::*write)())
{
    if (!m_project)
        return;
    m_hasUnwrittenData |= m_project->IsModified();
    Archiver().SetProjectVariantMark(GetProjType() == ProjectType::BillsBudget);
    if (m_property->GetIsNewProgressiveFee())
        m_property->SetBuildManageFeeFileID(m_project->GetBuildProjectFeeFileID());
    // Each changed row is written once, so a large cache or a journal in memory would only fill up with them.
    const SqlPassingCache passing(GetConnection());
    const SqlDiskJournal journal(GetConnection());
    std::invoke(write, *m_project);
    WriteProjData(GetConnection(), *m_property);
}

bool TKvProjBaseData::SaveArchive()
{
    return m_fileHandle != kNoFileHandle && GetFileProvider().SaveFile(m_fileHandle);
}

bool TKvProjBaseData::SaveWithoutRestorePoint()
{
    return WriteFile(RestorePoints::Without);
}

bool TKvProjBaseData::Save()
{
    return WriteFile(m_project ? RestorePoints::Take : RestorePoints::Without);
}

bool TKvProjBaseData::WriteFile(RestorePoints restorePoints)
{
    if (m_fileHandle == kNoFileHandle)
        return false;
    // What is written goes into a database that is known to be sound.
    Archiver().AwaitOpeningCheck();
    const auto status = ShowSavingStatus();
    SaveData();
    m_hasUnwrittenData = true;
    Archiver().SetDataVersion(GetAppVersion());
    std::optional<PendingBackups> backups;
    if (restorePoints == RestorePoints::Take)
        backups = ListRestorePoints();
    if (!SaveArchive()) {
        if (backups)
            WithdrawRestorePoints(*backups);
        return false;
    }
    RegisterFile();
    const bool written = Written();
    if (restorePoints == RestorePoints::Take)
        CopyRestorePoints(backups);
    return written;
}

std::optional<PendingBackups> TKvProjBaseData::ListRestorePoints()
{
    try {
        return m_project->History().ListBackups();
    } catch (const Error& error) {
        LogError(MessageOf(error));
        return std::nullopt;
    }
}

void TKvProjBaseData::WithdrawRestorePoints(const PendingBackups& backups)
{
    try {
        m_project->History().Withdraw(backups.points);
    } catch (const Error& error) {
        LogError(MessageOf(error));
    }
}

void TKvProjBaseData::CopyRestorePoints(const std::optional<PendingBackups>& backups)
{
    try {
        if (backups) {
            m_project->History().CopyBackups(*backups);
            return;
        }
    } catch (const Error& error) {
        LogError(MessageOf(error));
        // The file must not list a restore point that is not there.
        if (!SaveArchive())
            LogError(u"保存还原点失败后未能重写文件[%1]"_s.arg(m_fileName));
    }
    ShowErrorMessage(u"保存还原点失败！"_s);
}

bool TKvProjBaseData::SaveAs(const QString& fileName)
{
    const int sectionId = GetManagerRecordID();
    const bool wasReadOnly = IsReadOnly();
    if (!WriteAs(fileName))
        return false;
    if (wasReadOnly)
        emit TitleChanged(GetProjectName()); // the window no longer says it is read-only
    m_isNew = false;
    if (sectionId >= 0)
        m_catalogue.SetSectionFileName(sectionId, m_fileName);
    else
        RegisterFile();
    return Written();
}

bool TKvProjBaseData::SaveToNewName(const QString& fileName)
{
    const int sectionId = GetManagerRecordID();
    const QString oldFile = m_fileName;
    if (!WriteAs(fileName))
        return false;
    if (sectionId >= 0)
        ShowFileFiguresAgain(sectionId, oldFile);
    return Written();
}

// The entry keeps its file, and with it the figures of that file: those of the edits went to the new one.
void TKvProjBaseData::ShowFileFiguresAgain(int sectionId, const QString& oldFile)
{
    try {
        m_catalogue.ReadFileSummary(sectionId, oldFile);
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
    }
}

bool TKvProjBaseData::WriteAs(const QString& fileName)
{
    if (m_fileHandle == kNoFileHandle)
        return false;
    // The two would overwrite each other from now on.
    if (const TKvProjBaseData* other = GetProjList().FindByFileName(fileName); other && other != this) {
        ShowErrorMessage(u"文件[%1]已经打开，请使用其它文件名。"_s.arg(fileName));
        return false;
    }
    const auto status = ShowSavingStatus();
    SaveData();
    m_hasUnwrittenData = true;

    const int keepValues = Archiver().GetNewFileFlag();
    Archiver().SetNewFileFlag(0);
    if (!GetFileProvider().SaveFileAs(m_fileHandle, fileName)) {
        Archiver().SetNewFileFlag(keepValues);
        return false;
    }
    m_fileName = fileName;
    return true;
}

void TKvProjBaseData::RegisterFile()
{
    if (m_buildProjectId < 0 || m_registration == Registration::None || GetManagerRecordID() >= 0)
        return;
    if (const int id = m_catalogue.FindChildID(m_buildProjectId, GetProjectName()); id >= 0)
        m_catalogue.SetSectionFileName(id, m_fileName);
    else
        m_catalogue.RegisterSection(m_buildProjectId, GetProjectName(), m_fileName);
}

bool TKvProjBaseData::Written()
{
    m_hasUnwrittenData = false;
    // The catalogue's figures come from the file, which is now another.
    m_rereadSummary = true;
    if (m_project)
        m_project->AfterFileWritten();
    UpdateManagerRecord();
    if (const int id = GetManagerRecordID(); id >= 0)
        m_catalogue.TakeTotalsAsSaved(id);
    m_catalogue.Save();
    // Beside the file as it now is, also after Save As; the working database is what was just written.
    if (m_project)
        ExportDataInterface(*this);
    return !m_project || !m_project->LinkedFilesUnsaved();
}

} // namespace kovalt
