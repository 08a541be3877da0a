/*
 * Holds a unit-price file as twelve tables over a working database and carries their rows from the
 * file and back. Opening has a fixed order: the archive, the upgrade, the tables, then the repair;
 * a file made from the template takes the same path with m_isNew set. Edits stay in the tables
 * until Store saves them to the working database and packs that into the file, while properties go
 * straight into the database. A resource and its machine or material price share one ID, which
 * AppendGLJ gives out.
 */
#include "libraries/unit_prices/unit_price_lib.h"

#include "data/archive/file_probes.h"
#include "data/schema/upgrades.h"
#include "foundation/settings/config_info.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/log.h"

namespace kovalt {
namespace {

const QString kFeeTaxFile = u"FeeTaxFile"_s;
const QString kMachineBBFeeRate = u"MachineBBFeeRate"_s;
constexpr double kNoRate = -1;

/// The greatest value of an indexed integer field, or -1.
int HighestValue(const TlmDataSet& table, QStringView field)
{
    // The index is used without a null check, so a field passed here needs one from AddIndexes.
    const TlmIndex& index = *table.IndexList().FindIndexForFields(field);
    for (int position = index.RecordCount() - 1; position >= 0; --position) {
        // Rows without a value are passed over, so the first value met from the end is the
        // highest.
        if (const TlmValue value = index.GetRecord(position)->ValueByName(field); !value.GetIsNull())
            return value.GetAsInteger();
    }
    return -1;
}

// The key may be just the first field of a longer index: with idxSort, a ration's ID reaches all
// its rows.
void DeleteByIndex(TlmDataSet& table, QStringView indexName, int key)
{
    for (TlmDataRecord* record : table.GetRecordsByIndex(indexName, key))
        record->Delete();
}

/// A listener may close the file for itself or for another.
template <typename Notice>
void TellEach(const std::vector<IKvSharedUnitPriceListener*>& listeners, Notice notice)
{
    // The loop runs over a copy because RemoveListener erases from the live list and would upset
    // its iterators. The count then skips whoever has left meanwhile: if the first of three
    // removes the second, only the first and third are told.
    for (IKvSharedUnitPriceListener* listener : std::vector(listeners)) {
        if (std::ranges::count(listeners, listener) > 0)
            notice(*listener);
    }
}

} // namespace

QString TKvUnitPriceProperty::GetFeeTaxFile() const
{
    return m_table.GetValue(kFeeTaxFile).ToString();
}

void TKvUnitPriceProperty::SetFeeTaxFile(const QString& fileName)
{
    m_table.SetValue(kFeeTaxFile, fileName);
}

double TKvUnitPriceProperty::GetMachineBBFeeRate() const
{
    const Variant rate = m_table.GetValue(kMachineBBFeeRate);
    // An absent or empty value becomes -1 here, so that it stays distinct from a stored rate of 0.
    return rate.ToString().isEmpty() ? kNoRate : rate.ToDouble();
}

void TKvUnitPriceProperty::SetMachineBBFeeRate(double rate)
{
    m_table.SetValue(kMachineBBFeeRate, rate);
}

TKvUnitPriceLib::TKvUnitPriceLib()
{
    AddIndexes();
    m_archiver.OnTitleChanged = [this] { TellEach(m_listeners, [](auto& listener) { listener.TitleChanged(); }); };
    m_resources.AfterRecordChanged = ForRecord<ResourceKeyRecord>([this](ResourceKeyRecord& resource) {
        CheckUnique(m_resources, resource, u"单价文件工料机[%1 - %2]关键字重复");
    });
    m_materials.AfterRecordChanged = ForRecord<ResourceKeyRecord>([this](ResourceKeyRecord& material) {
        CheckUnique(m_materials, material, u"单价文件计算材料[%1 - %2]关键字重复");
    });
}

TKvUnitPriceLib::~TKvUnitPriceLib() = default;

void TKvUnitPriceLib::AddIndexes()
{
    using Tables = std::initializer_list<TlmDataSet*>;
    for (TlmDataSet* table :
         Tables{&m_resources, &m_machines, &m_materials, &m_freights, &m_supplies, &m_rations, &m_rationLibs})
        table->AddIndex(u"idxID", u"ID");
    for (TlmDataSet* table : Tables{&m_machineDetails, &m_freights, &m_supplies, &m_rations, &m_rationLines})
        table->AddIndex(u"idxOwnerID", u"OwnerID");
    // With ID as the last field, the four key values alone still find every row that shares them,
    // which is what CheckUnique counts.
    m_resources.AddIndex(u"idxCode", u"Code;Name;Specs;Unit;ID");
    m_materials.AddIndex(u"idxCode", kResourceKeyFields);
    m_labours.AddIndex(u"idxCode", u"Code");
    m_rationLines.AddIndex(u"idxRID", u"RationID;RGLJID");
    m_rationLines.AddIndex(u"idxRGLJID", u"RGLJID");
    m_rationLines.AddIndex(u"idxGLJID", u"GLJID");
    m_minors.AddIndex(u"idxSort", u"RationID;ParamIndex");
    m_coefficients.AddIndex(u"idxSort", u"RationID;CoeID");
}

void TKvUnitPriceLib::CheckUnique(const TlmDataSet& table, const ResourceKeyRecord& record, QStringView message) const
{
    if (m_repairing || m_replaying)
        return;
    // The changed row is already in the index and counts as one, so only a count of two or more
    // means a duplicate.
    if (table.FindIndex(u"idxCode")->CountKey({record.Code(), record.Name(), record.Specs(), record.Unit()}) > 1)
        throw EKvUnitPriceLib(message.arg(record.Code(), record.Name()));
}

bool TKvUnitPriceLib::Open(const QString& fileName)
{
    try {
        // A new file is never writable here, since the file being opened is then the template and
        // not its own.
        const bool mayWrite = !m_isNew && CanReplaceFile(fileName);
        if (!OpenArchive(fileName))
            return false;
        // Taken before Load, so that rows changed by the upgrade move the count past this mark and
        // are not mistaken for saved ones.
        m_changesInFile = GetConnection().TotalChanges();
        Load();
        Repair(mayWrite);
        return true;
    } catch (const Error& error) {
        LogError(u"%1: %2"_s.arg(fileName, error.Message()));
        return false;
    }
}

// The template gets neither a backup copy nor an entry among the open files.
bool TKvUnitPriceLib::OpenArchive(const QString& fileName)
{
    return IsUnitPriceFile(fileName) && m_archiver.SetFileName(fileName) &&
           (m_isNew ? m_archiver.Open() : m_archiver.OpenFile());
}

void TKvUnitPriceLib::Load()
{
    // The upgrade comes first because the tables opened below expect the current columns.
    UpgradeUnitPriceFile(m_archiver);
    m_properties.SetConnection(&GetConnection());
    for (TlmDataSet* table : m_tables)
        OpenLibraryTable(*table, GetConnection());
}

bool TKvUnitPriceLib::CreateFromTemplate(const QString& fileName)
{
    // Set before Open, which reads it to choose how the archive is opened and whether the repair
    // may write.
    m_isNew = true;
    if (!Open(GetConfigInfo().GetUnitPriceFileTemplateFile()))
        return false;
    m_archiver.MarkFirstSave();
    m_properties.SetMachineBBFeeRate(1);
    return fileName.isEmpty() || SaveAs(fileName);
}

TKvUnitPriceLib::SaveResult TKvUnitPriceLib::Save()
{
    if (m_isNew)
        throw EKvUnitPriceLib(u"A new unit-price file must be saved under a name of its own"_s);
    // Every section that shares the file saves it with its own save: the file stays untouched unless it would change.
    m_resources.EndAllEdits();
    // Property edits leave every table unchanged, so only the database's count reveals them: if it
    // stood at 40 after the last save and SetFeeTaxFile changes one row, 41 differs from 40 and
    // the file is stored.
    if (IsOpen() && !HasChanges() && GetConnection().TotalChanges() == m_changesInFile)
        return {.saved = true};
    return Store([this] { return m_archiver.SaveChecked(); });
}

bool TKvUnitPriceLib::SaveAs(const QString& fileName)
{
    m_archiver.SetNewFileFlag(0);
    if (!Store([&] { return m_archiver.SaveAs(fileName); }).saved)
        return false;
    // A file that already had a name is done here. A new one stops being new and only now goes
    // through OpenFile, which it skipped as the template.
    return !std::exchange(m_isNew, false) || m_archiver.OpenFile();
}

TKvUnitPriceLib::SaveResult TKvUnitPriceLib::Store(const std::function<bool()>& pack)
{
    if (!IsOpen())
        return {};
    m_resources.EndAllEdits();
    // This must precede SaveDataSets, after which the resources no longer report changes. The flag
    // keeps a retry from counting twice: revision 5 becomes 6, and if packing fails, the next
    // attempt stays at 6; only after a successful save can it become 7.
    if (m_resources.HasChanges() && !std::exchange(m_revisionIsUnsaved, true))
        m_archiver.IncRevision();
    SaveDataSets();
    if (!pack())
        return {};
    // Read after the tables were saved, so that the rows this save wrote are not taken for new
    // changes next time.
    m_changesInFile = GetConnection().TotalChanges();
    m_fileIsBehind = false;
    return {.saved = true, .resourcesChanged = std::exchange(m_revisionIsUnsaved, false)};
}

void TKvUnitPriceLib::SaveDataSets()
{
    // Raised before the first table is saved: a saved table stops reporting changes, and
    // HasChanges must stay true if a later table or the packing fails.
    m_fileIsBehind = true;
    for (TlmDataSet* table : m_tables)
        table->Save();
}

bool TKvUnitPriceLib::HasChangedTables() const
{
    return std::ranges::any_of(m_tables, &TlmDataSet::HasChanges);
}

bool TKvUnitPriceLib::HasChanges() const
{
    return IsOpen() && (m_fileIsBehind || HasChangedTables());
}

void TKvUnitPriceLib::AddListener(IKvSharedUnitPriceListener* listener)
{
    if (std::ranges::count(m_listeners, listener) == 0)
        m_listeners.push_back(listener);
}

void TKvUnitPriceLib::RemoveListener(IKvSharedUnitPriceListener* listener)
{
    std::erase(m_listeners, listener);
}

void TKvUnitPriceLib::Broadcast(const SharedPriceChange& change) const
{
    TellEach(m_listeners, [&](auto& listener) { listener.DataChanged(change); });
}

UnitPriceGLJRecord* TKvUnitPriceLib::FindGLJ(QStringView key) const
{
    return FindByResourceKey(m_resources, key);
}

UnitPriceGLJRecord* TKvUnitPriceLib::FindGLJByID(int id) const
{
    return m_resources.Locate(u"ID", id);
}

int TKvUnitPriceLib::FindGLJID(QStringView key) const
{
    const UnitPriceGLJRecord* resource = FindGLJ(key);
    return resource ? resource->ID() : -1;
}

QString TKvUnitPriceLib::GetGLJKeyByID(int id) const
{
    const UnitPriceGLJRecord* resource = FindGLJByID(id);
    return resource ? resource->Key() : QString();
}

// The key leads to the resource, and the resource's ID to the price. Null can therefore also mean
// that the resource exists but has no machine price.
UnitPriceMachineRecord* TKvUnitPriceLib::FindMachinePrice(QStringView key) const
{
    const UnitPriceGLJRecord* machine = FindGLJ(key);
    return machine ? m_machines.Locate(u"ID", machine->ID()) : nullptr;
}

UnitPriceMaterialRecord* TKvUnitPriceLib::FindMaterialPrice(QStringView key) const
{
    const UnitPriceGLJRecord* material = FindGLJ(key);
    return material ? m_materials.Locate(u"ID", material->ID()) : nullptr;
}

Currency TKvUnitPriceLib::GetMachineLabourPrice(int code) const
{
    const UnitPriceLabourRecord* labour = m_labours.Locate(u"Code", code);
    return labour ? labour->Price() : Currency{};
}

// Rows left behind count too, or a new resource would take over their prices through a shared ID.
// If the resources end at 40 but a ration line still names 57, the next ID is 58; with no rows at
// all it is 0.
int TKvUnitPriceLib::NextGLJID() const
{
    const int highest = std::max({
        HighestValue(m_resources, u"ID"),
        HighestValue(m_machines, u"ID"),
        HighestValue(m_materials, u"ID"),
        HighestValue(m_machineDetails, u"OwnerID"),
        HighestValue(m_freights, u"OwnerID"),
        HighestValue(m_supplies, u"OwnerID"),
        HighestValue(m_rations, u"OwnerID"),
        HighestValue(m_rationLines, u"OwnerID"),
        HighestValue(m_rationLines, u"RGLJID"),
        HighestValue(m_rationLines, u"GLJID"),
    });
    return std::max(highest + 1, m_lowestUnusedId);
}

UnitPriceGLJRecord& TKvUnitPriceLib::AppendGLJ(const std::function<void(UnitPriceGLJRecord&)>& fill)
{
    const int id = NextGLJID();
    // Raised before the row is added, so a second call gets a fresh ID even if the indexes do not
    // show the first yet: after 58, the result is at least 59.
    m_lowestUnusedId = id + 1;
    UnitPriceGLJRecord& added = *m_resources.AddRecord([&](UnitPriceGLJRecord& resource) {
        resource.SetID(id);
        fill(resource);
    });
    // The calculation that a deleted resource of this key left behind would keep the new one from getting its own.
    UnitPriceMaterialRecord* leftOver = FindByResourceKey(m_materials, added.Key());
    // A calculation whose ID still belongs to a resource is not a leftover and is kept.
    if (leftOver && !FindGLJByID(leftOver->ID()))
        DeleteMaterialPrice(*leftOver);
    return added;
}

// Resources, machine prices, machine details and operator prices stay.
void TKvUnitPriceLib::ClearMaterialData()
{
    for (TlmDataSet* table :
         std::initializer_list<TlmDataSet*>{&m_materials, &m_freights, &m_supplies, &m_rations, &m_rationLines,
                                            &m_minors, &m_coefficients, &m_rationLibs})
        table->DeleteAll();
}

void TKvUnitPriceLib::DeleteMaterialPrice(UnitPriceMaterialRecord& material)
{
    const int id = material.ID();
    DeleteByIndex(m_rationLines, u"idxOwnerID", id);
    // Minor and coefficient rows carry no OwnerID, so they can be found only through their ration
    // and have to go before it.
    for (TlmDataRecord* ration : m_rations.GetRecordsByIndex(u"idxOwnerID", id)) {
        const int rationId = ration->Get(UnitPriceRationRecord::Col::ID);
        DeleteByIndex(m_minors, u"idxSort", rationId);
        DeleteByIndex(m_coefficients, u"idxSort", rationId);
        ration->Delete();
    }
    DeleteByIndex(m_freights, u"idxOwnerID", id);
    DeleteByIndex(m_supplies, u"idxOwnerID", id);
    material.Delete();
}

int TKvUnitPriceLibs::CreateNew(const QString& fileName)
{
    auto file = std::make_unique<TKvUnitPriceLib>();
    // The pool takes ownership only on success; otherwise the half-made file is destroyed on
    // return.
    return file->CreateFromTemplate(fileName) ? Add(std::move(file)) : kNoFileHandle;
}

TKvUnitPriceLibs& GetUnitPriceLibs()
{
    return Libraries::Current().Shared<TKvUnitPriceLibs>();
}

} // namespace kovalt
