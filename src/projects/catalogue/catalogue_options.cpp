/*
 * Reads and writes the options of construction projects, which the property table keeps as texts.
 * Getters check the kind of node, convert the text and fall back on a default if it is unset or
 * unreadable. The option setters go through SetOption, which ignores a project without a property
 * record, so SetDefaultOptions has to come first for a new one. Changes that concern open sections
 * are also written to the properties of their files, because those hold values of their own.
 */
#include "projects/catalogue/manage_projects.h"

#include "libraries/fees/common_fees.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "projects/catalogue/property_map.h"

namespace kovalt {
namespace {

// Also the default for an unset mode, and the answer for a section that is not selected.
constexpr int kSectionsAddedUp = 0;
// Returned for an ID that is not of the expected kind of node.
constexpr int kNotGathered = 2;

/// Some keyed properties are also kept in every section.
void HandDown(TKvProjProperty& property, QStringView key, const QString& value)
{
    // Other keys stay in the catalogue alone. An EditDate that cannot be parsed is not handed down
    // either, although the catalogue has already stored its text.
    if (key == u"ZhaoBiaoRen" || key == u"ZhaoBiaoRenRepresentative")
        property.SetString(key, value);
    else if (const auto date = DateTime::TryParse(value); date && key == u"EditDate")
        property.SetEditDate(*date);
}

} // namespace

QString TManageProjects::GetBuildProjectProperty(int buildProjectId, const QString& key) const
{
    const TKvPropertyFieldNameMap* entry = FindBuildProjectProperty(key);
    return entry ? GetValue(buildProjectId, entry->column) : QString();
}

void TManageProjects::SetBuildProjectProperty(int buildProjectId, const QString& key, const QString& value)
{
    const TKvPropertyFieldNameMap* entry = FindBuildProjectProperty(key);
    // Any existing node will do here, while SetOption insists on a construction project.
    if (!entry || !FindNode(buildProjectId))
        return;
    SetValue(buildProjectId, entry->column, value);
    // HandDown compares keys exactly, so it gets the spelling of the map and not the caller's.
    for (TKvProjBaseData* file : OpenSectionsOf(buildProjectId))
        HandDown(file->Property(), entry->key, value);
}

int TManageProjects::GetGatherMode(int buildProjectId, SummaryColumn column) const
{
    // A stored "1" gives 1, an unreadable text gives 0, and the ID of a folder gives 2.
    return FindBuildProject(buildProjectId) ? StrToIntDef(GetValue(buildProjectId, column), kSectionsAddedUp)
                                            : kNotGathered;
}

int TManageProjects::GetSectionGatherMode(int sectionId, SummaryColumn column) const
{
    const Node* node = FindNode(sectionId);
    if (!node || !node->IsProjectFile())
        return kNotGathered;
    // An unselected section does not take part, so the mode of its project is not consulted.
    if (!node->GetRecord()->Selected())
        return kSectionsAddedUp;
    // If no construction project lies above, node ends as null and GetGatherMode answers
    // kNotGathered.
    while (node && !node->IsBuildProject())
        node = node->Parent();
    return GetGatherMode(Node::IdOf(node), column);
}

int TManageProjects::GetGatherOtherFeeMode(int buildProjectId) const
{
    return GetGatherMode(buildProjectId, SummaryColumn::GatherOtherFeeMode);
}

int TManageProjects::GetSiteConstructType(int buildProjectId) const
{
    return GetGatherMode(buildProjectId, SummaryColumn::SiteConstructType);
}

int TManageProjects::GetSectionGatherOtherFeeMode(int sectionId) const
{
    return GetSectionGatherMode(sectionId, SummaryColumn::GatherOtherFeeMode);
}

int TManageProjects::GetSectionSiteConstructType(int sectionId) const
{
    return GetSectionGatherMode(sectionId, SummaryColumn::SiteConstructType);
}

double TManageProjects::GetGatherCoe(int buildProjectId) const
{
    // A factor of 1 changes nothing, which makes it the neutral answer for a wrong ID or an
    // unreadable text.
    if (!FindBuildProject(buildProjectId))
        return 1;
    return static_cast<double>(StrToFloatDef(GetValue(buildProjectId, SummaryColumn::GatherCoe), 1));
}

int TManageProjects::GetProgressiveFileID(int buildProjectId) const
{
    if (!FindBuildProject(buildProjectId))
        return kNoFeeScale;
    return StrToIntDef(GetValue(buildProjectId, SummaryColumn::ProgressiveFileID), kNoFeeScale);
}

QString TManageProjects::GetProgressiveFileName(int buildProjectId) const
{
    return GetCommonFeesDM().GetScaleName(GetProgressiveFileID(buildProjectId));
}

void TManageProjects::SetOption(int buildProjectId, SummaryColumn column, const QString& text)
{
    // Both conditions are needed: a folder has no such options, and a missing property record is
    // not created here.
    if (FindBuildProject(buildProjectId) && FindPropertiesByID(buildProjectId))
        SetValue(buildProjectId, column, text);
}

void TManageProjects::SetGatherOtherFeeMode(int buildProjectId, int mode)
{
    SetOption(buildProjectId, SummaryColumn::GatherOtherFeeMode, QString::number(mode));
}

void TManageProjects::SetSiteConstructType(int buildProjectId, int mode)
{
    SetOption(buildProjectId, SummaryColumn::SiteConstructType, QString::number(mode));
}

void TManageProjects::SetGatherCoe(int buildProjectId, double coefficient)
{
    SetOption(buildProjectId, SummaryColumn::GatherCoe, FloatToStr(coefficient));
}

void TManageProjects::SetProgressiveFileID(int buildProjectId, int fileId)
{
    SetOption(buildProjectId, SummaryColumn::ProgressiveFileID, QString::number(fileId));
}

void TManageProjects::SetDefaultOptions(int buildProjectId)
{
    // The setters below would do nothing without a property record, so this call must stay first.
    PropertiesOf(buildProjectId);
    SetGatherOtherFeeMode(buildProjectId, kSectionsAddedUp);
    SetProgressiveFileID(buildProjectId, GetCommonFeesDM().GetDefaultScaleID());
    SetGatherCoe(buildProjectId, 1);
    SetSiteConstructType(buildProjectId, kSectionsAddedUp);
}

void TManageProjects::MarkOptionChanged(int buildProjectId, SummaryColumn column, QStringView property)
{
    Node* buildProject = FindBuildProject(buildProjectId);
    if (!buildProject)
        return;
    // The mark is set for the project and its whole branch, so closed sections have it in the
    // catalogue too. Open ones also get it in their own properties below.
    for (const Node* node : buildProject->Branch())
        SetValue(node->ID(), column, u"1"_s);
    for (TKvProjBaseData* file : OpenSectionsOf(buildProjectId))
        file->Property().SetValue(property, true);
}

void TManageProjects::MarkProgressiveChanged(int buildProjectId)
{
    MarkOptionChanged(buildProjectId, SummaryColumn::IsNewProgressiveFee, u"IsNewProgressiveFee");
}

void TManageProjects::MarkSiteConstructChanged(int buildProjectId)
{
    MarkOptionChanged(buildProjectId, SummaryColumn::IsNewSiteConstruct, u"IsNewSiteConstruct");
}

void TManageProjects::RefreshProgressiveSections(int buildProjectId)
{
    // Only this scale requires the formula totals to be worked out again.
    if (GetProgressiveFileName(buildProjectId) != kGansuMinorRoadsScale)
        return;
    for (const TKvProjBaseData* file : OpenSectionsOf(buildProjectId)) {
        // A listed file may have no project yet or one still loading, whose bills must not be
        // calculated.
        if (TKvProject* project = file->Project(); project && project->IsFullyOpen())
            project->BillsData().RefreshFormulaTotals();
    }
}

void TManageProjects::InheritProgressiveFileID(int buildProjectId)
{
    // A scale already chosen for the project is kept. The test relies on kNoFeeScale being
    // negative.
    if (GetProgressiveFileID(buildProjectId) >= 0)
        return;
    std::optional<int> common;
    for (const TKvProjManagerRecord* section : ListBuildProjectFiles(buildProjectId)) {
        const auto own = TryStrToInt(GetValue(section->ID(), SummaryColumn::ProgressiveFileID));
        if (!own)
            continue;
        // Sections must agree for the project to take over their scale: 3, unset and 3 give 3,
        // while 3 and 5 leave the project as it was. Sections without a readable number have no
        // say.
        if (common && common != own)
            return;
        common = own;
    }
    if (common)
        SetProgressiveFileID(buildProjectId, *common);
}

} // namespace kovalt
