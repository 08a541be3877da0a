/*
 * Carries the rows of what a machine consumes between the project and the linked unit-price file,
 * in both directions. Rows are matched by key text and receive the IDs of the side they are
 * written to, because an ID means something only within its own side. Neither direction deletes
 * anything.
 */
#include "model/machines/composition_sharing.h"

#include "data/dataset/record_copy.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/machines/machine_data.h"
#include "model/resources/project_glj.h"

namespace kovalt {

using FileDetail = UnitPriceMachineDetailRecord;

bool WriteComposition(TKvUnitPriceLib& file, const TProjectGLJ& resources, const QString& machineKey)
{
    const auto* machine = file.FindGLJ(machineKey);
    if (!machine)
        return false;
    bool changed = false;
    for (const auto& detail : resources.MachineData().CompositionOf(resources.IDByKey(machineKey))) {
        const auto* consumed = file.FindGLJ(resources.GetKeyText(detail.ID()));
        if (!consumed)
            continue;
        FileDetail* listed = file.lmsMachineDetail().Locate(u"OwnerID;ID", {machine->ID(), consumed->ID()});
        // Only the quantity is compared: a row that differs in other values alone is not rewritten
        // and does not count as a change.
        if (listed && listed->Quantity() == detail.Quantity())
            continue;
        EditOrAdd(file.lmsMachineDetail(), listed, [&](FileDetail& row) {
            // The project's ID and OwnerID stay out of the copy, since in the file they could
            // point at other resources.
            CopyValues(detail, row, {FileDetail::Col::ID, FileDetail::Col::OwnerID});
            row.SetID(consumed->ID());
            row.SetOwnerID(machine->ID());
        });
        changed = true;
    }
    return changed;
}

void TakeComposition(TProjectGLJ& resources, const QString& machineKey)
{
    TKvUnitPriceLib* file = resources.UnitPriceFile();
    const auto* machine = file ? file->FindGLJ(machineKey) : nullptr;
    if (!machine)
        return;
    const auto isOfMachine = [&](const FileDetail& row) { return row.OwnerID() == machine->ID(); };
    for (const FileDetail& row : file->lmsMachineDetail().Select(isOfMachine))
        resources.MachineData().ApplySharedComposition(row, file->GetGLJKeyByID(row.ID()), machineKey);
}

} // namespace kovalt
