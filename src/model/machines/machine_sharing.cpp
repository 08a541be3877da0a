/*
 * Keeps the machine prices of the project and of the linked unit-price file in step. Single edits
 * leave through Report, the whole state through WriteToUnitPriceFile; the file's state comes in
 * through ApplyUnitPriceFile, its single changes through ApplySharedChange and
 * ApplySharedComposition. While ApplySharedChange works, m_updating is set, so that Report does
 * not send the change back. Machines and resources are found by key text, since the file has IDs
 * of its own.
 */
#include "data/dataset/record_copy.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/machines/composition_sharing.h"
#include "model/machines/machine_costs.h"
#include "model/machines/machine_data.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/resources/project_glj.h"
#include "model/unit_prices/unit_price_writer.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

#include <QScopedValueRollback>

namespace kovalt {

namespace {

// Stands in a unit-price file for a rate that has not been set; TakeFixedCostRate then fills in
// the project's rate.
constexpr double kNoFixedCostRate = -1;

} // namespace

void TMachineData::Report(SharedPriceTable table, TlmDataRecord& record, const QString& key)
{
    if (!m_updating)
        m_resources.ForwardChange({.table = table, .key = key, .record = &record});
}

void TMachineData::ReportMachine(Machine& machine)
{
    // The key goes along because the receiving side looks the machine up by key, as
    // ApplySharedMachinePrice does.
    Report(SharedPriceTable::MachinePrice, machine, m_resources.GetKeyText(machine.ID()));
}

bool TMachineData::LoadFeeTaxFile(const QString& fileName, FileSearch search)
{
    if (!OpenFeeTaxFile(fileName, search))
        return false;
    if (!m_updating) {
        // Only the bare file name is sent; the receiving side looks for it among its own
        // standards.
        m_resources.ForwardChange({.table = SharedPriceTable::Property,
                                   .propertyName = kFeeTaxFileProperty,
                                   .key = ExtractFileName(fileName)});
    }
    return true;
}

// A shared file may come from anywhere, so it names a standard only within the folder of standards.
void TMachineData::OpenSharedFeeTaxFile(const QString& name)
{
    // OpenFeeTaxFile and not LoadFeeTaxFile, so a name that came from the shared file is not
    // reported back to it.
    OpenFeeTaxFile(ExtractFileName(name), FileSearch::AlsoStandardsFolder);
}

void TMachineData::ApplyUnitPriceFile()
{
    TKvUnitPriceLib* file = m_resources.UnitPriceFile();
    if (!IsActive() || !file)
        return;
    TakeFixedCostRate();
    // Must come before the machines are taken, since TakeMachine works out their road tax from the
    // standard that is open.
    OpenSharedFeeTaxFile(file->Properties().GetFeeTaxFile());
    // Gives the loop rows to fill when the table is still empty. Kinds that only the file lists
    // are not added.
    CreateDefaultLabours();
    for (MachineLabourRecord& labour : m_labours.Records()) {
        if (const UnitPriceLabourRecord* shared = file->lmsMachineLabours().Locate(u"Code", labour.Code()))
            labour.SetPrice(shared->Price());
    }
    m_link.Rearrange([&] {
        for (const TKvProjectGLJRecord& resource : m_resources.RecordsOfType(ResourceType::Machine))
            TakeMachine(resource.ID(), resource.KeyParts());
    });
    RefreshFuelColumns();
}

// The file's rate wins if it has one. With 1.0 in the project, a file at -1 receives 1.0, while a
// file at 1.2 changes the project to 1.2.
void TMachineData::TakeFixedCostRate()
{
    TKvUnitPriceProperty& shared = m_resources.UnitPriceFile()->Properties();
    const double own = m_project.Property().GetMachineBBFeeRate();
    const double rate = shared.GetMachineBBFeeRate();
    if (rate == kNoFixedCostRate) {
        shared.SetMachineBBFeeRate(own);
    } else if (rate != own) {
        m_project.Property().SetMachineBBFeeRate(rate);
        m_project.BaseData().SkipNextMachineBBEdit();
    }
}

// A machine that the file prices takes over those values. One that only the project prices keeps
// its costs, gets its road tax anew and is reported to the file. One with a price on neither side
// gets a new row with costs of 0, unless it is small tools or has no code.
void TMachineData::TakeMachine(int id, const ResourceKey& key)
{
    const QString keyText = MakeGLJKey(key);
    const UnitPriceMachineRecord* shared = m_resources.UnitPriceFile()->FindMachinePrice(keyText);
    if (!shared && !IsPricedMachine(id))
        return;
    Machine* own = FindMachine(id);
    if (own && !shared) {
        own->SetYLCC(GetRoadTax(keyText));
        ReportMachine(*own);
        return;
    }
    TakeComposition(m_resources, keyText);
    EditOrAdd(m_machines, own, [&](Machine& machine) {
        machine.SetID(id);
        SetMachineKey(machine, key);
        CopyShiftPrice(shared, machine);
        // Has to follow CopyShiftPrice, which brings the file's YLCC; the tax of the project's own
        // standard replaces it.
        machine.SetYLCC(GetRoadTax(keyText));
    });
}

bool TMachineData::WriteToUnitPriceFile()
{
    TKvUnitPriceLib* file = m_resources.UnitPriceFile();
    if (!file)
        return false;
    if (const double rate = m_project.Property().GetMachineBBFeeRate();
        file->Properties().GetMachineBBFeeRate() != rate)
        file->Properties().SetMachineBBFeeRate(rate);

    for (const MachineLabourRecord& labour : m_labours.Records()) {
        if (UnitPriceLabourRecord* shared = file->lmsMachineLabours().Locate(u"Code", labour.Code()))
            shared->SetPrice(labour.Price());
        else
            file->lmsMachineLabours().AddRecord([&](UnitPriceLabourRecord& added) { CopyValues(labour, added); });
    }
    for (const Machine& machine : m_machines.Records()) {
        const QString key = MakeGLJKey(machine.KeyParts());
        // The file's price row needs the ID of the file's own resource, so a machine whose
        // resource the file lacks is passed over.
        const UnitPriceGLJRecord* resource = file->FindGLJ(key);
        if (!resource)
            continue;
        EditOrAdd(file->lmsMachinePrice(), file->FindMachinePrice(key), [&](UnitPriceMachineRecord& shared) {
            shared.SetID(resource->ID());
            SetMachineKey(shared, machine.KeyParts());
            CopyShiftPrice(&machine, shared);
        });
        WriteComposition(*file, m_resources, key);
    }
    // Tells that a file was open, not that anything in it has changed.
    return true;
}

void TMachineData::ApplySharedChange(const SharedPriceChange& change)
{
    if (!IsActive())
        return;
    // Puts back the former value on every way out, so a call made while m_updating was already set
    // does not clear it early.
    const QScopedValueRollback quiet(m_updating, true);
    // The casts below rely on change.table naming the true type of the record. A Property change
    // is read without its record: the name of the standard is in change.key.
    if (change.table == SharedPriceTable::MachinePrice) {
        m_link.Rearrange(
            [&] { ApplySharedMachinePrice(static_cast<const UnitPriceMachineRecord&>(*change.record), change.key); });
    } else if (change.table == SharedPriceTable::MachineLabours) {
        const auto& shared = static_cast<const UnitPriceLabourRecord&>(*change.record);
        if (MachineLabourRecord* labour = FindLabour(shared.Code()))
            labour->SetPrice(shared.Price());
    } else if (change.table == SharedPriceTable::Property && SameText(change.propertyName, kFeeTaxFileProperty)) {
        OpenSharedFeeTaxFile(change.key);
    }
}

void TMachineData::ApplySharedMachinePrice(const UnitPriceMachineRecord& source, const QString& key)
{
    const TKvProjectGLJRecord* resource = m_resources.FindByKey(key);
    if (!resource)
        return;
    // A higher count means new composition rows, which may bring fuels without a column. Rows that
    // only changed their values leave the count as it was, and the columns with it.
    const int details = m_details.RecordCount();
    TakeComposition(m_resources, key);
    if (m_details.RecordCount() != details)
        RefreshFuelColumns();
    Machine* own = FindMachine(resource->ID());
    // Comes after TakeComposition, so changed quantities arrive even when the price is the same.
    // With equal prices the cost columns are left as they are.
    if (own && own->Price() == source.Price())
        return;
    EditOrAdd(m_machines, own, [&](Machine& machine) {
        machine.SetID(resource->ID());
        SetMachineKey(machine, resource->KeyParts());
        CopyShiftPrice(&source, machine);
    });
}

void TMachineData::ApplySharedComposition(const UnitPriceMachineDetailRecord& source, QStringView key,
                                          QStringView ownerKey)
{
    const TKvProjectGLJRecord* resource = m_resources.FindByKey(key);
    const int ownerId = m_resources.IDByKey(ownerKey);
    // Both the machine and what it consumes must be in the project; IDByKey answers with a
    // negative number for an unknown key.
    if (!resource || ownerId < 0)
        return;
    EditOrAdd(m_details, m_details.Locate(u"OwnerID;ID", {ownerId, resource->ID()}), [&](Detail& detail) {
        // ID and OwnerID are those of the file and are replaced by the project's. The key parts
        // come from the project's resource too, so the name by which FindDetail searches agrees
        // with it.
        CopyValues(source, detail, {Detail::Col::ID, Detail::Col::OwnerID});
        detail.SetID(resource->ID());
        detail.SetOwnerID(ownerId);
        detail.SetKeyParts(resource->KeyParts());
    });
}

} // namespace kovalt
