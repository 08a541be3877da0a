/*
 * Lists leftover records through three filtered views over the project's own tables, and deletes
 * them on request. Check reopens the views so that their filters run against the project as it
 * stands; Clear takes whatever the views then hold, asks the user and deletes. The filters look
 * into the project's live data and not into each other's lists, so a record held only by an orphan
 * still counts as held until that orphan is gone.
 */
#include "model/project/data_check.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_module.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/electricity_calc.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <algorithm>
#include <vector>

namespace kovalt {
namespace {

// 煤气 and 液化气 share their code; each is reserved under its own key.
constexpr QStringView kReservedKeys[] = {
    u"1051001;机械工;;工日", u"3003001;重油;;kg",   u"3003002;汽油;92号;kg", u"3003003;柴油;0号，-10号，-20号;kg",
    u"3005001;煤;;t",        u"3005002;电;;kW·h",   u"3005004;水;;m3",       u"4003007;木柴;;kg",
    u"3005005;煤气;;m3",     u"3005005;液化气;;m3", u"3006007;天然气;;m3",
};

// Copies the pointers out first, so that the loops in Clear walk a fixed list and not a view of
// the table they delete from. A view that was never opened gives an empty list, which makes Clear
// return false before the first Check.
template <typename Record>
std::vector<Record*> Snapshot(const RecordView<Record>& view)
{
    if (!view.Active())
        return {};
    std::vector<Record*> records;
    for (Record& record : view.Records())
        records.push_back(&record);
    return records;
}

template <typename Record>
void Reopen(RecordView<Record>& view)
{
    view.Close();
    view.SetFiltered(true);
    view.Open();
}

} // namespace

bool IsReservedGLJKey(QStringView key)
{
    // The whole key has to match, character for character: 汽油 with another grade or unit is not
    // reserved.
    return std::ranges::find(kReservedKeys, key) != std::end(kReservedKeys);
}

ProjectDataCheck::ProjectDataCheck(TKvProject& project)
    : m_project(project)
    , m_rations(project.RationData().lmsRations())
    , m_lines(project.GLJData().lmsGLJ())
    , m_resources(project.ProjectGLJ().lmsProjectGLJ(), u"idxSort"_s)
{
    // The filters capture `this`, so the object must stay where it was built while its views live.
    // Nothing is listed yet, as the views are opened by Check.
    m_rations.SetFilterPredicate([this](const TKvRationRecord& ration) { return IsRationOrphaned(ration); });
    m_lines.SetFilterPredicate([this](const TKvGLJRecord& line) { return IsLineOrphaned(line); });
    m_resources.SetFilterPredicate([this](const TKvProjectGLJRecord& resource) { return !IsResourceUsed(resource); });
}

ProjectDataCheck::~ProjectDataCheck() = default;

bool ProjectDataCheck::IsRationOrphaned(const TKvRationRecord& ration) const
{
    // An apportioned ration keeps its bill's ID in the same field but belongs to the apportionment
    // bills, so looking it up among the ordinary bills would test the wrong table.
    if (ration.IsApportioned())
        return !m_project.FTBillsData().FindFTBill(ration.BillsItemID());
    return !m_project.BillsModule().FindRecordByID(ration.BillsItemID());
}

bool ProjectDataCheck::IsLineOrphaned(const TKvGLJRecord& line) const
{
    return !m_project.RationData().FindRation(line.RationID());
}

bool ProjectDataCheck::IsResourceUsed(const TKvProjectGLJRecord& resource) const
{
    const int id = resource.ID();
    const TMaterialData& materials = m_project.ProjectGLJ().MaterialData();
    // One hit is enough to keep a resource. A new kind of reference to resources needs its own
    // test here, or Clear will delete resources that are still referred to.
    return m_project.GLJData().IsGLJUsed(id) || m_project.RationData().IsGLJUsedByItems(id) ||
           materials.HasMaterial(id) || materials.IsResourceInMaterialLines(id) || FeedsElectricity(id) ||
           IsReservedGLJKey(resource.Key());
}

// A generator set that only the composite price of electricity names is still in use: without it that price is lost.
bool ProjectDataCheck::FeedsElectricity(int resourceId) const
{
    auto& sources = m_project.ProjectGLJ().ElectricityCalc().lmsSources();
    // Sources that are not open count as naming no resource.
    return sources.Active() && sources.Locate(u"GLJID", resourceId);
}

void ProjectDataCheck::Check()
{
    const TKvWaitCursor wait;
    Reopen(m_rations);
    Reopen(m_lines);
    Reopen(m_resources);
}

bool ProjectDataCheck::Clear()
{
    const std::vector<TKvRationRecord*> rations = Snapshot(m_rations);
    const std::vector<TKvGLJRecord*> lines = Snapshot(m_lines);
    const std::vector<TKvProjectGLJRecord*> resources = Snapshot(m_resources);
    if (rations.empty() && lines.empty() && resources.empty())
        return false;
    if (!ConfirmOkCancel(u"将删除检查出的%1条定额、%2条工料机和%3条项目工料机，是否继续？"_s.arg(rations.size())
                             .arg(lines.size())
                             .arg(resources.size()),
                         u"询问"_s))
        return false;

    const TKvWaitCursor wait;
    // Opened only after the user has agreed, so refusing leaves the undo history alone. It lives
    // to the end of the function and so spans all three loops.
    const UndoStep step(m_project.OpManager(), u"清除冗余"_s);
    TKvRationData& rationData = m_project.RationData();
    for (TKvRationRecord* ration : rations)
        rationData.DeleteRation(*ration);
    TKvGLJData& lineData = m_project.GLJData();
    for (const TKvGLJRecord* line : lines)
        lineData.DeleteLineByRGLJ(line->RationID(), line->RGLJID());
    for (TKvProjectGLJRecord* resource : resources)
        resource->Delete();
    return true;
}

} // namespace kovalt
