/*
 * Owns the project's resource table, answers look-ups in it, and creates the helpers for prices,
 * sharing, views, materials, machines and electricity. Two table rules connect them: a budget
 * price about to change is noted by PricePropagation, and a changed record is checked for a
 * duplicate key before it is forwarded for sharing. SetActive opens the table with the electricity
 * data, and SetViewsActive adds the views, materials and machines. Closing goes through
 * SetViewsActive in both cases, since it also closes the table.
 */
#include "model/resources/project_glj.h"

#include "data/provider/table_provider.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "foundation/settings/config_info.h"
#include "libraries/resource_lookup.h"
#include "libraries/resources/glj_extend.h"
#include "libraries/resources/user_glj_lib.h"
#include "model/bills/bills_module.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/electricity_calc.h"
#include "model/resources/price_propagation.h"
#include "model/resources/resource_views.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "model/unit_prices/resource_sharing.h"

namespace kovalt {
namespace {

using Col = TKvProjectGLJRecord::Col;

// IDs are dense. Larger ones, which only a damaged file has, are looked up each time.
constexpr int kRememberedIdLimit = 1 << 20;

} // namespace

TProjectGLJ::TProjectGLJ(TKvProject& project)
    : m_project(project)
    , m_table(u"ProjectGLJ"_s)
{
    BindTable(m_table, project.GetConnection(), u"ProjectGLJ"_s);
    m_table.AddIndex(u"idxSort", u"TypeSort;Code;Name;Specs;Unit");
    m_byKey = m_table.AddIndex(u"idxCode", u"Code;Name;Specs;Unit");
    m_byId = m_table.AddIndex(u"idxID", u"ID");
    m_byType = m_table.AddIndex(u"idxType", u"Type;ID");
    project.OpManager().AddDataSet(m_table);

    // The helpers get this object while it is still being built, so the order counts:
    // ResourceSharing takes the propagation by reference and needs it first. They are destroyed in
    // the reverse order of their declaration, so the sharing also goes before the propagation.
    m_prices = std::make_unique<PricePropagation>(*this);
    m_sharing = std::make_unique<ResourceSharing>(*this, *m_prices);
    m_views = std::make_unique<ResourceViews>(*this);
    m_materials = std::make_unique<TMaterialData>(*this);
    m_machines = std::make_unique<TMachineData>(*this);
    m_electricity = std::make_unique<TElectricityCalcDM>(*this);

    // A row being inserted is not noted, only a new price of an existing one. The rule never
    // refuses a value.
    m_table.BeforeValueChange = [this](TlmValue value, const Variant&) {
        if (value.GetFieldIndex() == Col::BudgetPrice && !value.GetRecord().IsInserting())
            m_prices->NoteComingChange(RecordOf<Record>(value));
        return true;
    };
    m_table.AfterRecordChanged = ForRecord<Record>([this](Record& resource) { AfterRecordChanged(resource); });
}

// Defined here because the owned helper types are incomplete in the header, and their unique_ptr
// members cannot be destroyed there.
TProjectGLJ::~TProjectGLJ() = default;

TKvUnitPriceLib* TProjectGLJ::UnitPriceFile() const
{
    return m_project.UnitPriceLib().Lib();
}

void TProjectGLJ::SetActive(bool active)
{
    // Makes repeated calls harmless, which SetViewsActive relies on when it calls this for a table
    // that may be open already.
    if (active == IsActive())
        return;
    if (!active) {
        // Disconnected first, so that a library opened from now on does not reach a closed table.
        disconnect(&m_project.RationLibs(), nullptr, this, nullptr);
        SetViewsActive(false);
        return;
    }
    // The table opens first, because the steps below work on its rows.
    m_table.Open();
    m_electricity->SetActive(true);
    CollectGathered();
    m_views->OpenResources();
    MergeIntoUserLib();
    connect(&m_project.RationLibs(), &TKvProjectRationLibs::NewLibOpened, this, &TProjectGLJ::RationLibOpened);
}

void TProjectGLJ::SetViewsActive(bool active)
{
    // The refusal is silent, so callers have to ask ViewsActive whether the views did open.
    if (active && !m_project.BillsModule().lmsBills().Active() && !m_project.GLJData().IsActive())
        return;
    m_viewsActive = active;
    if (active) {
        SetActive(true);
        m_views->OpenRelations();
    } else {
        m_views->Close();
    }
    m_materials->SetActive(active);
    m_machines->SetActive(active);
    // The table closes last, after the views, materials and machines that are built on it.
    if (!active) {
        m_electricity->SetActive(false);
        m_table.Close();
    }
}

// The user's own resources of a project that comes from another computer become available here too.
void TProjectGLJ::MergeIntoUserLib()
{
    TKvProjBaseData& file = m_project.BaseData();
    // The merged flag counts only together with a local file, so a project that was merged on
    // another computer is merged again here.
    if (!GetConfigInfo().GetImportUserGLJOnProject() || (file.Property().GetHasMergedGLJ() && file.IsLocalFile()))
        return;
    GetGLJLib().ImportNewGLJ(m_table, SaveAfter::Yes, ResourceOrigin::NotLocal);
    file.Property().SetHasMergedGLJ(true);
    file.StampLocalID();
}

void TProjectGLJ::SaveData()
{
    const auto announce = [this](const QString& text) {
        if (!m_project.IsBackgroundOpen())
            StepProgress(1, text);
    };
    if (IsActive()) {
        announce(u"正在保存项目工料机..."_s);
        try {
            m_table.Save();
            // Failures of these two saves are reported as EKvProjectGLJ with the cause appended.
            // Errors from materials and machines further down pass through unchanged.
            m_electricity->lmsSources().Save();
        } catch (const Error& error) {
            throw EKvProjectGLJ(u"工料机列表没有正常保存！\n"_s + MessageOf(error));
        }
    }
    if (m_viewsActive) {
        announce(u"正在保存材料..."_s);
        m_materials->SaveData();
        announce(u"正在保存机械..."_s);
        m_machines->SaveMachines();
    }
}

bool TProjectGLJ::SaveUnitPriceFile()
{
    if (!m_project.IsBackgroundOpen())
        StepProgress(1, u"正在保存单价文件..."_s);
    TKvProjectUnitPriceLib& link = m_project.UnitPriceLib();
    // Without an open file there is nothing to write, and that counts as success.
    return !link.HasOpenFile() || link.SaveFile(TKvProjectUnitPriceLib::IfUnlinked::Silent);
}

void TProjectGLJ::AfterRecordChanged(Record& resource)
{
    // While amounts are gathered, rows change without a key check and without being forwarded, but
    // the signal below is still sent.
    if (!m_gathering) {
        const KeyValues key{resource.Code(), resource.Name(), resource.Specs(), resource.Unit()};
        // The count includes this record itself, so 2 is the first sign of a duplicate.
        // Corrections may pass through such a state and are let through.
        if (!m_correcting && m_byKey.CountKey(key) > 1)
            throw EKvProjectGLJ(u"工料机[%1 - %2]关键字重复"_s.arg(resource.Code(), resource.Name()));
        // Only now does a new row have the key on which its category depends.
        if (resource.IsNew() && resource.IsNull(Col::CategoryID) && !resource.Code().isEmpty())
            resource.SetCategoryID(GetGLJExtendDM().GetCategory(resource.Key()));
        // Comes after the check and the category: a duplicate has thrown by now and is not
        // forwarded, and a new row goes out with its category.
        ForwardChange({.table = SharedPriceTable::ProjectGLJ, .record = &resource});
    }
    emit ResourceChanged(&resource);
}

TKvProjectGLJRecord* TProjectGLJ::FindByID(int id) const
{
    // Negative IDs and those from 1048576 on go straight to the index, which keeps a stray ID from
    // growing the vector below to a huge size.
    if (id < 0 || id >= kRememberedIdLimit)
        return m_byId.FindRecord(id);
    // The ID is the position in the vector, so ID 500 needs 501 entries.
    if (id >= std::ssize(m_foundById))
        m_foundById.resize(id + 1);
    auto* resource = static_cast<Record*>(m_foundById[id].get());
    // An entry holds only while its record is still in the table under the same ID. A missing
    // resource is stored as null and therefore sought again each time, so one added later is
    // found.
    if (!resource || !resource->IsInDataSet() || resource->ID() != id) {
        resource = m_byId.FindRecord(id);
        m_foundById[id] = resource;
    }
    return resource;
}

TKvProjectGLJRecord* TProjectGLJ::FindByKey(QStringView key) const
{
    return static_cast<Record*>(LocateGLJByKey(m_table, key));
}

TKvProjectGLJRecord* TProjectGLJ::FindByCode(const QString& code) const
{
    if (code.isEmpty())
        return nullptr;
    Record* last = nullptr;
    // The index orders equal codes by name. Names "A-1", "B", "C" give "B". If all of them have a
    // "-", as in "A-1", "A-2", the last one is returned.
    for (Record& resource : m_byKey.Range(code)) {
        last = &resource;
        if (!resource.Name().contains(u'-'))
            break;
    }
    return last;
}

TKvProjectGLJRecord* TProjectGLJ::FindByName(const QString& name) const
{
    return name.isEmpty() ? nullptr : m_table.Locate(u"Name", name);
}

TKvProjectGLJRecord* TProjectGLJ::FindByShortName(const QString& shortName) const
{
    // An empty text is refused, as it could otherwise match a row that has no short name.
    return shortName.isEmpty() ? nullptr : m_table.Locate(u"ShortName", shortName);
}

TKvProjectGLJRecord* TProjectGLJ::MachineLabourGLJ() const
{
    // Parsed once and then kept. The constant must be a well-formed key, for the result is used
    // without a test.
    static const ResourceKey key = *ParseGLJKey(FuelPowerGLJKeys.front());
    // The key is compared as well, because the remembered row may have been given another one
    // since. A failed search leaves null and is repeated at the next call.
    const auto* known = static_cast<Record*>(m_machineLabour.get());
    if (!known || !known->IsInDataSet() || known->KeyParts() != key)
        m_machineLabour = FindByKey(FuelPowerGLJKeys.front());
    return static_cast<Record*>(m_machineLabour.get());
}

bool TProjectGLJ::ExistsCodeName(const QString& code, const QString& name) const
{
    // Only the first two fields of the index are given, so specification and unit do not matter.
    return m_byKey.FindRecord({code, name}) != nullptr;
}

QString TProjectGLJ::GetCode(int id) const
{
    const Record* resource = FindByID(id);
    return resource ? resource->Code() : QString();
}

QString TProjectGLJ::GetName(int id) const
{
    const Record* resource = FindByID(id);
    return resource ? resource->Name() : QString();
}

QString TProjectGLJ::GetKeyText(int id) const
{
    const Record* resource = FindByID(id);
    return resource ? resource->Key() : QString();
}

Currency TProjectGLJ::GetBudgetPrice(int id) const
{
    // 0 stands for a missing resource as well as for a price of 0. FindByID tells them apart.
    const Record* resource = FindByID(id);
    return resource ? resource->BudgetPrice() : Currency{};
}

Currency TProjectGLJ::GetBudgetPriceByKey(QStringView key) const
{
    const Record* resource = FindByKey(key);
    return resource ? resource->BudgetPrice() : Currency{};
}

bool TProjectGLJ::GetIsEvaluate(int id) const
{
    const Record* resource = FindByID(id);
    return resource && resource->IsEvaluate();
}

void TProjectGLJ::SetIsEvaluate(int id, bool evaluate)
{
    if (Record* resource = FindByID(id))
        resource->SetIsEvaluate(evaluate);
}

bool TProjectGLJ::IsGLJUsed(const Record* resource) const
{
    const int id = IdOf(resource);
    // A null resource has the ID -1 and counts as unused.
    return id >= 0 && (m_project.GLJData().IsGLJUsed(id) || m_project.RationData().IsGLJUsedByItems(id));
}

bool TProjectGLJ::MaterialFileValid() const
{
    return m_materials->lmsMtPrice().RecordCount() == 0 ||
           m_materials->MtDataFileExists(m_project.Property().GetMtDataFileID());
}

void TProjectGLJ::RoundPrices()
{
    const int digits = m_project.Digits().GetBudgetPriceDigit();
    for (Record& resource : Records()) {
        // Both prices change within one edit of the row. Only the stored values are rounded here,
        // and nothing is carried on to lines or items: with two digits, 12.346 becomes 12.35.
        const RecordEdit edit(resource);
        resource.SetBudgetPrice(RoundMoney(resource.BudgetPrice(), digits));
        resource.SetBasePrice(RoundMoney(resource.BasePrice(), digits));
    }
}

void TProjectGLJ::ResetPeriodQtyCoe()
{
    for (Record& resource : Records())
        resource.SetPeriodQtyCoe(1);
}

void TProjectGLJ::FillCategoryIDs()
{
    for (Record& resource : Records()) {
        // Categories that are set already are kept, so calling this again fills only what is still
        // 0.
        if (resource.CategoryID() == 0)
            resource.SetCategoryID(GetGLJExtendDM().GetCategory(resource.Key()));
    }
}

void TProjectGLJ::ClearColumns(std::span<const FloatColumn> columns)
{
    // The bulk update spans all rows, while each row has its own edit for its columns. The rows
    // come from the table and not from the view, so a filter on the page spares none.
    const BulkUpdate bulk(m_table);
    for (Record& resource : Records()) {
        const RecordEdit edit(resource);
        for (const FloatColumn column : columns)
            resource.Set(column, 0);
    }
}

} // namespace kovalt
