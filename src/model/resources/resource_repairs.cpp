// Repairs for projects that older versions or other programs have written.

#include "foundation/messages/message_boxes.h"
#include "foundation/settings/usage_count.h"
#include "libraries/rations/ration_lib_records.h"
#include "libraries/resources/correct_glj.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/resources/library_resources.h"
#include "model/resources/resource_merging.h"
#include "platform/text_encoding.h"

#include <QScopedValueRollback>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;
using Line = TKvGLJRecord;

constexpr int kSemiFinishedDetailType = 15;

/// What a row's texts become when only the parts that were corrected are written.
ResourceKey Corrected(ResourceKey key, const ResourceKey& from, const ResourceKey& to)
{
    // A part the correction leaves alone keeps the row's own text. From (A1, Cement, 32.5, t) to
    // (A1, Cement, 42.5, t), a row named Cement II keeps that name and only its specs become 42.5.
    for (const auto part : {&ResourceKey::code, &ResourceKey::name, &ResourceKey::specs, &ResourceKey::unit}) {
        if (from.*part != to.*part)
            key.*part = to.*part;
    }
    return key;
}

// Rows are reached through the resource's id, not through their texts, so a row whose texts
// already differ from the resource is corrected too.
void RenameResource(TProjectGLJ& resources, Resource& resource, const ResourceKey& to)
{
    const ResourceKey from = resource.KeyParts();
    const auto rename = [&](auto& row) { SetKeyOf(row, Corrected(KeyOf(row), from, to)); };
    const int id = resource.ID();
    rename(resource);
    const TKvGLJData& lines = resources.Project().GLJData();
    for (Line& line : lines.GetLinesOfGLJ(id))
        rename(line);
    // Lines whose library prescribes this resource, even where another one is used instead; only
    // their library key changes here.
    for (Line& line : lines.idxRGLJID().Range(id))
        SetLibraryKeyOf(line, Corrected(LibraryKeyOf(line), from, to));
    for (TKvRationRecord& item : resources.Project().RationData().ListRowsByGLJ(id))
        rename(item);
    if (auto* material = resources.MaterialData().FindMaterialPrice(id))
        rename(*material);
    if (auto* machine = resources.MachineData().FindMachine(id))
        rename(*machine);
}

/// Corrects the rows that still carry an outdated key although their resource does not.
class LineCorrection
{
public:
    // Keeps references to the correction's keys, so the correction must outlive this object. The
    // target is looked up once and is null when no resource has the new key.
    LineCorrection(TProjectGLJ& resources, const GLJCorrection& correction)
        : m_resources(resources)
        , m_lines(resources.Project().GLJData())
        , m_old(correction.oldKey)
        , m_new(correction.newKey)
        , m_target(resources.FindByKey(MakeGLJKey(m_new)))
    {
    }

    void CorrectUsedResource(Line& line) const
    {
        if (KeyOf(line) != m_old)
            return;
        // The ration would otherwise use the new key twice, so the outdated line goes and the
        // other one stays.
        if (RationHasNewKey(line, KeyOf<Line>)) {
            line.Delete();
            return;
        }
        const RecordEdit edit(line);
        // Without a replacement the used and the prescribed resource are one, so the library key
        // moves as well. A replaced line leaves its library key to CorrectPrescribedResource.
        if (!line.IsReplaced())
            Prescribe(line);
        SetKeyOf(line, m_new);
        if (m_target) {
            line.SetGLJID(m_target->ID());
            line.SetBudgetPrice(m_target->BudgetPrice());
        }
    }

    void CorrectPrescribedResource(Line& line) const
    {
        if (!line.IsReplaced() || LibraryKeyOf(line) != m_old)
            return;
        if (RationHasNewKey(line, LibraryKeyOf))
            line.Delete();
        else
            Prescribe(line);
    }

    void CorrectMaterials() const
    {
        TMaterialData& materials = m_resources.MaterialData();
        // Without a target the price row is deleted. A target with another id takes the row over,
        // and a row that already has the target's id is left as it is.
        for (auto& material : materials.lmsMtPrice().Select([&](const auto& row) { return KeyOf(row) == m_old; })) {
            if (!m_target) {
                materials.DeleteMaterialByID(material.ID());
            } else if (material.ID() != m_target->ID()) {
                HandOverMaterial(materials, material.ID(), *m_target);
            }
        }
    }

private:
    // The caller picks which key is compared, the used or the prescribed one. The line itself is
    // left out by address, so a second line with equal texts still counts.
    bool RationHasNewKey(const Line& line, ResourceKey (*keyOf)(const Line&)) const
    {
        return std::ranges::any_of(m_lines.GetLinesOfRation(line.RationID()),
                                   [&](const Line& other) { return &other != &line && keyOf(other) == m_new; });
    }

    // The library key becomes the new one in any case. The prescribed id keeps its former value
    // when there is no target or a line of the ration already holds the target's id.
    void Prescribe(Line& line) const
    {
        SetLibraryKeyOf(line, m_new);
        // A ration has one line for each library resource.
        if (m_target && !m_lines.FindLineByRGLJ(line.RationID(), m_target->ID()))
            line.SetRGLJID(m_target->ID());
    }

    TProjectGLJ& m_resources;
    const TKvGLJData& m_lines;
    const ResourceKey& m_old;
    const ResourceKey& m_new;
    const Resource* m_target;
};

// Specs and unit are not compared. Rows that differ only there count as alike, and
// MergeSameCodeName takes both texts from the library.
bool LooksTheSame(const Resource& a, const Resource& b)
{
    return SameText(a.Code(), b.Code()) && SameText(a.Name(), b.Name()) && a.BasePrice() == b.BasePrice() &&
           a.BudgetPrice() == b.BudgetPrice();
}

/// Each run of neighbours in the order of their keys that has more than one resource.
std::vector<std::vector<Resource*>> RunsOf(const TProjectGLJ& resources,
                                           bool (*alike)(const Resource&, const Resource&))
{
    std::vector<std::vector<Resource*>> runs;
    Resource* first = nullptr;
    for (Resource& resource : resources.RecordsByKey()) {
        // Compared with the first of the run, not with the previous row. Prices 5, 7, 5 under one
        // code and name give no run, because the equal ones are not neighbours.
        if (!first || !alike(*first, resource)) {
            first = &resource;
            continue;
        }
        // A run is opened only when its second member turns up. A A B C C C gives {A, A} and {C,
        // C, C}, and B leaves no entry.
        if (runs.empty() || runs.back().front() != first)
            runs.push_back({first});
        runs.back().push_back(&resource);
    }
    return runs;
}

} // namespace

void TProjectGLJ::ApplyCorrections()
{
    if (GetCorrectGLJ().Corrections().empty())
        return;
    // Two resources may end with one key; MergeDuplicates comes next.
    const QScopedValueRollback correcting(m_correcting, true);
    const BulkUpdate materials(m_materials->lmsMtPrice());
    for (const GLJCorrection& correction : GetCorrectGLJ().Corrections()) {
        Record* resource = FindByKey(MakeGLJKey(correction.oldKey));
        if (resource && resource->KeyParts() != correction.newKey)
            RenameResource(*this, *resource, correction.newKey);
    }
}

void TProjectGLJ::MergeDuplicates()
{
    // The runs are complete before the first merge, so nothing is merged while the key index is
    // being walked. The first in key order survives.
    const auto runs = RunsOf(
        *this, [](const Record& a, const Record& b) { return a.Code() == b.Code() && a.KeyParts() == b.KeyParts(); });
    for (const auto& run : runs) {
        for (Record* duplicate : std::span(run).subspan(1))
            MergeResource(*this, *duplicate, *run.front());
    }
    if (!runs.empty())
        m_materials->RemoveDuplicateMaterials();
}

void TProjectGLJ::ApplyLineCorrections()
{
    if (!GetCorrectGLJ().IsActive())
        return;
    QSet<QString> oldCodes;
    for (const GLJCorrection& correction : GetCorrectGLJ().Corrections())
        oldCodes.insert(correction.oldKey.code);
    // A rough choice by code; the corrector compares the full keys. Chains are followed in list
    // order: with A to B before B to C, a line under A can pass through B and end at C.
    const auto suspects = m_project.GLJData().lmsGLJ().Select([&](const Line& line) {
        return oldCodes.contains(line.Code()) || (line.IsReplaced() && oldCodes.contains(line.RCode()));
    });
    for (const GLJCorrection& correction : GetCorrectGLJ().Corrections()) {
        if (correction.oldKey == correction.newKey)
            continue;
        const LineCorrection corrector(*this, correction);
        // Used resources come first. This pass gives lines without a replacement the new library
        // key, and the second pass then finds them when it looks for a line that already holds it.
        for (Line& line : suspects)
            corrector.CorrectUsedResource(line);
        for (Line& line : suspects)
            corrector.CorrectPrescribedResource(line);
        corrector.CorrectMaterials();
    }

    // Pending changes of the resource table decide whether this method saves. The archive comes
    // last, after the tables.
    if (!m_table.HasChanges())
        return;
    m_table.Save();
    m_materials->SaveData();
    m_machines->SaveMachines();
    for (TlmDataSet* table : TablesThatNameResources(*this))
        table->Save();
    m_project.BaseData().SaveArchive();
}

void TProjectGLJ::FixDataError()
{
    constexpr int kSemiFinished = static_cast<int>(ResourceType::SemiFinished);
    bool typeChanged = false;
    bool priceChanged = false;
    for (Record& resource : Records()) {
        const bool isMix = resource.DetailType() == kSemiFinishedDetailType;
        if (isMix && resource.Type() != kSemiFinished) {
            resource.SetTypeAndSort(kSemiFinished);
            typeChanged = true;
        }
        if (resource.Is(ResourceType::Equipment) && resource.New() && resource.BasePrice().IsZero()) {
            if (const auto items = m_project.RationData().ListRowsByGLJ(resource.ID()); !items.empty())
                resource.SetBasePrice(items.front().UnitPrice());
        }
    }
    // Semi-finished lines get their type only, and their price is not compared. Lines whose
    // resource is not found stay as they are.
    for (Line& line : m_project.GLJData().lmsGLJ().Records()) {
        const Record* resource = FindByID(line.GLJID());
        if (resource && resource->DetailType() == kSemiFinishedDetailType) {
            line.SetType(kSemiFinished);
        } else if (resource && line.BudgetPrice() != resource->BudgetPrice()) {
            line.SetBudgetPrice(resource->BudgetPrice());
            priceChanged = true;
        }
    }
    if (typeChanged)
        SendUsageCount(u"TProjectGLJ.FixDataError.1"_s);
    if (priceChanged)
        SendUsageCount(u"TProjectGLJ.FixDataError.2"_s);
}

void TProjectGLJ::MergeSameCodeName()
{
    const TKvProjectRationLibs& libs = m_project.RationLibs();
    const TKvProjectRationLib* library = FirstStandardLibrary(libs);
    if (!library)
        library = libs.ActiveLib();
    if (!library || RecordCount() < 2)
        return;

    int merged = 0;
    for (const auto& run : RunsOf(*this, LooksTheSame)) {
        Record* survivor = run.front();
        const auto* standard = FindByCodeName(library, survivor->Code(), survivor->Name());
        if (!standard)
            continue;
        const ResourceKey key{survivor->Code(), survivor->Name(), standard->Specs(), standard->Unit()};
        // A resource at another price may hold that key already, and must stay apart.
        const Record* holder = FindByKey(MakeGLJKey(key));
        // Settled before the merges, because the holder may be one of the duplicates. If Cement at
        // 450 already has the library's specs and unit, two alike at 400 are merged but the
        // survivor keeps its own texts.
        const bool keyIsFree = !holder || std::ranges::find(run, holder) != run.end();

        for (Record* duplicate : std::span(run).subspan(1)) {
            MergeResource(*this, *duplicate, *survivor);
            ++merged;
        }
        if (keyIsFree)
            RenameResource(*this, *survivor, key);
        // Lines whose library prescribes the survivor take the library's base price as their
        // ration price; replaced lines keep theirs.
        for (Line& line : m_project.GLJData().idxRGLJID().Range(survivor->ID())) {
            if (!line.IsReplaced())
                line.SetRationPrice(standard->BasePrice());
        }
    }
    // Survivors are not counted, so a run of three adds 2. The message also appears when the count
    // is 0.
    ShowHintMessage(u"成功合并%1条重复工料机。"_s.arg(merged));
}

} // namespace kovalt
