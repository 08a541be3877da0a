/*
 * Keeps a project's list of ration libraries in step with its related-file rows. Load and AddLib
 * attach libraries without opening them; OpenAll and OpenLib then open the selected ones, and
 * SetActiveLib chooses the one in use. Files with the same title count as one library, and m_idMap
 * leads the ID of a second row to the library attached first. Changed flags and file names go back
 * to the rows through StoreRow.
 */
#include "model/rations/project_ration_libs.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kExtension = u".zvr";

// Gives the path in the form used for lookups and storage: macros expanded, separators normalized
// and the library extension ensured. It does not check that the file exists.
QString Expanded(const QString& path)
{
    QString expanded = NormalizePath(ExpandPathMacros(path));
    EnsureFileExt(expanded, kExtension);
    return expanded;
}

bool LiesInUserFolder(const QString& path)
{
    // Cleaning resolves ".." parts before the comparison, and the added slash keeps a sibling
    // folder such as "/app2" from passing for "/app".
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(GetAppPath()) + u'/');
}

// The earliest attached match wins.
template <typename Test>
TKvProjectRationLib* FirstOf(const std::vector<std::unique_ptr<TKvProjectRationLib>>& libs, Test matches)
{
    const auto found = std::ranges::find_if(libs, [&](const auto& lib) { return matches(*lib); });
    return found != libs.end() ? found->get() : nullptr;
}

} // namespace

TKvProjectRationLibs::TKvProjectRationLibs(TKvProject& project)
    : m_project(project)
{
}

TKvProjectRationLibs::~TKvProjectRationLibs() = default;

// Returns a copy of the pointers, so a caller can loop over it while libraries are being attached.
// A pointer is valid until its library is removed or Load runs again.
std::vector<TKvProjectRationLib*> TKvProjectRationLibs::Libs() const
{
    std::vector<TKvProjectRationLib*> libs;
    for (const auto& lib : m_libs)
        libs.push_back(lib.get());
    return libs;
}

TKvProjectRationLib* TKvProjectRationLibs::LibByIndex(int index) const
{
    return index >= 0 && index < Count() ? m_libs[index].get() : nullptr;
}

int TKvProjectRationLibs::LibIDByIndex(int index) const
{
    const TKvProjectRationLib* lib = LibByIndex(index);
    return lib ? lib->ID() : -1;
}

TKvProjectRationLib* TKvProjectRationLibs::LibByRawID(int id) const
{
    return FirstOf(m_libs, [id](const TKvProjectRationLib& lib) { return lib.ID() == id; });
}

TKvProjectRationLib* TKvProjectRationLibs::LibByName(const QString& name) const
{
    return FirstOf(m_libs, [&](const TKvProjectRationLib& lib) { return SameText(lib.GetLibName(), name); });
}

TKvProjectRationLib* TKvProjectRationLibs::LibByPoolID(int poolId) const
{
    // Closed libraries all report kNoFileHandle, so without the IsOpened test a search for that
    // value would find one of them.
    return FirstOf(m_libs,
                   [poolId](const TKvProjectRationLib& lib) { return lib.IsOpened() && lib.PoolID() == poolId; });
}

// ByPath compares the path as given with the stored one. The other two compare titles, so the same
// title in another folder matches; ByResolvedTitle also demands that the file can be found on
// disk.
TKvProjectRationLib* TKvProjectRationLibs::FindLib(const QString& path, LibMatch match) const
{
    if (match == LibMatch::ByPath)
        return FirstOf(m_libs, [&](const TKvProjectRationLib& lib) { return SamePath(lib.GetFileName(), path); });
    if (match == LibMatch::ByResolvedTitle && !ResolveFileName(path))
        return nullptr;
    return LibByName(ExtractFileTitle(Expanded(path)));
}

QString TKvProjectRationLibs::GetFileNamesText() const
{
    QStringList names;
    for (const auto& lib : m_libs)
        names << lib->GetFileName();
    return names.join(u';');
}

// An attached library maps to itself and a second row to the library it duplicates; an unknown ID
// gives -1.
int TKvProjectRationLibs::MapID(int id) const
{
    const auto pair = m_idMap.find(id);
    return pair != m_idMap.end() ? pair->second : -1;
}

std::optional<QString> TKvProjectRationLibs::ResolveFileName(const QString& path) const
{
    const QString stated = Expanded(path);
    // A path outside the application folder is not taken as it stands, even if the file exists;
    // only its file name is used in the search below.
    if (LiesInUserFolder(stated) && QFileInfo(stated).isFile())
        return stated;

    const QString name = SanitizeFileName(ExtractFileName(stated));
    const QString imported =
        GetConfigInfo().GetImportedRationLibPath() + SanitizeFileName(m_project.GetBuildProjectName()) + u'/';
    // The folder imported for this build project comes before the general one, so a project's own
    // copy wins over a shared file of the same name. Names are appended directly, so both paths
    // must end with a separator.
    for (const QString& folder : {imported, GetConfigInfo().GetRationLibPath()}) {
        if (const QString candidate = folder + name; QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

// Maps the ID to itself, replacing an earlier mapping. The returned reference survives growth of
// the list, because the objects live on the heap.
TKvProjectRationLib& TKvProjectRationLibs::Attach(const RelatedFile& file)
{
    m_idMap[file.id] = file.id;
    return *m_libs.emplace_back(std::make_unique<TKvProjectRationLib>(*this, file));
}

// Rereads the row and changes just these four fields, so others, such as its visibility, are kept.
// Nothing happens if the row is gone.
void TKvProjectRationLibs::StoreRow(const TKvProjectRationLib& lib)
{
    std::optional<RelatedFile> row = m_project.RelaFiles().Find(lib.ID());
    if (!row)
        return;
    row->name = lib.GetLibName();
    row->fileName = lib.GetFileName();
    row->isActive = lib.IsActive();
    row->isSelected = lib.IsSelected();
    m_project.RelaFiles().Update(*row);
}

void TKvProjectRationLibs::Load()
{
    m_libs.clear();
    m_idMap.clear();
    for (RelatedFile row : m_project.RelaFiles().Files(RelatedFileType::RationLib)) {
        // With rows 3 and 7 of the same title, row 3 is attached, while row 7 is hidden and its ID
        // mapped to 3, so that rations stored under 7 still find their library.
        const TKvProjectRationLib* attached = FindLib(row.fileName, LibMatch::ByTitle);
        row.visible = !attached;
        if (attached) {
            AddIDMapping(row.id, attached->ID());
        } else {
            // If the file is not found, the stated path is kept and the library is attached all
            // the same.
            row.fileName = ResolveFileName(row.fileName).value_or(row.fileName);
            Attach(row);
            if (row.isActive)
                m_activeLibId = row.id;
        }
        m_project.RelaFiles().Update(row);
    }
}

int TKvProjectRationLibs::AddLib(const QString& path, LibState state)
{
    // For a title already attached, the requested state is ignored and no row is added.
    if (const TKvProjectRationLib* attached = FindLib(path, LibMatch::ByTitle))
        return attached->ID();

    TKvRelaFilesDM& files = m_project.RelaFiles();
    const QString fileName = ResolveFileName(path).value_or(Expanded(path));
    const RelatedFile row{.id = files.GetNextID(),
                          .type = RelatedFileType::RationLib,
                          .name = ExtractFileTitle(fileName),
                          .fileName = fileName,
                          .isActive = state.active,
                          .isSelected = state.selected,
                          .visible = true};
    files.Add(row);
    Attach(row).m_new = true;
    if (state.active)
        emit ListChanged(m_activeLibId);
    return row.id;
}

void TKvProjectRationLibs::AddLibs(const QStringList& paths, int activeIndex)
{
    // An index outside the list, such as -1, makes none of them active; all are added as selected.
    for (int index = 0; index < paths.size(); ++index)
        AddLib(paths[index], {.active = index == activeIndex});
}

void TKvProjectRationLibs::OpenLib(int id)
{
    TKvProjectRationLib* lib = LibByID(id);
    if (!lib || !lib->IsSelected())
        return;
    lib->Open();
    // Runs after the attempt to open, whether or not it succeeded.
    m_project.RegisterRelatedFiles(RelatedFileType::RationLib);
    if (lib->IsNew() && lib->IsOpened())
        emit NewLibOpened(id);
}

void TKvProjectRationLibs::OpenAll(std::optional<int> progressShare)
{
    if (m_libs.empty()) {
        // With nothing to open, the whole share is stepped at once, so the progress bar does not
        // fall behind.
        if (progressShare)
            StepMainStatusProgress(*progressShare);
        return;
    }
    for (const TKvProjectRationLib* lib : Libs()) {
        OpenLib(lib->ID());
        if (progressShare)
            StepMainStatusProgress(*progressShare / Count(), u"正在打开定额库..."_s);
    }
    // Comes after the loop because only then is it known which libraries could be opened. If none
    // could, no library is made active.
    if (!ActiveLib()) {
        if (const TKvProjectRationLib* first = FirstOf(m_libs, std::mem_fn(&TKvProjectRationLib::IsOpened)))
            SetActiveLib(first->ID());
    }
    emit ListChanged(m_activeLibId);
}

void TKvProjectRationLibs::CloseLib(int id)
{
    if (TKvProjectRationLib* lib = LibByID(id))
        lib->Close();
}

void TKvProjectRationLibs::RemoveLib(int id)
{
    // The row and the mapping go in any case. The library itself is dropped only when the ID is
    // its own; for a second row it stays attached.
    const int target = MapID(id);
    if (target < 0)
        return;
    m_project.RelaFiles().Remove(id);
    // The ID may be given to another library next.
    m_idMap.erase(id);
    if (target != id)
        return;
    // Destroys the object, which closes the library; pointers to it become invalid. m_activeLibId
    // is left alone, so ActiveLib gives null after the active library is removed, until another is
    // chosen.
    std::erase_if(m_libs, [id](const auto& lib) { return lib->ID() == id; });
    emit ListChanged(m_activeLibId);
}

void TKvProjectRationLibs::SetActiveLib(int id)
{
    TKvProjectRationLib* chosen = LibByID(id);
    if (!chosen) {
        ShowWarningMessage(u"无法连接指定的定额库！"_s);
        return;
    }
    // A library that was removed may have left its ID to this one.
    if (id == m_activeLibId && chosen->IsActive())
        return;
    // Opened before ActiveLibChanged is sent, so that receivers can already read from it. Open
    // refuses a library that is not selected.
    if (!chosen->IsOpened() && chosen->CanResolveFile())
        chosen->Open();
    m_activeLibId = id;
    for (const auto& lib : m_libs) {
        const bool active = lib.get() == chosen;
        // Only rows whose flag really changes are written: a switch from one library to another
        // among five stores two rows.
        if (std::exchange(lib->m_active, active) != active)
            StoreRow(*lib);
    }
    emit ActiveLibChanged(id);
}

void TKvProjectRationLibs::SetLibSelected(int id, bool selected)
{
    TKvProjectRationLib* lib = LibByID(id);
    if (!lib || lib->IsSelected() == selected)
        return;
    // Deselecting closes the library at once, while selecting only sets the flag and leaves
    // opening to a later call.
    if (!selected)
        lib->Close();
    lib->m_selected = selected;
    StoreRow(*lib);
}

void TKvProjectRationLibs::ReplaceLibFile(int id, const QString& path, LibState state)
{
    TKvProjectRationLib* lib = LibByID(id);
    if (!lib)
        return;
    // Must come first: Open returns early while a library is held, so the old file would stay in
    // use. The ID is kept, and rations that refer to it now read from the new file.
    lib->Close();
    lib->SetFileName(ResolveFileName(path).value_or(Expanded(path)));
    lib->m_selected = state.selected;
    lib->m_active = state.active;
    StoreRow(*lib);
    emit ListChanged(m_activeLibId);
}

} // namespace kovalt
