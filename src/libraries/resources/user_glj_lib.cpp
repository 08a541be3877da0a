/*
 * Keeps the user's own resources with their material data, machine prices and mix components. Open
 * reads the file into a database, upgrades it and opens the tables on it; edits stay in the tables
 * until Save passes them to the database and writes that out as a whole file. The tables are tied
 * together by the resource's ID, which material and machine rows bear as their own ID and
 * components as ConcreteID. Rules installed in the constructor keep dates, shift prices and
 * dependent rows in step with each edit.
 */
#include "libraries/resources/user_glj_lib.h"

#include "data/schema/schemas.h"
#include "data/schema/upgrades.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/rations/standard_libs.h"
#include "libraries/resources/custom_machine.h"
#include "libraries/resources/user_lib_views.h"
#include "platform/files.h"
#include "platform/log.h"

#include <QFileInfo>

namespace kovalt {
namespace {

constexpr int kWeightFactorDigits = 6;

// The template brings the materials that a mix may be made of; all else works without it.
void CreateEmptyLibrary(const QString& fileName)
{
    SqlDatabase database;
    if (const QString shipped = GetAppPath() + u"Data/UserGLJTemplate.dat"_s; QFileInfo::exists(shipped))
        database.CopyFrom(*ReadDatabaseFile(shipped));
    else
        CreateTables(database, UserGLJLibSchema());
    ReplaceFile(fileName, database.Serialize());
}

} // namespace

TGLJLib::TGLJLib()
    : m_resources(u"GLJList"_s)
    , m_materials(u"MaterialDatas"_s)
    , m_machines(u"MachinePrice"_s)
    , m_components(u"Con_GLJ"_s)
    , m_componentChoices(u"ConGLJList"_s)
    , m_resourcesById(m_resources.AddIndex(u"idxID", u"ID"))
    , m_componentsByMix(m_components.AddIndex(u"idxSort", u"ConcreteID;GLJCode;GLJName;GLJSpecs;GLJUnit"))
{
    m_resources.AddIndex(u"idxSort", kResourceKeyFields);
    m_resources.AddIndex(u"idxDate", u"CreateDateTime");
    m_materials.AddIndex(u"idxID", u"ID");
    m_machines.AddIndex(u"idxID", u"ID");
    InstallRules();
    // Built last, because it is handed the library itself, whose tables and indexes have to be in
    // place.
    m_views = std::make_unique<UserLibViews>(*this);
}

TGLJLib::~TGLJLib() = default;

bool TGLJLib::Open(const QString& fileName)
{
    std::unique_ptr<SqlDatabase> database = ReadDatabaseFile(fileName);
    // This check comes before any member is replaced, so a refused file leaves the library that
    // was open as it was.
    if (!database->TableExists(u"Properties")) {
        ShowWarningMessage(u"无法打开V10以前版本的工料机库文件。"_s);
        return false;
    }
    m_database = std::move(database);
    m_fileName = NormalizePath(fileName);
    // The upgrade comes before LoadTables, so that the tables open on the upgraded schema.
    UpgradeUserGLJLib(*m_database);
    LoadTables();
    // A file that is opened only to be imported must not use up the old library.
    if (SamePath(fileName, GetUserGLJLibFileName()))
        MergeOldLibrary();
    return true;
}

void TGLJLib::LoadTables()
{
    OpenLibraryTable(m_components, *m_database);
    OpenLibraryTable(m_componentChoices, *m_database);
    OpenLibraryTable(m_machines, *m_database);
    OpenLibraryTable(m_materials, *m_database);
    OpenLibraryTable(m_resources, *m_database);
    // Both flags are reset here, so whatever sets them for the newly opened file has to run after
    // this method.
    m_fileIsBehind = false;
    m_oldLibraryPending = false;
}

std::array<TlmDataSet*, 4> TGLJLib::SavedTables()
{
    // The component choices are not among these tables, so Save does not write them and Reload
    // does not refresh them.
    return {&m_resources, &m_components, &m_machines, &m_materials};
}

bool TGLJLib::HasChanges() const
{
    return m_fileIsBehind || m_resources.HasChanges() || m_components.HasChanges() || m_machines.HasChanges() ||
           m_materials.HasChanges();
}

bool TGLJLib::Save()
{
    if (!IsOpen())
        return false;
    // Pending edits are ended first, so that the check below sees the values that would be saved.
    m_resources.EndAllEdits();
    if (!CheckCodesAndNames())
        return false;

    for (TlmDataSet* table : SavedTables()) {
        table->EndAllEdits();
        // Asked before the table is saved, since afterwards its changes are in the database and
        // only this flag remembers that the file lacks them. If writing the file throws, the flag
        // stays set and the next Save writes it even without new edits.
        m_fileIsBehind |= table->HasChanges();
        table->Save();
    }
    if (m_fileIsBehind)
        ReplaceFile(m_fileName, m_database->Serialize());
    m_fileIsBehind = false;
    // The old library is marked only once the file is written; a failure before this point leaves
    // it pending. The exchange clears the flag, so that the marking is done once.
    if (std::exchange(m_oldLibraryPending, false))
        MarkOldLibraryMerged();
    return true;
}

bool TGLJLib::CheckCodesAndNames()
{
    for (UserResourceRecord& resource : m_resources.Records()) {
        if (!resource.Code().isEmpty() && !resource.Name().isEmpty())
            continue;
        ShowHintMessage(u"工料机编号和名称不能为空。"_s);
        const auto type = static_cast<ResourceType>(resource.Type());
        // The view of the record's type is moved to the faulty row before the callback runs, so
        // that a handler finds it selected. Only the first faulty record is reported.
        if (TlmDataView* view = m_views->OfType(type); view && view->Active())
            view->GotoRecord(&resource);
        if (OnInvalidRecord)
            OnInvalidRecord(type);
        return false;
    }
    return true;
}

void TGLJLib::Reload()
{
    if (!IsOpen())
        return;
    // The content is copied into the existing database object, because the tables were opened on
    // that one. The file may still have an older schema, hence the upgrade before the refresh.
    m_database->CopyFrom(*ReadDatabaseFile(m_fileName));
    UpgradeUserGLJLib(*m_database);
    for (TlmDataSet* table : SavedTables())
        table->Refresh();
    m_fileIsBehind = false;
    m_oldLibraryPending = false;
}

// Only the file is compacted: that may renumber rows, which the tables in memory find by their numbers.
void TGLJLib::Compact()
{
    if (!IsOpen())
        return;
    try {
        const std::unique_ptr<SqlDatabase> stored = ReadDatabaseFile(m_fileName);
        // A count of 0 means that SQLite has no unused pages to give back, so the file is not
        // rewritten.
        if (stored->QueryValue(u"PRAGMA freelist_count").ToInt() == 0)
            return;
        stored->Compact();
        ReplaceFile(m_fileName, stored->Serialize());
    } catch (const Error& error) {
        // Compacting is optional, so a failure is logged and not passed on to the caller.
        LogError(error.Message());
    }
}

UserResourceRecord* TGLJLib::FindGLJ(QStringView key) const
{
    return FindByResourceKey(m_resources, key);
}

UserResourceRecord* TGLJLib::FindGLJByCode(const QString& code) const
{
    return IsOpen() ? m_resources.Locate(u"Code", code) : nullptr;
}

UserMaterialRecord* TGLJLib::FindMaterialData(QStringView key) const
{
    const UserResourceRecord* material = FindGLJ(key);
    // A material row bears the ID of its resource, so the key is resolved to the resource first.
    // Null means that either of the two is missing.
    return material ? m_materials.Locate(u"ID", material->ID()) : nullptr;
}

UserMachineRecord* TGLJLib::FindMachinePrice(QStringView key) const
{
    const UserResourceRecord* machine = FindGLJ(key);
    return machine ? m_machines.Locate(u"ID", machine->ID()) : nullptr;
}

MixComponents TGLJLib::GetMixComponents(QStringView key) const
{
    return ComponentsOf(FindGLJ(key));
}

MixComponents TGLJLib::GetMixComponentsByCode(const QString& code) const
{
    return ComponentsOf(FindGLJByCode(code));
}

MixComponents TGLJLib::ComponentsOf(const UserResourceRecord* mix) const
{
    MixComponents components;
    if (mix) {
        // The result points at the table's own records and holds no copies, so it must not be kept
        // beyond a change that deletes them.
        for (const UserComponentRecord& component : m_componentsByMix.Range(mix->ID()))
            components.push_back(&component);
    }
    return components;
}

int TGLJLib::NextID() const
{
    // One more than the highest ID, or 0 for an empty table. With IDs 3 and 7 the next is 8; once
    // 7 is deleted it is 4, so IDs do get used again.
    const UserResourceRecord* last = m_resourcesById.LastRecord();
    return last ? last->ID() + 1 : 0;
}

bool TGLJLib::CodeInUse(const QString& code) const
{
    if (code.isEmpty())
        return false;
    if (FindGLJByCode(code))
        return true;
    for (const QString& title : StandardLibTitles()) {
        // The first standard library that is found gives the answer; titles after it are not
        // tried.
        if (const TKvRationLib* library = GetRationLibs().FindByTitle(title))
            return library->FindGLJByCode(code) != nullptr;
    }
    return false;
}

void TGLJLib::AddMixComponents(const UserResourceRecord& mix, const std::vector<ResourceKey>& components)
{
    for (const ResourceKey& key : components) {
        const auto isSame = [&](const MixComponentRecord* other) {
            return ComparableKey(other->KeyParts()) == ComparableKey(key);
        };
        // The components are read anew for each key, so a key that occurs twice in the list is
        // added once. Comparable keys are used so that two spellings of a unit do not make two
        // components.
        if (std::ranges::any_of(ComponentsOf(&mix), isSame))
            continue;
        m_components.AddRecord([&](UserComponentRecord& component) {
            component.SetConcreteID(mix.ID());
            component.SetGLJCode(key.code);
            component.SetGLJName(key.name);
            component.SetGLJSpecs(key.specs);
            component.SetGLJUnit(key.unit);
            component.SetAMount(0);
            component.SetNew(true);
        });
    }
}

void TGLJLib::InstallRules()
{
    m_resources.AfterAddRecord = ForRecord<UserResourceRecord>(
        [](UserResourceRecord& resource) { resource.SetCreateDateTime(DateTime::Now()); });
    m_resources.AfterRecordChanged = ForRecord<UserResourceRecord>([this](UserResourceRecord& resource) {
        // While m_copying is set, the modification date is left alone; the machine rule below
        // likewise leaves the prices as they are.
        if (!m_copying)
            resource.SetModifyDateTime(DateTime::Now());
    });
    m_resources.AfterDeleteRecord =
        ForRecord<UserResourceRecord>([this](UserResourceRecord& resource) { DeleteCompanions(resource); });
    m_materials.AfterValueChanged = [](TlmValue value) {
        // A null rate stays null; 0.12345678 becomes 0.123457.
        if (value.GetFieldIndex() == UserMaterialRecord::Col::MZRate && !value.GetIsNull())
            value.SetAsFloat(RoundToDigits(value.GetAsFloat(), kWeightFactorDigits));
    };
    m_machines.AfterRecordChanged = ForRecord<UserMachineRecord>([this](UserMachineRecord& machine) {
        if (!m_copying)
            CalculateShiftPrice(machine);
    });
}

void TGLJLib::CalculateShiftPrice(UserMachineRecord& machine)
{
    // Costs are summed with eight decimals, so that each subtotal is rounded once.
    const auto scaledCost = [](Currency quantity, const QString& key) {
        // Raw() is the price times kScale, so the product is the cost times kScale: quantity 2 at
        // price 3.5 gives 7 * kScale, and the later division by kScale brings back 7.
        return quantity * GetCustomMachine().GetFuelPrice(key).Raw();
    };
    Currency fuels;
    for (std::size_t fuel = 0; fuel < UserMachineRecord::kFuels.size(); ++fuel)
        fuels += scaledCost(machine.Get(UserMachineRecord::kFuels[fuel]), FuelPowerGLJKeys[fuel + 1]);
    const Currency operators = scaledCost(machine.RG(), FuelPowerGLJKeys.front());

    machine.SetBBFee(machine.ZJ() + machine.DXL() + machine.JCXL() + machine.AZFZ());
    machine.SetDLRL(fuels / Currency::kScale);
    // DLRL must be set by now. It and YLCC are scaled up to match the operators' cost, so that one
    // division rounds the whole sum.
    machine.SetKBFee((operators + (machine.DLRL() + machine.YLCC()) * Currency::kScale) / Currency::kScale);

    const Currency total = machine.BBFee() + machine.KBFee();
    // A machine whose costs add up to zero keeps the base price it has, in both tables.
    if (total.IsZero())
        return;
    machine.SetBasePrice(total);
    // The resource list shows the same price, so it is carried over to the resource with the
    // machine's ID, if there is one.
    if (UserResourceRecord* resource = m_resourcesById.FindRecord(machine.ID()))
        resource->SetBasePrice(total);
}

// Whatever its type is now: that can be changed, and the next resource may get the same ID.
void TGLJLib::DeleteCompanions(const UserResourceRecord& resource)
{
    for (UserComponentRecord& component : m_componentsByMix.Range(resource.ID()))
        component.Delete();
    m_materials.DeleteRecord(m_materials.Locate(u"ID", resource.ID()));
    m_machines.DeleteRecord(m_machines.Locate(u"ID", resource.ID()));
}

TGLJLib& GetGLJLib()
{
    return Libraries::Current().Shared<TGLJLib>([](TGLJLib& library) {
        const QString fileName = GetUserGLJLibFileName();
        // The file has to exist before Open reads it, so a first start creates it here. If Open
        // refuses the file, the shared library is still returned, but not with that file loaded.
        if (!QFileInfo::exists(fileName))
            CreateEmptyLibrary(fileName);
        library.Open(fileName);
    });
}

QString GetUserGLJLibFileName()
{
    return GetAppPath() + u"UserData/用户工料机.zg10"_s;
}

bool IsGLJLibOpen()
{
    // Find is used instead of GetGLJLib, so that merely asking does not create or open the
    // library.
    const TGLJLib* library = Libraries::Current().Find<TGLJLib>();
    return library && library->IsOpen();
}

} // namespace kovalt
