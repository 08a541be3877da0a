/*
 * Deletes a resource that the user has added to the resource library, after a confirmation, and
 * with it the project's stored data for that material. The result is true once the library
 * deletion is done, even if the project held nothing to remove.
 */
#include "model/resources/new_resource_removal.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/resources/user_glj_lib.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

namespace kovalt {

bool DeleteNewResource(TKvProject& project, LibraryResourceRecord& resource)
{
    if (!resource.New()) {
        ShowHintMessage(u"只能删除新增工料机。"_s);
        return false;
    }
    if (!ConfirmOkCancel(u"此操作会删除相关定额库中的工料机，要进行删除吗？"_s, u"询问"_s))
        return false;

    // Key and type are read before the deletion, because the record is not to be used after it.
    const ResourceKey key = resource.KeyParts();
    const bool isMaterial = resource.Type() == static_cast<int>(ResourceType::Material);
    resource.Delete();
    GetGLJLib().Save();
    if (!isMaterial)
        return true;

    // The deletion from the library cannot be undone, so neither is this.
    const HistoryPause pause(project.OpManager());
    const int fileId = project.Property().GetMtDataFileID();
    // The file ID limits the search to the project's present material data file.
    if (auto* rates = project.ProjectGLJ().MaterialData().lmsMtDatas().Locate(
            u"FileID;Code;Name;Specs;Unit", {fileId, key.code, key.name, key.specs, key.unit}))
        rates->Delete();
    return true;
}

} // namespace kovalt
