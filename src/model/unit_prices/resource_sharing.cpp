/*
 * Carries resource prices between a project and its linked price file, matching records by key.
 * Load takes the file's values and then adds what the file lacks, Write puts the project's values
 * into the file, and Forward and Apply do the same for single changes in either direction. While
 * values come in, m_receiving keeps Forward from sending them back, and m_synchronising marks
 * changes that stem from undo or redo. ForwardUndoRedo turns history steps into such changes, and
 * the TProjectGLJ methods at the end hand their work to this class.
 */
#include "model/unit_prices/resource_sharing.h"

#include "libraries/unit_prices/unit_price_lib.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/resources/price_propagation.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "model/unit_prices/unit_price_writer.h"
#include "platform/number_format.h"

#include <QScopedValueRollback>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;
using Direction = TlmOperationManager::Direction;

bool HasMarketPrice(const LibraryResourceRecord& resource)
{
    const auto type = static_cast<ResourceType>(resource.Type());
    return type == ResourceType::Labour || type == ResourceType::Material || type == ResourceType::Machine;
}

/// Mixes are priced through their components, and equipment belongs to its project.
bool IsShared(const LibraryResourceRecord& resource)
{
    // A ration base price is shared without being a market price: Load takes it from the file, but
    // does not add it to a file that lacks it.
    return HasMarketPrice(resource) || static_cast<ResourceType>(resource.Type()) == ResourceType::RationBasePrice;
}

void CopyFromFile(Resource& resource, const UnitPriceGLJRecord& listed)
{
    CopyIdentity(resource, listed);
    CopySharedColumns(resource, listed);
    resource.SetTypeAndSort(listed.Type());
    // The file's price is the project's budget price; CopyIntoFile goes the other way. It is set
    // by itself because the two records name it differently.
    resource.SetBudgetPrice(listed.Price());
}

SharedChangeKind KindOf(const HistoryStep& step, Direction direction)
{
    if (step.kind == HistoryKind::Changed)
        return SharedChangeKind::Changed;
    // Redoing an addition and undoing a deletion both make the row appear, and the other two cases
    // remove it. For an undone deletion both comparisons are false, so they are equal and the
    // result is Inserted.
    const bool appears = (step.kind == HistoryKind::Added) == (direction == Direction::Redo);
    return appears ? SharedChangeKind::Inserted : SharedChangeKind::Deleted;
}

/// Such a change fills in a row that the same command has added.
bool CompletesAddition(const HistoryStep& step)
{
    return step.kind == HistoryKind::Changed && step.contextRecord;
}

} // namespace

// Needed when a record is created or written to the file. TakePrices and ApplyResource leave these
// fields alone, having found their record by its key.
void CopyIdentity(LibraryResourceRecord& target, const LibraryResourceRecord& source)
{
    target.SetKeyParts(source.KeyParts());
    target.SetType(source.Type());
    target.SetDetailType(source.DetailType());
    target.SetNew(source.New());
}

void CopyIntoFile(UnitPriceGLJRecord& listed, const Resource& resource)
{
    CopyIdentity(listed, resource);
    CopySharedColumns(listed, resource);
    listed.SetPrice(resource.BudgetPrice());
}

ResourceSharing::ResourceSharing(TProjectGLJ& resources, PricePropagation& prices)
    : m_resources(resources)
    , m_prices(prices)
{
}

void ResourceSharing::Load(TKvUnitPriceLib& file)
{
    // Restored on leaving, even by an exception; otherwise the project would stop forwarding its
    // edits.
    const QScopedValueRollback receiving(m_receiving, true);
    for (const UnitPriceGLJRecord& listed : file.lmsGLJList().Records()) {
        if (!IsShared(listed))
            continue;
        if (Resource* resource = m_resources.FindByKey(listed.Key()))
            TakePrices(*resource, listed);
        else
            FillNewRecord(m_resources.NewRecord(), [&](Resource& added) { CopyFromFile(added, listed); });
    }
    // Runs after the file's values are in, so the file wins wherever both have the resource, and
    // only those it lacks are added.
    for (const Resource& resource : m_resources.Records()) {
        if (HasMarketPrice(resource) && !file.FindGLJ(resource.Key()))
            file.AppendGLJ([&](UnitPriceGLJRecord& listed) { CopyIntoFile(listed, resource); });
    }
}

void ResourceSharing::TakePrices(Resource& resource, const UnitPriceGLJRecord& listed)
{
    // Each value is compared first, because a change has to be carried on to whatever uses the
    // resource, and equal values need none of that.
    if (resource.BudgetPrice() != listed.Price()) {
        resource.SetBudgetPrice(listed.Price());
        // Dependants are left out here, resource by resource; OpenFile recalculates all prices
        // once when loading is done.
        m_resources.ApplyPriceChange(&resource, {.updateDependants = false});
    }
    if (resource.BasePrice() != listed.BasePrice()) {
        resource.SetBasePrice(listed.BasePrice());
        m_resources.ApplyBasePriceChange(&resource);
    }
    if (resource.CalculateType() != listed.CalculateType()) {
        resource.SetCalculateType(listed.CalculateType());
        m_resources.PropagateCalculateType(&resource);
    }
    CopyTaxColumns(resource, listed);
}

void ResourceSharing::Write(TKvUnitPriceLib& file, TProjectGLJ::FileResources mode)
{
    // With the list emptied, no resource is found below and each is appended anew. In the other
    // mode, records without a counterpart in the project stay.
    if (mode == TProjectGLJ::FileResources::Replace)
        file.lmsGLJList().DeleteAll();
    // Types are not filtered here, so mixes and equipment reach the file as well; Load and Forward
    // pass over them.
    for (const Resource& resource : m_resources.Records()) {
        if (UnitPriceGLJRecord* listed = file.FindGLJ(resource.Key())) {
            const RecordEdit edit(*listed);
            CopyIntoFile(*listed, resource);
        } else {
            file.AppendGLJ([&](UnitPriceGLJRecord& added) { CopyIntoFile(added, resource); });
        }
    }
    m_resources.MachineData().WriteToUnitPriceFile();
    m_resources.MaterialData().SaveToUnitPriceFile();
}

void ResourceSharing::Forward(const SharedPriceChange& change)
{
    if (m_receiving)
        return;
    // For the resource table the record is read to learn its type, so it must not be null there.
    // Changes of other tables go out unchecked.
    if (change.table != SharedPriceTable::ProjectGLJ || IsShared(static_cast<const Resource&>(*change.record)))
        m_resources.Project().UnitPriceLib().ReportChange(change);
}

void ResourceSharing::Apply(const SharedPriceChange& change)
{
    const TKvUnitPriceLib* file = m_resources.UnitPriceFile();
    // Set only if the file is replaying an undo or redo, so an ordinary edit from another project
    // does not count as one.
    const QScopedValueRollback synchronising(m_synchronising, file && file->Replaying());
    const QScopedValueRollback receiving(m_receiving, true);
    // Keeps changes made elsewhere out of this project's undo history.
    const HistoryPause pause(m_resources.Project().OpManager());
    switch (change.table) {
    case SharedPriceTable::ProjectGLJ:
        ApplyResource(change);
        break;
    case SharedPriceTable::Property:
        // For this property the key carries the new rate as text.
        if (change.propertyName == kMachineBBFeeRateProperty)
            m_resources.Project().Property().SetMachineBBFeeRate(StrToFloat(change.key));
        else
            m_resources.MachineData().ApplySharedChange(change);
        break;
    case SharedPriceTable::MachinePrice:
    case SharedPriceTable::MachineLabours:
        m_resources.MachineData().ApplySharedChange(change);
        break;
    // Nothing to do with prices: TKvProjectUnitPriceLib attaches the library itself and does not
    // pass such a change on to here.
    case SharedPriceTable::MaterialRationLibs:
        break;
    default:
        m_resources.MaterialData().ApplySharedChange(change);
    }
}

void ResourceSharing::ApplyResource(const SharedPriceChange& change)
{
    using Queue = PricePropagation::Queue;
    const auto& listed = static_cast<const UnitPriceGLJRecord&>(*change.record);
    Resource* resource = m_resources.FindByKey(listed.Key());
    if (!resource) {
        // A resource that the project does not use is ignored unless the sender insists on it.
        if (change.forceInsert)
            FillNewRecord(m_resources.NewRecord(), [&](Resource& added) { CopyFromFile(added, listed); });
        return;
    }

    // The comparisons must come before the edit below, which makes both sides equal. They only
    // queue the ID, so the later propagation works with the new values.
    const bool priceChanged = resource->BudgetPrice() != listed.Price();
    if (priceChanged)
        m_prices.Enqueue(Queue::BudgetPrice, resource->ID());
    if (resource->BasePrice() != listed.BasePrice())
        m_prices.Enqueue(Queue::BasePrice, resource->ID());
    if (resource->CalculateType() != listed.CalculateType())
        m_prices.Enqueue(Queue::CalculateType, resource->ID());
    {
        // The block ends the edit before the labour price is handed on to the machines.
        const RecordEdit edit(*resource);
        CopySharedColumns(*resource, listed);
        resource->SetBudgetPrice(listed.Price());
    }
    if (priceChanged && resource->Code() == kMachineLabourCode)
        m_resources.MachineData().SetLabourPrices(listed.Price());
}

std::optional<SharedPriceTable> ResourceSharing::SharedTableOf(const TlmDataSet& dataSet) const
{
    // Data sets are told apart by address, so only this project's own tables match; what is none
    // of these is left to the material data.
    if (&dataSet == &m_resources.lmsProjectGLJ())
        return SharedPriceTable::ProjectGLJ;
    if (&dataSet == &m_resources.MachineData().lmsMachinePrice())
        return SharedPriceTable::MachinePrice;
    if (&dataSet == &m_resources.MachineData().lmsMachineLabours())
        return SharedPriceTable::MachineLabours;
    return m_resources.MaterialData().SharedTableOf(&dataSet);
}

bool ResourceSharing::AllowsUndoRedo(const HistoryStep& step) const
{
    if (&step.dataSet != &m_resources.lmsProjectGLJ() && &step.dataSet != &m_resources.MachineData().lmsMachinePrice())
        return true;
    // In the resource and machine price tables, neither adding a row nor filling in the new row
    // can be undone or redone. Other changes and deletions can.
    return step.kind != HistoryKind::Added && !CompletesAddition(step);
}

void ResourceSharing::ForwardUndoRedo(const HistoryStep& step, Direction direction)
{
    TMachineData& machines = m_resources.MachineData();
    if (&step.dataSet == &machines.lmsMachineDetail() && step.record) {
        // A composition is shared along with its machine.
        const int id = static_cast<const TKvMachineDetailRecord&>(*step.record).OwnerID();
        // The machine is sent as it stands, whichever way the step went. If it no longer exists,
        // nothing is sent.
        if (auto* machine = machines.FindMachine(id))
            Forward({.table = SharedPriceTable::MachinePrice, .key = m_resources.GetKeyText(id), .record = machine});
        return;
    }
    // Leaves out tables that are not shared and steps without a record. Undoing a change that
    // filled in a new row is left out too, as the row goes along with the command that added it.
    const auto table = SharedTableOf(step.dataSet);
    if (!table || !step.record || step.kind == HistoryKind::EmptyGroup ||
        (direction == Direction::Undo && CompletesAddition(step)))
        return;
    const QScopedValueRollback synchronising(m_synchronising, true);
    SharedPriceChange change{.table = *table, .kind = KindOf(step, direction), .record = step.record};
    switch (*table) {
    case SharedPriceTable::MachinePrice:
        // Only machine prices are given a key here; the other two tables go out with the record
        // alone.
        change.key = m_resources.GetKeyText(static_cast<const TKvMachinePriceRecord&>(*step.record).ID());
        [[fallthrough]];
    case SharedPriceTable::ProjectGLJ:
    case SharedPriceTable::MachineLabours:
        Forward(change);
        break;
    default:
        // The material data makes the change for its own tables from the record and the kind.
        m_resources.MaterialData().NotifySharedChange(*table, *step.record, change.kind);
    }
}

void TProjectGLJ::LoadFromUnitPriceFile()
{
    if (TKvUnitPriceLib* file = UnitPriceFile())
        m_sharing->Load(*file);
}

bool TProjectGLJ::WriteToUnitPriceFile(FileResources resources)
{
    TKvUnitPriceLib* file = UnitPriceFile();
    if (file)
        m_sharing->Write(*file, resources);
    // False means that no file is linked and nothing was written.
    return file != nullptr;
}

void TProjectGLJ::ForwardChange(const SharedPriceChange& change)
{
    // While m_gathering is set, changes are dropped here, not kept for later.
    if (!m_gathering)
        m_sharing->Forward(change);
}

void TProjectGLJ::ApplyUnitPriceChange(const SharedPriceChange& change)
{
    m_sharing->Apply(change);
}

bool TProjectGLJ::IsSynchronising() const
{
    return m_sharing->IsSynchronising();
}

bool TProjectGLJ::AllowsUndoRedo(const HistoryStep& step) const
{
    return m_sharing->AllowsUndoRedo(step);
}

void TProjectGLJ::ForwardUndoRedo(const HistoryStep& step, Direction direction)
{
    m_sharing->ForwardUndoRedo(step, direction);
}

} // namespace kovalt
