/*
 * Translates between the library numbers of a clipboard document and the project's attached ration
 * libraries, attaching what is needed on the way. Reading a document's list fills a map from its
 * numbers to project IDs, which later lookups use, so the list has to be read before the rations.
 * A guard notes the libraries attached at its start and removes later ones on destruction unless
 * told to keep them.
 */
#include "interchange/clipboard/library_numbers.h"

#include "foundation/messages/message_boxes.h"
#include "interchange/clipboard/clip_document.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

LibraryAttachments::LibraryAttachments(TKvProject& project)
    : m_libs(project.RationLibs())
{
    for (const TKvProjectRationLib* lib : m_libs.Libs())
        m_before.push_back(lib->ID());
}

LibraryAttachments::~LibraryAttachments()
{
    if (m_kept)
        return;
    for (const TKvProjectRationLib* lib : m_libs.Libs()) {
        if (std::ranges::find(m_before, lib->ID()) == m_before.end())
            m_libs.RemoveLib(lib->ID());
    }
}

int LibraryNumbers::NumberOf(int libId) const
{
    const TKvProjectRationLib* lib = m_project.RationLibs().LibByRawID(libId);
    // A library with ID 12 that is open as number 3 of the pool gives 3; closed or not attached,
    // it gives -12, which MapLibraryID turns back into 12 if no pair stands for it.
    return lib && lib->IsOpened() ? lib->PoolID() : -libId;
}

std::optional<int> LibraryNumbers::AttachOpen(const QString& fileName, bool selected)
{
    TKvProjectRationLibs& libs = m_project.RationLibs();
    // A document names a file of another computer: only what the library folders hold is opened.
    const std::optional<QString> path = libs.ResolveFileName(fileName);
    if (!path)
        return std::nullopt;
    // One already attached is used as it is and not removed here; if closed, it is opened only
    // when selected, so a closed, unselected one counts as a failure.
    if (TKvProjectRationLib* attached = libs.FindLib(*path, LibMatch::ByTitle)) {
        if (!attached->IsOpened() && attached->IsSelected())
            libs.OpenLib(attached->ID());
        return attached->IsOpened() ? std::optional(attached->ID()) : std::nullopt;
    }
    const int id = libs.AddLib(*path, {.selected = selected});
    libs.OpenLib(id);
    if (const TKvProjectRationLib* lib = libs.LibByID(id); lib && lib->IsOpened())
        return id;
    libs.RemoveLib(id);
    return std::nullopt;
}

std::optional<QString> LibraryNumbers::ReadLibraryList(const ClipDocument& document)
{
    // Its destructor runs on the early return below and takes away the libraries that earlier
    // entries attached; clearing the map drops their pairs as well.
    LibraryAttachments attachments(m_project);
    for (const ClipRecord& library : document.libraries) {
        const QString fileName = library.Text(u"文件名");
        const std::optional<int> id = AttachOpen(fileName, true);
        if (!id) {
            m_map.clear();
            return fileName;
        }
        m_map.insert(library.Text(u"ID").toInt(), *id);
    }
    attachments.Keep();
    return std::nullopt;
}

bool LibraryNumbers::ReadLibraryListOrExplain(const ClipDocument& document)
{
    const std::optional<QString> missing = ReadLibraryList(document);
    if (missing)
        ShowHintMessage(u"无法找到定额库文件“"_s + *missing + u"”。"_s);
    return !missing;
}

int LibraryNumbers::RationLibrary(const ClipRecord& ration)
{
    TKvProjectRationLibs& libs = m_project.RationLibs();
    int libId = MapLibraryID(ration.Text(u"定额库ID").toInt());
    const TKvProjectRationLib* lib = libs.LibByID(libId);
    const bool opened = lib && lib->IsOpened();
    if (opened)
        return libId;
    if (ration.Has(u"定额库名称") && ration.Has(u"定额库选用")) {
        const bool selected = ration.Text(u"定额库选用").compare(u"True", Qt::CaseInsensitive) == 0;
        if (const std::optional<int> attached = AttachOpen(ration.Text(u"定额库名称"), selected))
            libId = *attached;
    }
    if (const TKvProjectRationLib* byPool = libs.LibByPoolID(libId))
        libId = byPool->ID();
    return libId;
}

} // namespace kovalt
