/*
 * Makes, opens, calculates, saves and closes project files, and saves the catalogue along the way.
 * NewProject and OpenProject both put an entry in the project list and pass it to Load, which
 * takes it out again when loading fails. Save, SaveWithoutCalculation and QueryClose share
 * SaveCalculated, which settles the file to write; they differ in what they do about the totals
 * beforehand. StaleTotals carries from one save to the next which projects still need a
 * calculation. Work that can throw runs inside RunGuarded, and the result set beforehand, false or
 * null, stands when it fails.
 */
#include "projects/workspace.h"

#include "data/archive/file_archiver.h"
#include "data/archive/file_pool.h"
#include "data/archive/file_probes.h"
#include "data/archive/save_failures.h"
#include "data/history/operation_manager.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "libraries/libraries.h"
#include "model/bills/bills_data.h"
#include "model/history/backup_folders.h"
#include "model/project/project.h"
#include "platform/file_in_use.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/management/restoring.h"
#include "projects/packages/imported_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSet>

namespace kovalt {
namespace {

// The gathering options that make a section's fees depend on the whole construction project.
constexpr int kByBuildProject = 1;

// The caller has to keep the returned guard in a named variable. A discarded one is destroyed at
// once and would put the status back before the opening has begun.
auto ShowOpeningStatus()
{
    SetMainStatusProgress(20, u"打开项目..."_s);
    return qScopeGuard([] { SetMainStatusProgress(0, u"就绪"_s); });
}

// Stops at the first failed check. The first two show their own message, so OpenProject just
// returns without adding another.
bool IsOpenableProject(const QString& fileName)
{
    if (!QFile::exists(fileName)) {
        ShowErrorMessage(u"文件[%1]不存在！"_s.arg(fileName));
        return false;
    }
    if (!IsProjectFile(fileName) && !IsFixedBillsFile(fileName)) {
        ShowErrorMessage(u"无法识别文件格式[%1]！"_s.arg(ExtractFileTitle(fileName)));
        return false;
    }
    return CheckDataFilePassword(fileName);
}

// Gives nothing both when the dialog is cancelled and when the user declines to replace an
// existing file, so callers treat the two alike.
std::optional<QString> AskProjectFileName(const TKvProjBaseData& file)
{
    const auto kind = file.IsBillsProject() ? FileDialogKind::TenderProject : FileDialogKind::BudgetProject;
    const auto choice = ChooseFileToSave({.folder = GetConfigInfo().GetProjectsPath(),
                                          .fileName = SanitizeFileName(file.GetProjectName()),
                                          .filter = GetFileDialogFilter(kind),
                                          .defaultExt = file.GetProjectExtension()});
    if (!choice)
        return {};
    QString fileName = choice->Path();
    // Comes before the question about replacing, so that the user is asked about the name that
    // will really be written.
    EnsureFileExt(fileName, file.GetProjectExtension());
    return ConfirmReplaceFile(fileName) ? std::optional(fileName) : std::nullopt;
}

// Reports by throwing, so it has to be called within a RunGuarded block.
void RequireSavable(const TKvProjBaseData& file)
{
    if (IsOpenForViewing(file))
        throw Error(u"预览的还原点不能保存。"_s);
}

/// A save that was killed leaves its half-written file beside the project or its restore points, and a killed program
/// its marks of the files it had open and the hidden copies of those files as it opened them. The program's own folders
/// hold its templates, libraries and projects; the catalogue tells where the other sections and attached files lie.
void RemoveLeftoversOfKilledSaves(const TManageProjects& catalogue)
{
    QStringList folders{GetAppPath(), GetConfigInfo().GetProjectsPath(), GetConfigInfo().GetRationLibPath(),
                        GetConfigInfo().GetUnitPricePath()};
    QDirIterator below(GetAppPath(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (below.hasNext())
        folders << below.next();
    for (const QString& file : catalogue.SectionFiles())
        folders << ExtractFilePath(file) << RestorePointFolder(file);
    for (const BuildProjectEntry& buildProject : catalogue.ListBuildProjects()) {
        for (const QString& file : catalogue.ListRelaFileNames(buildProject.id, TManageProjects::Listing::All))
            folders << ExtractFilePath(file);
    }
    for (const QFileInfo& packs : QDir(InfoPacksFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << packs.filePath();
    // An empty QString equals a null one, so this takes out both kinds before the folders are
    // swept.
    folders.removeAll(QString());
    // Many sections usually share a folder; each folder is swept once.
    folders.removeDuplicates();
    for (const QString& folder : std::as_const(folders)) {
        RemoveAbandonedSiblings(folder);
        RemoveAbandonedMarks(folder);
        RemoveAbandonedBackupCopies(folder);
    }
}

/// Without real-time calculation the totals wait for the user's own save. An automatic one in between leaves the
/// project unmodified, but its totals as stale as they were.
class StaleTotals
{
public:
    // Has to be called before the save, while IsModified() still tells of the user's changes.
    void Note(const TKvProject& project)
    {
        if (!project.IsRealTimeCalc() && project.IsModified())
            m_projects.insert(&project);
    }

    // Suppose a project is edited without real-time calculation and saved by
    // SaveWithoutCalculation(): it is then unmodified but noted, so the next Save() still
    // calculates it. With real-time calculation and no earlier note, nothing is calculated.
    void Calculate(TKvProject& project)
    {
        // Catches changes made since the last save, which no earlier call has noted.
        Note(project);
        if (m_projects.contains(&project) && !project.BaseData().IsKeepValuesFile())
            project.Calculate();
        // Not reached when Calculate() throws, so the project stays noted and the next save tries
        // again. A file that keeps its values is forgotten without being calculated.
        Forget(project);
    }

    void Forget(const TKvProject& project) { m_projects.remove(&project); }

private:
    // Addresses are only compared, not followed. One left behind after its project is gone could
    // match a new project at the same address, hence Forget() on closing.
    QSet<const TKvProject*> m_projects;
};

// Once for the whole save: which section, and which of its files, by the titles the user knows.
void ReportSaveFailures(const TKvProjBaseData& file, const SaveFailures& failures, const QString& advice)
{
    QString text = failures.IsEmpty()
                       ? u"保存失败！"_s
                       : u"保存失败！项目[%1]的以下文件无法写入：\n%2"_s.arg(file.GetProjectName(), failures.Lines());
    if (!advice.isEmpty())
        text += (failures.IsEmpty() ? QString() : u"\n"_s) + advice;
    ShowErrorMessage(text);
}

/// The manager still names the file that could not be written, and still shows what it holds.
void TellSavedElsewhere(const TKvProjBaseData& file, const QString& oldFile)
{
    ShowHintMessage(u"项目已保存到文件[%1]，此窗口现在编辑的是该文件。\n项目管理中的[%2]仍指向原文件[%3]，"
                    u"原文件未作修改。"_s.arg(file.FileName(), file.GetProjectName(), oldFile));
}

} // namespace

// In the order in which each needs the ones before it.
struct Workspace::Services
{
    // Members are destroyed in reverse, so the projects go before the catalogue they were given,
    // and the pool goes last.
    TKvFileProvider pool;
    Libraries libraries;
    TManageProjects catalogue;
    TKvProjList projects{catalogue};
    StaleTotals staleTotals;
};

Workspace::Workspace()
    : m_services(std::make_unique<Services>())
{
    // Comes before the sweeps, which ask the catalogue for the folders to look in.
    Catalogue().SetActive(true);
    RemoveLeftoversOfKilledSaves(Catalogue());
    RemoveFilesOfUnfinishedImports(Catalogue());
    // A backup put back, or another copy saved over a section, while the program was not running.
    Catalogue().ReadReplacedSections();
}

Workspace::~Workspace()
{
    // The projects are dropped while the catalogue still exists, and before it is saved for the
    // last time.
    Projects().Clear();
    // A destructor is noexcept by default, so an exception leaving it would end the program. The
    // failure goes to the log.
    try {
        Catalogue().Save();
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
    }
}

TManageProjects& Workspace::Catalogue() const
{
    return m_services->catalogue;
}

TKvProjList& Workspace::Projects() const
{
    return m_services->projects;
}

// Null when Load() fails. A failed naming still gives the project.
TKvProject* Workspace::NewProject(const NewProjectRequest& request)
{
    WarnIfHeaderChangesTitle(request.title);
    const auto status = ShowOpeningStatus();
    const TKvWaitCursor wait;
    TKvProjBaseData& file = Projects().NewProject(request.title, request.files);
    // Set before Load(), which opens the file in New mode. Without a minor type, Bills gets 0 and
    // the other types get -1.
    file.SetNewFileSetup({.type = request.type,
                          .minorType = request.minorType.value_or(request.type == ProjectType::Bills ? 0 : -1),
                          .area = request.area});

    TKvProject* project = Load(file, request.buildProjectId, OpenMode::New);
    // When this fails the project stays open as a new file, and saving it asks for a name.
    if (project && request.naming == NewProjectRequest::Naming::Now) {
        RunGuarded([&] {
            // A name given in the request is used as it stands; only the generated one gets its
            // extension here.
            file.SaveAs(request.fileName.isEmpty()
                            ? GetConfigInfo().GetUniqueProjectFileName() + file.GetProjectExtension()
                            : request.fileName);
        });
    }
    return project;
}

TKvProject* Workspace::OpenProject(const QString& path, int buildProjectId, Presence presence)
{
    const QString fileName = ExpandPathMacros(path);
    // An entry in the list without a loaded project does not count as open and goes through the
    // full opening below.
    if (TKvProjBaseData* file = Projects().FindByFileName(fileName); file && file->Project()) {
        // Works one way only: a project open in a window stays so when it is asked for again in
        // the background.
        if (presence == Presence::Window)
            file->SetBackgroundOpen(false);
        return file->Project();
    }

    const auto status = ShowOpeningStatus();
    TKvProject* project = nullptr;
    RunGuarded([&] {
        if (!IsOpenableProject(fileName))
            return;
        const TKvWaitCursor wait;
        // The default construction project is looked up only if the caller named none and the
        // catalogue does not know the file. For a known file the negative id goes on to Load()
        // unchanged.
        if (buildProjectId < 0 && Catalogue().GetProjectID(fileName) < 0)
            buildProjectId = Catalogue().FindOrCreateBuildProject(DefaultBuildProjectName()).ID();
        TKvProjBaseData& file = Projects().OpenProject(fileName);
        file.SetBackgroundOpen(presence == Presence::Background);
        project = Load(file, buildProjectId, OpenMode::Existing);
        // Runs also when Load() has returned null, since a project that fails to load is reported
        // there and not thrown further.
        Catalogue().Save();
    });
    return project;
}

// On null the entry has been removed from the list, so the caller must not use the file reference
// any more.
TKvProject* Workspace::Load(TKvProjBaseData& file, int buildProjectId, OpenMode mode)
{
    // The file's integrity is checked while its tables load, on a connection of its own.
    if (file.OpenFile(buildProjectId, TKvProjBaseData::Registration::InCatalogue, OpeningCheck::Alongside)) {
        // Read before the attempt, so that the message does not depend on what a failed opening
        // leaves behind.
        const QString title = file.GetProjectName();
        try {
            return &file.OpenProject(mode);
        } catch (const std::exception& error) {
            LogError(MessageOf(error));
            ShowErrorMessage(u"无法打开文件[%1]！\n%2"_s.arg(title, MessageOf(error)));
        }
    }
    // Reached both when OpenFile() returns false and after the catch above. In the first case no
    // message is shown here.
    Projects().Remove(file);
    return nullptr;
}

void Workspace::Calculate(TKvProject& project)
{
    RunGuarded([&] {
        const TKvWaitCursor wait;
        const ProgressScope progress(100, u"造价计算，请稍候>>>"_s);
        SetProgressTimeEstimate(project.BillsData().GetBillsRecordCount());
        const UndoStep step(project.OpManager(), u"造价计算"_s);
        // Comes after the undo step has begun, so that whatever settling the view changes belongs
        // to the same step as the calculation.
        if (project.ActiveView() == ProjectPage::FeeRates)
            project.SettleActiveView();
        project.Calculate();
    });
}

void Workspace::OfferBatchCalculation(TKvProject& project)
{
    // The question stands last, so projects that fail an earlier condition are passed over without
    // one.
    if (project.IsRealTimeCalc() || IsOpenForViewing(project.BaseData()) || project.BaseData().IsReadOnly() ||
        !AskYesNo(u"实时计算未开启，是否进行批量造价计算？"_s))
        return;
    RunGuarded([&] {
        const TKvWaitCursor wait;
        const int id = project.BaseData().BuildProjectID();
        // Either setting is enough. The fees then depend on the other sections too, and
        // calculating this one alone would not do. The id must belong to a node of the catalogue,
        // as the result of FindNode() is dereferenced directly.
        if (Catalogue().GetGatherOtherFeeMode(id) == kByBuildProject ||
            Catalogue().GetSiteConstructType(id) == kByBuildProject) {
            Catalogue().CalculateBuildProject(*Catalogue().FindNode(id));
        } else {
            project.Calculate();
            project.BaseData().Save();
        }
    });
}

bool Workspace::Save(TKvProject& project)
{
    bool saved = false;
    RunGuarded([&] {
        const ProgressScope progress(200, u"正在保存，请稍候>>>"_s);
        SetProgress(0, u"保存项目..."_s);
        SetProgressTimeEstimate(project.BillsData().GetBillsRecordCount() / 3);
        m_services->staleTotals.Calculate(project);
        saved = SaveCalculated(project);
    });
    return saved;
}

bool Workspace::SaveWithoutCalculation(TKvProject& project)
{
    bool saved = false;
    RunGuarded([&] {
        const TKvWaitCursor wait;
        m_services->staleTotals.Note(project);
        saved = SaveCalculated(project);
    });
    return saved;
}

// Leaves the totals to its callers. It can throw, so they call it inside RunGuarded. Cancelling a
// question or file dialog gives false without an error.
bool Workspace::SaveCalculated(TKvProject& project)
{
    TKvProjBaseData& file = project.BaseData();
    RequireSavable(file);
    // Tested before IsNew(), so a read-only file gets the explanation before the file dialog.
    if (file.IsReadOnly()) {
        if (!AskYesNo(u"文件[%1]是以只读方式打开的，不能保存到这个文件。是否另存为其他文件？"_s.arg(
                ExtractFileName(file.FileName()))))
            return false;
        const auto fileName = AskProjectFileName(file);
        return fileName && file.SaveAs(*fileName);
    }
    if (file.IsNew()) {
        const auto fileName = AskProjectFileName(file);
        return fileName && file.SaveAs(*fileName);
    }

    SaveFailures failures;
    // Kept because SaveToNewName() in the loop may change the file's name.
    const QString oldFile = file.FileName();
    bool saved = file.Save();
    // Goes on until the data is written or the user cancels. If D:\a cannot be written and the
    // user picks E:\b, the loop ends there, the paths differ, and TellSavedElsewhere() names both.
    // Clearing the failures each round keeps old ones out of the next report.
    while (file.HasUnwrittenData()) {
        ReportSaveFailures(file, failures, u"请选择其它目录另存文件。"_s);
        failures.Clear();
        const auto fileName = AskProjectFileName(file);
        if (!fileName)
            return false;
        saved = file.SaveToNewName(*fileName);
    }
    // The project's data is written by now, so failures still listed are reported without the
    // advice to choose another folder.
    if (!failures.IsEmpty())
        ReportSaveFailures(file, failures, {});
    if (!SamePath(file.FileName(), oldFile))
        TellSavedElsewhere(file, oldFile);
    return saved;
}

bool Workspace::SaveAs(TKvProject& project, const QString& fileName)
{
    QString target = fileName;
    EnsureFileExt(target, project.BaseData().GetProjectExtension());
    bool saved = false;
    RunGuarded([&] {
        // Checked first, so a restore point open for viewing is refused before time goes into
        // calculating it.
        RequireSavable(project.BaseData());
        const TKvWaitCursor wait;
        m_services->staleTotals.Calculate(project);
        saved = project.BaseData().SaveAs(target);
    });
    return saved;
}

bool Workspace::SaveAs(TKvProject& project)
{
    const auto fileName = AskProjectFileName(project.BaseData());
    return fileName && SaveAs(project, *fileName);
}

// True means that the window may close: for a restore point, after No, or after a successful save.
// Cancel and a failed save give false. It does not look at IsModified(), so the caller decides
// when the question is due.
bool Workspace::QueryClose(TKvProject& project)
{
    const TKvProjBaseData& file = project.BaseData();
    if (IsOpenForViewing(file))
        return true;
    const Answer answer = QuestionMessageBox(u"您没有保存文件[%1]，是否保存？"_s.arg(file.GetProjectName()), u"询问"_s,
                                             Buttons::YesNoCancel);
    if (answer != Answer::Yes)
        return answer == Answer::No;

    bool saved = false;
    RunGuarded([&] {
        const TKvWaitCursor wait;
        // Calculates whether or not the totals are noted as stale, unlike Save().
        if (!file.IsKeepValuesFile())
            project.Calculate();
        saved = SaveCalculated(project);
    });
    return saved;
}

void Workspace::Close(TKvProject& project)
{
    // Has to come before Remove(), after which the project reference is no longer valid.
    m_services->staleTotals.Forget(project);
    Projects().Remove(project.BaseData());
    RunGuarded([this] { Catalogue().Save(); });
}

} // namespace kovalt
