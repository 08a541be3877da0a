/*
 * Links a project to a shared price file and keeps the two in step. Files come from a pool that
 * counts references: OpenFile, LoadLink and NewFile get one there and hand it to SetLib, which
 * drops the previous link and starts listening, and then the link is recorded in the project.
 * While linked, ReportChange sends the project's edits into the file and DataChanged brings in
 * those of others, with the sender telling the two apart. SaveFile writes the project's values
 * into the file before saving it. The list at the end lets bills that name the same file share one
 * pool reference.
 */
#include "model/unit_prices/project_unit_price_lib.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/bills/bills_data.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_summary.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/unit_price_writer.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr auto kFileType = RelatedFileType::UnitPrice;
// Update keeps the file's records of resources that this project does not have; Replace would
// delete them first.
constexpr auto kUpdateFile = TProjectGLJ::FileResources::Update;

/// Before this version a project kept its prices to itself.
bool PredatesSharing(const QString& version)
{
    return CompareVersionText(version, u"8.7.0.0") < 0;
}

bool FileExists(const QString& fileName)
{
    // False for an empty name and for a folder too, so callers may pass on a name that was not
    // found.
    return QFileInfo(fileName).isFile();
}

TKvUnitPriceLib* OpenInPool(const QString& fileName)
{
    // Null when the handle leads to no file, which callers take as failure. After a success, the
    // reference must go back to the pool through Close.
    return GetUnitPriceLibs().FindByHandle(GetUnitPriceLibs().Open(fileName));
}

TKvUnitPriceLib* CreateInPool(const QString& fileName)
{
    return GetUnitPriceLibs().FindByHandle(GetUnitPriceLibs().CreateNew(fileName));
}

TKvUnitPriceLib* OpenOrExplain(const QString& fileName)
{
    // Tested first so that a missing file and one that cannot be opened get different messages.
    if (!FileExists(fileName)) {
        ShowErrorMessage(u"找不到单价文件[%1]"_s.arg(fileName));
        return nullptr;
    }
    TKvUnitPriceLib* lib = OpenInPool(fileName);
    if (!lib)
        ShowErrorMessage(u"无法打开单价文件[%1]"_s.arg(fileName));
    return lib;
}

/// Machines that came with the file's resources need their operators and fuel, even if nothing else is taken over.
void TakeNewMachines(TProjectGLJ& resources, TKvUnitPriceLib& file)
{
    TMachineData& machines = resources.MachineData();
    for (const TKvProjectGLJRecord& resource : resources.RecordsOfType(ResourceType::Machine)) {
        // A machine that the project already lists is skipped, so its own values stay. So is one
        // that the file has no price for.
        auto* listed = machines.FindMachine(resource.ID()) ? nullptr : file.FindMachinePrice(resource.Key());
        if (listed)
            machines.ApplySharedChange(
                {.table = SharedPriceTable::MachinePrice, .key = resource.Key(), .record = listed});
    }
}

bool FailExport()
{
    ShowErrorMessage(u"导出单价文件出现错误。"_s);
    return false;
}

} // namespace

TKvProjectUnitPriceLib::TKvProjectUnitPriceLib(TKvProject& project)
    : m_project(project)
{
}

TKvProjectUnitPriceLib::~TKvProjectUnitPriceLib()
{
    // Ends the listening, or the file would go on notifying an object that is gone.
    Close();
}

bool TKvProjectUnitPriceLib::HasOpenFile() const
{
    return m_lib && m_lib->IsOpen();
}

QString TKvProjectUnitPriceLib::GetFileTitle() const
{
    return HasOpenFile() ? m_lib->GetTitle() : QString();
}

bool TKvProjectUnitPriceLib::IsLinkedTo(const QString& title, const QString& fileName) const
{
    const auto recorded = m_project.RelaFiles().FirstFile(kFileType);
    // Either match is enough: a file that was moved is still known by its title, and a renamed one
    // by its path.
    return recorded &&
           (SamePath(ExpandAppRelativePath(recorded->fileName), fileName) || SameText(recorded->name, title));
}

/// Takes over the reference that opening the file has added.
void TKvProjectUnitPriceLib::SetLib(TKvUnitPriceLib& lib)
{
    // The caller has opened the new file before this. If it is the one already linked, its
    // references go from 1 to 2 and back to 1 here, so it stays open throughout.
    Close();
    m_lib = &lib;
    lib.AddListener(this);
    for (const UnitPriceRationLibRecord& library : lib.lmsMtRationLibs().Records())
        AttachLibrary(library.FileName());
}

void TKvProjectUnitPriceLib::Close()
{
    // Clearing m_lib first makes a second call do nothing, which the destructor relies on after an
    // explicit Close.
    if (TKvUnitPriceLib* lib = std::exchange(m_lib, nullptr)) {
        // Comes before the reference is given back, since the file may be gone after that.
        lib->RemoveListener(this);
        GetUnitPriceLibs().Close(lib->Handle());
    }
}

void TKvProjectUnitPriceLib::AttachLibrary(const QString& fileName)
{
    TKvProjectRationLibs& libs = m_project.RationLibs();
    // Libraries already attached are passed over, so this can run for the whole list each time a
    // file is linked.
    if (fileName.isEmpty() || libs.IsAttached(fileName))
        return;
    libs.AddLib(fileName);
    libs.OpenAll();
}

// Not remembered, since every project that saves the file numbers the libraries afresh.
int TKvProjectUnitPriceLib::FindProjectLib(int fileLibId) const
{
    // The number counts only within the file, so it is first turned into the file's own record,
    // whose name then finds the project's library by title.
    const auto* listed = HasOpenFile() ? m_lib->lmsMtRationLibs().Locate(u"ID", fileLibId) : nullptr;
    const auto* library = listed ? m_project.RationLibs().FindLib(listed->FileName(), LibMatch::ByTitle) : nullptr;
    return library ? library->ID() : -1;
}

void TKvProjectUnitPriceLib::RecordLink(const QString& fileName)
{
    m_fileName = fileName;
    // Needs m_lib set. The revision stored here is what LoadLink later compares with the file's to
    // see whether the prices must be read again.
    m_project.RelaFiles().RecordLinkedFile(kFileType, GetFileTitle(), fileName, m_lib->GetRevision());
    m_project.Summary().UpdateManagerSummary();
}

void TKvProjectUnitPriceLib::AnnounceLink(const QString& fileName)
{
    // Recorded before the signal goes out, so that its receivers find the new link in the project.
    RecordLink(fileName);
    m_project.RegisterRelatedFiles(kFileType);
    emit m_project.LinkedFilesChanged();
}

bool TKvProjectUnitPriceLib::OpenFile(const QString& requestedName, UnitPriceParts parts)
{
    const QString fileName = requestedName.isEmpty() ? GetConfigInfo().GetUnitPrice() : requestedName;
    TKvUnitPriceLib* lib = OpenOrExplain(fileName);
    if (!lib)
        return false;

    // The link is not undone, so neither are the prices that come with it.
    const HistoryPause pause(m_project.OpManager());
    SetLib(*lib);
    TProjectGLJ& resources = m_project.ProjectGLJ();
    resources.SetViewsActive(true);
    // A project that keeps its values is linked and recorded like the others, but takes no prices
    // from the file.
    if (!m_project.BaseData().IsKeepValuesFile()) {
        if (parts.resources)
            resources.LoadFromUnitPriceFile();
        if (parts.machines)
            resources.MachineData().ApplyUnitPriceFile();
        else
            TakeNewMachines(resources, *lib);
        if (parts.materials)
            resources.MaterialData().LoadFromUnitPriceFile();
    }
    AnnounceLink(fileName);
    resources.RecalcAllPrices();
    resources.RefreshViews();
    resources.GotoFirst();
    return true;
}

// A project that was copied or imported still names the file of the construction project that it came from.
QString TKvProjectUnitPriceLib::LocateRecordedFile(const QString& title, const QString& recordedName) const
{
    const TKvProjBaseData& file = m_project.BaseData();
    const QString recorded = ExpandPathMacros(recordedName);
    // The recorded path counts only if the catalogue places it in this project's construction
    // project. Otherwise a file listed there under the same title is preferred. If that one does
    // not exist, the recorded path is given back after all, so the result may name a missing file
    // and callers must test it.
    if (FileExists(recorded) && file.Catalogue().GetRelaFileBuildProjectID(recorded) == file.BuildProjectID())
        return recorded;
    const QString listed = file.Catalogue().FindRelaFileName(file.BuildProjectID(), title, kFileType);
    return FileExists(listed) ? listed : recorded;
}

QString TKvProjectUnitPriceLib::RecordedFile() const
{
    const auto recorded = m_project.RelaFiles().FirstFile(kFileType);
    const QString fileName = recorded ? LocateRecordedFile(recorded->name, recorded->fileName) : QString();
    return FileExists(fileName) ? fileName : QString();
}

void TKvProjectUnitPriceLib::TellRecordedFileMissing() const
{
    const auto recorded = m_project.RelaFiles().FirstFile(kFileType);
    if (recorded && RecordedFile().isEmpty())
        ShowHintMessage(u"找不到单价文件[%1]，请重新选择单价文件。"_s.arg(recorded->name));
}

bool TKvProjectUnitPriceLib::LoadLink()
{
    const auto recorded = m_project.RelaFiles().FirstFile(kFileType);
    // Set before the early returns, so it also holds when the file is missing or cannot be opened.
    m_hasLinkRecord = recorded.has_value();
    if (!recorded)
        return false;
    const QString fileName = LocateRecordedFile(recorded->name, recorded->fileName);
    if (!FileExists(fileName)) {
        TellRecordedFileMissing();
        return false;
    }
    // Opening the file upgrades it.
    const bool fileIsOld = IsUnitPriceFile(fileName) && PredatesSharing(ReadDataFileHeader(fileName).FileVersion());
    TKvUnitPriceLib* lib = OpenInPool(fileName);
    if (!lib)
        return false;

    const HistoryPause pause(m_project.OpManager());
    SetLib(*lib);
    TProjectGLJ& resources = m_project.ProjectGLJ();
    resources.SetViewsActive(true);
    // When both sides predate sharing, the project's prices go into the file first, so the loading
    // below cannot replace them with the file's old ones.
    if (fileIsOld && PredatesSharing(m_project.BaseData().StoredFileVersion()))
        resources.WriteToUnitPriceFile(kUpdateFile);
    // A project recorded at revision 4 reads the prices of a file at revision 5; at 5 and 5 it
    // keeps its own. HasChanges covers edits in the open file that no revision shows yet.
    if (recorded->fileVersion < lib->GetRevision() || lib->HasChanges()) {
        resources.LoadFromUnitPriceFile();
        resources.MaterialData().LoadFromUnitPriceFile();
        resources.MachineData().ApplyUnitPriceFile();
    }
    AnnounceLink(fileName);
    resources.GotoFirst();
    return true;
}

bool TKvProjectUnitPriceLib::NewFile(const QString& title, const QString& fileName)
{
    TKvUnitPriceLib* lib = CreateInPool(fileName);
    if (!lib)
        return false;
    // Done before SetLib and AnnounceLink, since the latter records the title that the file has by
    // then.
    lib->SetTitle(title);
    SetLib(*lib);
    AnnounceLink(fileName);
    return true;
}

bool TKvProjectUnitPriceLib::SaveFile(IfUnlinked ifUnlinked)
{
    if (!HasOpenFile()) {
        if (ifUnlinked == IfUnlinked::Explain)
            ShowHintMessage(u"当前项目没有单价文件，无法进行保存文件的操作。\n请先选择一个单价文件。"_s);
        return false;
    }
    m_project.ProjectGLJ().WriteToUnitPriceFile(kUpdateFile);
    const auto result = m_lib->Save();
    // Stores the file's new revision. With the old one left in place, LoadLink could take the
    // project's own save for a newer file.
    if (result.saved && result.resourcesChanged)
        RecordLink(m_fileName);
    return result.saved;
}

bool TKvProjectUnitPriceLib::ExportFile(const QString& fileName)
{
    // Neither the source itself nor a file that another project is working on may be overwritten.
    if (GetUnitPriceLibs().FindByFileName(fileName))
        return FailExport();
    if (!m_lib)
        return ExportUnlinked(fileName);
    if (!HasOpenFile())
        return FailExport();
    // The copy below is made from the file on disk, so the current values must be saved there
    // first.
    if (!SaveFile(IfUnlinked::Silent))
        return false;
    try {
        CopyFileSafely(m_lib->FileName(), fileName);
        // Changes the title in the copy alone; the linked file keeps its own.
        SetTitleInFile(fileName, ExtractFileTitle(fileName));
    } catch (const FileError&) {
        return FailExport();
    }
    return true;
}

bool TKvProjectUnitPriceLib::ExportUnlinked(const QString& fileName)
{
    TKvUnitPriceLib* lib = CreateInPool(fileName);
    if (!lib)
        return FailExport();
    // Gives the pool reference back on each way out, after the result of Save has been taken.
    const auto unlink = qScopeGuard([this] { Close(); });
    // Set directly instead of through SetLib: the project needs a target to write to, but must
    // neither listen to this file nor record it as its link.
    m_lib = lib;
    lib->SetTitle(ExtractFileTitle(fileName));
    m_project.ProjectGLJ().WriteToUnitPriceFile(kUpdateFile);
    return lib->Save().saved;
}

void TKvProjectUnitPriceLib::Reapply(MaterialData materials)
{
    TProjectGLJ& resources = m_project.ProjectGLJ();
    if (materials == MaterialData::TakeFromFile)
        resources.MaterialData().LoadFromUnitPriceFile();
    resources.MachineData().ApplyUnitPriceFile();
    resources.LoadFromUnitPriceFile();
    // Without real-time calculation the bills keep their old amounts until they are next
    // calculated.
    if (m_project.IsRealTimeCalc())
        m_project.BillsData().CalculateAll();
}

void TKvProjectUnitPriceLib::ReportChange(const SharedPriceChange& change)
{
    if (!HasOpenFile())
        return;
    SharedPriceChange own = change;
    // The file passes the change on to its listeners, this one included; DataChanged knows it by
    // the sender and drops it.
    own.sender = this;
    WriteSharedChange(*m_lib, m_project.ProjectGLJ(), own);
}

void TKvProjectUnitPriceLib::TitleChanged()
{
    // With several files recorded none is renamed, but the signal still goes out.
    if (auto recorded = m_project.RelaFiles().Files(kFileType); recorded.size() == 1) {
        recorded.front().name = GetFileTitle();
        m_project.RelaFiles().Update(recorded.front());
    }
    emit m_project.LinkedFilesChanged();
}

void TKvProjectUnitPriceLib::DataChanged(const SharedPriceChange& change)
{
    if (change.sender == this)
        return;
    // For this table the key holds the library's file name.
    if (change.table == SharedPriceTable::MaterialRationLibs)
        AttachLibrary(change.key);
    else
        m_project.ProjectGLJ().ApplyUnitPriceChange(change);
}

TKvBillsUnitPriceLib::TKvBillsUnitPriceLib(TKvUnitPriceLib& lib, QString fileName)
    : m_lib(lib)
    , m_fileName(std::move(fileName))
{
}

TKvBillsUnitPriceLib::~TKvBillsUnitPriceLib()
{
    // Returns the one reference taken over in the constructor, however many bills shared this
    // entry.
    GetUnitPriceLibs().Close(m_lib.Handle());
}

QString TKvBillsUnitPriceLib::GetFileTitle() const
{
    return m_lib.GetTitle();
}

TKvBillsUnitPriceLib* TKvBillsUnitPriceLibList::Acquire(const QString& fileName)
{
    // Tested here to stay silent about a missing file, which OpenOrExplain would report.
    if (!FileExists(fileName))
        return nullptr;
    auto entry =
        std::ranges::find_if(m_entries, [&](const auto& each) { return SamePath(each->FileName(), fileName); });
    if (entry == m_entries.end()) {
        TKvUnitPriceLib* lib = OpenOrExplain(fileName);
        if (!lib)
            return nullptr;
        entry = m_entries.insert(entry, std::make_unique<TKvBillsUnitPriceLib>(*lib, fileName));
    }
    // A new entry starts at 0, so its first bill makes it 1 and a second bill 2, without opening
    // the file again.
    ++(*entry)->m_references;
    return entry->get();
}

void TKvBillsUnitPriceLibList::Release(TKvBillsUnitPriceLib* entry)
{
    // Removing the entry destroys it and so closes the file; pointers from Acquire are invalid
    // from then on.
    if (entry && --entry->m_references <= 0)
        std::erase_if(m_entries, [&](const auto& each) { return each.get() == entry; });
}

} // namespace kovalt
