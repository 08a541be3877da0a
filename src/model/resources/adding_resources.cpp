// How resources come into the project's list.

#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/resource_lookup.h"
#include "libraries/resources/custom_machine.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/library_resources.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

using Record = TKvProjectGLJRecord;

constexpr int kShortestFullCode = 7;
constexpr QChar kVariantMark = u'-';

// This norm book prices liquefied gas differently from the national ones.
const QString kGuangdongMaintenanceLib = u"广东省干线公路养护工程预算定额(2025)"_s;
const QString kLiquefiedGasKey = u"3005005;液化气;;m3"_s;

// The first mark ends the family: "3005005-2" gives "3005005". Without a mark indexOf gives -1,
// for which left() returns the whole code.
QStringView FamilyOf(QStringView code)
{
    return code.left(code.indexOf(kVariantMark));
}

bool InSameFamily(QStringView code, QStringView other)
{
    return SameText(FamilyOf(code), FamilyOf(other));
}

/// Everything but the budget price, `Main` and `New`.
void Describe(Record& resource, const LibraryResourceRecord& source)
{
    resource.SetKeyParts(source.KeyParts());
    resource.SetBasePrice(source.BasePrice());
    resource.SetTypeAndSort(source.Type());
    resource.SetDetailType(source.DetailType());
    resource.SetShortName(source.ShortName());
    resource.SetSortParam(source.SortParam());
    resource.SetCalculateType(source.CalculateType());
    resource.SetName2(source.Name2());
    resource.SetUnit2(source.Unit2());
}

// The budget price simply equals the base price here; the unit price file and calculated prices
// that InitBudgetPrice considers play no part.
void CopyAtBasePrice(Record& resource, const LibraryResourceRecord& source)
{
    Describe(resource, source);
    resource.SetBudgetPrice(source.BasePrice());
}

void CopyFromRationLib(Record& resource, const TrlGLJListRecord& source)
{
    CopyAtBasePrice(resource, source);
    resource.SetMain(source.Main());
    resource.SetNew(source.New());
}

// Negative IDs above kUserLibID stand for the active library. The others, kUserLibID included, are
// looked up as they are.
TKvProjectRationLib* NamedLibrary(const TKvProjectRationLibs& libs, int libId)
{
    return libId < 0 && libId > kUserLibID ? libs.ActiveLib() : libs.LibByID(libId);
}

// True when name, specs and unit are all empty. Such a key is searched by its code alone, so it
// may match any of several resources that share the code.
bool IsBareCode(const ResourceKey& key)
{
    return !key.code.isEmpty() && key == ResourceKey{.code = key.code};
}

const TrlGLJListRecord* FindInLibrary(const TKvProjectRationLib* library, const ResourceKey& key)
{
    const TKvRationLib* file = library ? library->RationLib() : nullptr;
    if (!file)
        return nullptr;
    return IsBareCode(key) ? file->FindGLJByCode(key.code) : file->FindGLJByKey(MakeGLJKey(key));
}

} // namespace

// With 8 as the last indexed ID and a row 9 still being edited, the result is 10. The 0 keeps the
// first ID at 1 or above.
int TProjectGLJ::NextID() const
{
    // The newest row may be in its edit still, and so not in the index.
    return std::max({0, IdOf(m_byId.LastRecord()), IdOf(m_table.GetRecord(RecordCount() - 1))}) + 1;
}

TKvProjectGLJRecord* TProjectGLJ::NewRecord()
{
    // The ID is taken before the row is added; afterwards the new row, still without an ID, would
    // be the table's last record.
    const int id = NextID();
    Record* resource = m_table.AddRecord(EditState::Open);
    resource->SetID(id);
    resource->SetLibID(0);
    resource->SetAmount({});
    resource->SetMain(false);
    resource->SetNew(false);
    resource->SetPeriodQtyCoe(1);
    return resource;
}

// The price rows come after the filling, since the type that `fill` sets decides whether a
// material or a machine row is needed.
TKvProjectGLJRecord* TProjectGLJ::AppendRecord(const std::function<void(Record&)>& fill)
{
    Record* resource = FillNewRecord(NewRecord(), fill);
    AddPriceRows(resource);
    return resource;
}

void TProjectGLJ::AddPriceRows(const Record* resource)
{
    if (resource && resource->Is(ResourceType::Material))
        m_materials->UndeleteMaterial(resource->ID());
    else if (resource && resource->Is(ResourceType::Machine))
        m_machines->AddMachine(resource->ID());
}

// Gives the project's resource for a key, adding it when necessary, together with the ID of the
// library concerned. A resource already in the project is returned at once unless the user library
// is asked for. Otherwise the named library is searched; with Everywhere, the first standard
// library and then the user library follow. The record is null when the key cannot be parsed or
// nothing is found.
ResolvedResource TProjectGLJ::AddGLJ(int libId, const QString& keyText, ResourceSearch search)
{
    const auto key = ParseGLJKey(keyText);
    if (!key)
        return {nullptr, libId};
    Record* existing = IsBareCode(*key) ? m_byKey.FindRecord(key->code) : FindByKey(keyText);
    if (existing && libId > kUserLibID)
        return {existing, libId};

    const TKvProjectRationLibs& libs = m_project.RationLibs();
    const TKvProjectRationLib* library = NamedLibrary(libs, libId);
    const TrlGLJListRecord* source = FindInLibrary(library, *key);
    if (search == ResourceSearch::Everywhere) {
        if (!source) {
            library = FirstStandardLibrary(libs);
            source = FindInLibrary(library, *key);
        }
        // From here on libId tells where the resource was found. Having found nothing, it names
        // the user library, which sends the next step there.
        libId = source ? library->ID() : kUserLibID;
    }
    // With GivenLibrary, the user library is tried only if the caller named it.
    if (!source)
        return {libId == kUserLibID ? AddFromUserLib(keyText, existing) : nullptr, libId};
    if (existing)
        return {existing, libId};

    Record* added = AppendRecord([&](Record& resource) {
        Describe(resource, *source);
        resource.SetLibID(library->ID());
        resource.SetNew(source->New());
        resource.SetUUID(source->UUID());
        // This comes last because the price depends on the key, type and base price set by
        // Describe.
        InitBudgetPrice(resource);
    });
    return {added, libId};
}

// The key must be one that parses, which AddGLJ has checked. If the library lacks the resource, or
// the existing one is in use, the existing row is returned unchanged. An unused row is overwritten
// with the library's data instead of getting a second one beside it.
TKvProjectGLJRecord* TProjectGLJ::AddFromUserLib(const QString& keyText, Record* existing)
{
    const ResourceKey key = *ParseGLJKey(keyText);
    const auto* source = IsBareCode(key) ? GetGLJLib().FindGLJByCode(key.code) : GetGLJLib().FindGLJ(keyText);
    if (!source || IsGLJUsed(existing))
        return existing;

    const auto fill = [&](Record& resource) {
        Describe(resource, *source);
        resource.SetLibID(kUserLibID);
        resource.SetAmount({});
        resource.SetPeriodQtyCoe(1);
        resource.SetMain(false);
        resource.SetNew(true);
        InitBudgetPrice(resource);
    };
    // The recursion below ends after one step: it passes the full key with the row found by it, so
    // the same lookup then yields the very row it was given.
    if (!existing)
        return AppendRecord(fill);
    // Of several rows with a bare code, another may be the very one that the library has.
    if (Record* same = FindByKey(source->Key()); same && same != existing)
        return AddFromUserLib(source->Key(), same);
    {
        // The edit closes with this block, so the new type is stored before AddPriceRows reads it.
        const RecordEdit edit(*existing);
        fill(*existing);
    }
    AddPriceRows(existing);
    return existing;
}

int TProjectGLJ::AddGLJGetID(int libId, const QString& key, ResourceSearch search)
{
    return IdOf(AddGLJ(libId, key, search).record);
}

// A unit price file takes precedence: its listed price is used, or else the base price, and no
// calculation is tried. Without a file, materials and machines take their calculated price, except
// for the two labour codes. A calculated zero counts as no price: base 5.20 stays 5.20 with a
// calculated 0 and becomes 6.10 with a calculated 6.10.
void TProjectGLJ::InitBudgetPrice(Record& resource) const
{
    Currency price = resource.BasePrice();
    if (const TKvUnitPriceLib* file = UnitPriceFile()) {
        if (const auto* listed = file->FindGLJ(resource.Key()))
            price = listed->Price();
    } else if (resource.Code() != kLabourCode && resource.Code() != kMachineLabourCode) {
        const Currency calculated = resource.Is(ResourceType::Material)  ? m_materials->GetBudgetPrice(resource.ID())
                                    : resource.Is(ResourceType::Machine) ? m_machines->GetPriceByID(resource.ID())
                                                                         : Currency{};
        if (!calculated.IsZero())
            price = calculated;
    }
    resource.SetBudgetPrice(price);
}

// Looks in the project first, then in the given ration library, then in the user library. Added
// rows keep the LibID 0 from NewRecord, unlike those that AddGLJ makes.
TKvProjectGLJRecord* TProjectGLJ::AddGLJByCode(int libId, const QString& code, const QString& name)
{
    if (code.isEmpty())
        return nullptr;
    if (auto* existing = LocateGLJByCodeName(m_table, code, name))
        return static_cast<Record*>(existing);
    if (const auto* source = FindByCodeName(m_project.RationLibs().LibByID(libId), code, name))
        return AppendRecord([&](Record& resource) { CopyFromRationLib(resource, *source); });

    // The user library is searched by code alone here, so it is left out when a name is given,
    // which the result might not match.
    const auto* source = name.isEmpty() ? GetGLJLib().FindGLJByCode(code) : nullptr;
    if (!source)
        return nullptr;
    return AppendRecord([&](Record& resource) {
        CopyAtBasePrice(resource, *source);
        resource.SetNew(true);
    });
}

TKvProjectGLJRecord* TProjectGLJ::AddFromLibraryByName(int libId, const QString& name)
{
    const auto* source = name.isEmpty() ? nullptr : FindByCodeName(m_project.RationLibs().LibByID(libId), {}, name);
    // A name already present in the project also gives null, so a result always means a newly
    // added row.
    if (!source || FindByName(name))
        return nullptr;
    return AppendRecord([&](Record& resource) { CopyFromRationLib(resource, *source); });
}

// Only looks and adds nothing: the result may be a row of the project, of a ration library or of
// the user library.
const LibraryResourceRecord* TProjectGLJ::FindCodeAnywhere(const QString& typedCode, int libId) const
{
    const QString code = Trim(typedCode);
    // Length is measured after trimming. A code of six characters finds nothing, even if the
    // project has it.
    if (code.size() < kShortestFullCode)
        return nullptr;
    if (const Record* own = m_byKey.FindRecord(code))
        return own;
    const TKvProjectRationLibs& libs = m_project.RationLibs();
    const TKvProjectRationLib* library = NamedLibrary(libs, libId);
    // The standard library stands in only when the named library does not exist, not when that one
    // merely lacks the code.
    if (const auto* listed = FindInLibrary(library ? library : FirstStandardLibrary(libs), {.code = code}))
        return listed;
    return GetGLJLib().FindGLJByCode(code);
}

// Gaps are not filled: 3005005, 3005005-1 and 3005005-4 lead to 3005005-5. A code without variants
// gets -1, and a suffix that is no number counts as 0.
QString TProjectGLJ::NextVariantCode(const QString& code) const
{
    const QString family = FamilyOf(code).toString();
    int highest = 0;
    for (const Record& resource : Records()) {
        // The length test skips the plain family code, which has no suffix to slice off.
        if (resource.Code().size() > family.size() && InSameFamily(resource.Code(), family))
            highest = std::max(highest, StrToIntDef(resource.Code().sliced(family.size() + 1), 0));
    }
    // The sum is made in 64 bits, so that the largest int as a suffix does not overflow.
    return family + kVariantMark + QString::number(qint64{highest} + 1);
}

TKvProjectGLJRecord* TProjectGLJ::AddVariant(int id, EditState edit)
{
    const Record* source = FindByID(id);
    if (!source)
        return nullptr;
    const QString code = NextVariantCode(source->Code());
    const auto fill = [&](Record& variant) {
        Describe(variant, *source);
        // Describe has just copied the source's code with the other key parts, so the new code
        // must be set after it.
        variant.SetCode(code);
        variant.SetBudgetPrice(source->BudgetPrice());
        variant.SetMain(source->Main());
        variant.SetNew(true);
    };
    Record* variant = NewRecord();
    // Closed completes the row here; otherwise it is returned with its edit open, for the caller
    // to finish.
    if (edit == EditState::Closed)
        return FillNewRecord(variant, fill);
    fill(*variant);
    return variant;
}

// The variant suffix is disregarded on both sides, so a key with 3005005-2 also finds 3005005 or
// 3005005-1 if name, specs and unit agree. The first match in key order wins.
TKvProjectGLJRecord* TProjectGLJ::FindVariant(QStringView keyText) const
{
    const auto key = ParseGLJKey(keyText);
    if (!key)
        return nullptr;
    for (Record& resource : RecordsByKey()) {
        if (InSameFamily(resource.Code(), key->code) && SameText(resource.Name(), key->name) &&
            SameText(resource.Specs(), key->specs) && SameUnit(resource.Unit().toLower(), key->unit.toLower()))
            return &resource;
    }
    return nullptr;
}

void TProjectGLJ::AddLineResources()
{
    QSet<QString> tried;
    for (const TKvGLJRecord& line : m_project.GLJData().lmsGLJ().Records()) {
        // A line is passed over only when its resource exists and agrees in all four key parts; an
        // ID that finds nothing leads to an attempt to add.
        const Record* own = FindByID(line.GLJID());
        if (own && own->Code() == line.Code() && own->Name() == line.Name() && own->Specs() == line.Specs() &&
            own->Unit() == line.Unit())
            continue;
        const QString key = MakeGLJKey(line.Code(), line.Name(), line.Specs(), line.Unit());
        // Each key is tried once, even if adding it failed, so many lines with the same unknown
        // resource cost one search.
        if (!tried.contains(key)) {
            tried.insert(key);
            AddGLJ(kActiveLibID, key, ResourceSearch::GivenLibrary);
        }
    }
}

void TProjectGLJ::AddMachineFuelResources()
{
    for (const QString& key : FuelPowerGLJKeys) {
        // Keys that the project already has are skipped, so a repeated call does not add them
        // twice or reset their prices.
        const FuelPriceRecord* fuel = FindByKey(key) ? nullptr : GetCustomMachine().FindFuel(key);
        if (!fuel)
            continue;
        const Record* added = FillNewRecord(NewRecord(), [&](Record& resource) {
            resource.SetKeyParts(fuel->KeyParts());
            resource.SetBasePrice(fuel->Price());
            resource.SetType(fuel->Type());
            resource.SetTypeSort(fuel->Type());
            resource.SetDetailType(fuel->DetailType());
            resource.SetCalculateType(0);
            resource.SetSortParam(0);
            resource.SetName2(fuel->Name2());
            resource.SetUnit2(fuel->Unit2());
            InitBudgetPrice(resource);
        });
        // The machines receive the labour price only when this call has added the machine labour
        // row.
        if (added && added->Code() == kMachineLabourCode)
            m_machines->SetLabourPrices(added->BudgetPrice());
    }
}

TProjectGLJ::LabourResources TProjectGLJ::EnsureLabourResources()
{
    if (const LabourResources present{FindByCode(kLabourCode), FindByCode(kMachineLabourCode)})
        return present;
    // Both entries are looked up before either is added, so a library lacking one of them raises
    // the exception with the project unchanged.
    const TKvProjectRationLib* library = FirstStandardLibrary(m_project.RationLibs());
    if (!library)
        throw EKvProjectGLJ(u"找不到部颁定额库"_s);
    const auto* labour = FindInLibrary(library, {.code = kLabourCode});
    if (!labour)
        throw EKvProjectGLJ(u"定额库没有人工"_s);
    const auto* machineLabour = FindInLibrary(library, {.code = kMachineLabourCode});
    if (!machineLabour)
        throw EKvProjectGLJ(u"定额库没有机械工"_s);
    return {AddGLJ(kActiveLibID, labour->Key(), ResourceSearch::GivenLibrary).record,
            AddGLJ(kActiveLibID, machineLabour->Key(), ResourceSearch::GivenLibrary).record};
}

void TProjectGLJ::RationLibOpened(int rawLibId)
{
    const TKvProjectRationLib* library = m_project.RationLibs().LibByRawID(rawLibId);
    if (!library || !library->GetLibName().contains(kGuangdongMaintenanceLib))
        return;
    // The fuels come first, so that a gas row added by this call is found by the lookup after it.
    AddMachineFuelResources();
    Record* gas = FindByKey(kLiquefiedGasKey);
    const auto* listed = FindInLibrary(library, *ParseGLJKey(kLiquefiedGasKey));
    if (!gas || !listed)
        return;
    // Each price is set before the call that applies its change. A budget price that the gas had
    // before is overwritten with the library's base price.
    gas->SetBasePrice(listed->BasePrice());
    ApplyBasePriceChange(gas);
    gas->SetBudgetPrice(listed->BasePrice());
    ApplyPriceChange(gas);
}

bool TProjectGLJ::SaveCurrentToUserLib()
{
    return GetGLJLib().ImportNewGLJRecord(CurrentRecord(), SaveAfter::Yes);
}

int TProjectGLJ::SaveAllToUserLib()
{
    return GetGLJLib().ImportNewGLJ(m_table, SaveAfter::Yes, ResourceOrigin::Local);
}

} // namespace kovalt
