/*
 * Keeps an editable copy of a project's library list and writes it back in one go. The constructor
 * copies the attached libraries into rows that carry their IDs, and the editing methods change
 * nothing but these rows. Apply then matches rows and libraries by ID: it detaches, replaces or
 * updates what is attached, attaches the rows without an ID, opens the libraries and sees to the
 * active one. An index is a position in Rows(), so it shifts when an earlier row is removed.
 */
#include "model/rations/choosing/library_selection.h"

#include "data/archive/compatibility.h"
#include "data/archive/file_header.h"
#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

namespace kovalt {
namespace {

constexpr QStringView kBackupMark = u"【S】";
constexpr QStringView kLibraryKind = u"定额库文件";
constexpr QStringView kVatReformMark = u"营改增";
constexpr int kDone = 100;

bool CheckExists(const QString& path)
{
    if (QFileInfo(path).isFile())
        return true;
    ShowWarningMessage(u"定额库[%1]不存在。"_s.arg(path));
    return false;
}

bool CheckIsNoBackup(const QString& path)
{
    if (!ExtractFileName(path).contains(kBackupMark))
        return true;
    ShowHintMessage(u"\"%1\"不是定额库文件。"_s.arg(path));
    return false;
}

} // namespace

QString LibrarySelection::Row::Name() const
{
    return ExtractFileTitle(fileName);
}

LibrarySelection::LibrarySelection(TKvProjectRationLibs& libs)
    : m_libs(libs)
{
    for (const TKvProjectRationLib* lib : libs.Libs())
        m_rows.push_back({lib->ID(), lib->GetFileName(), lib->IsSelected(), lib->IsUsed()});
}

// A project knows its libraries by their names, so it cannot have two of one name.
const LibrarySelection::Row* LibrarySelection::FindByName(const QString& path) const
{
    const QString name = ExtractFileTitle(path);
    const auto found = std::ranges::find_if(m_rows, [&](const Row& row) { return SameText(row.Name(), name); });
    return found == m_rows.end() ? nullptr : &*found;
}

void LibrarySelection::Add(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!CheckIsNoBackup(path) || !CheckExists(path))
            continue;
        // A failed version check ends the whole batch, while a backup, a missing file or a name
        // already listed skips just that path. Rows accepted earlier in the batch stay.
        if (!CheckProgramVersions(ReadDataFileHeader(path), path, kLibraryKind))
            return;
        if (FindByName(path))
            continue;
        // Tested after the duplicate check, so with 20 rows a file that is already listed passes
        // silently and the first new one brings the message.
        if (std::ssize(m_rows) >= kMostLibraries) {
            ShowHintMessage(u"最多只能添加20个定额库。"_s);
            return;
        }
        m_rows.push_back({.fileName = path});
    }
}

void LibrarySelection::Remove(int index)
{
    // The flag is the one read when the list was built. at() throws on a bad index, so erase is
    // not reached with one.
    if (m_rows.at(index).used)
        ShowHintMessage(u"当前定额库已被使用，不能被删除。"_s);
    else
        m_rows.erase(m_rows.begin() + index);
}

void LibrarySelection::Replace(int index, const QString& path)
{
    Row& row = m_rows.at(index);
    if (!CheckIsNoBackup(path) || !CheckExists(path) ||
        !CheckProgramVersions(ReadDataFileHeader(path), path, kLibraryKind))
        return;
    // Blocks only the step from a name without the mark to a file with it; a row that already
    // carries the mark may take another such file.
    if (ExtractFileName(path).contains(kVatReformMark) && !row.Name().contains(kVatReformMark)) {
        ShowWarningMessage(u"营改增定额库不可手工互换，请点击菜单“计算”下的“调整营改增”按钮进行替换。"_s);
    } else if (const Row* other = FindByName(path); other && other != &row) {
        ShowHintMessage(u"定额库[%1]已在列表中。"_s.arg(other->Name()));
    } else {
        // The ID is left alone, and this is how Apply tells a replaced file from a new library.
        row.fileName = path;
        row.selected = true;
    }
}

void LibrarySelection::Apply()
{
    const TKvWaitCursor wait;
    // Detaching comes before attaching: a library removed and then added again is a row without an
    // ID, and its name has to be free by the time AddLib runs.
    for (const TKvProjectRationLib* lib : m_libs.Libs()) {
        // The ID is wrapped in an optional so that rows without one never match.
        const auto row = std::ranges::find(m_rows, std::optional(lib->ID()), &Row::id);
        if (row == m_rows.end())
            m_libs.RemoveLib(lib->ID());
        else if (row->fileName != lib->GetFileName())
            m_libs.ReplaceLibFile(lib->ID(), row->fileName, {.active = lib->IsActive(), .selected = row->selected});
        else
            m_libs.SetLibSelected(lib->ID(), row->selected);
    }
    for (Row& row : m_rows) {
        // Storing the new ID makes a second Apply treat the row as attached instead of adding it
        // again.
        if (!row.id)
            row.id = m_libs.AddLib(row.fileName, {.selected = row.selected});
    }
    SetMainStatusProgress(1);
    m_libs.OpenAll(kDone - 1);
    // Has to follow OpenAll, because the choice depends on which libraries are open.
    ChooseActiveLib();
    SetMainStatusProgress(kDone, u"就绪"_s);
}

// Codes are looked up in the active library, so it must be one that the selector can show.
void LibrarySelection::ChooseActiveLib()
{
    if (const TKvProjectRationLib* active = m_libs.ActiveLib(); active && active->IsOpened())
        return;
    const std::vector<TKvProjectRationLib*> libs = m_libs.Libs();
    // The first open library in list order takes over. If none is open, the active library stays
    // as it was.
    if (const auto open = std::ranges::find_if(libs, &TKvProjectRationLib::IsOpened); open != libs.end())
        m_libs.SetActiveLib((*open)->ID());
}

} // namespace kovalt
