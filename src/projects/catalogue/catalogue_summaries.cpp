/*
 * Keeps the summary figures of each node as text and adds them up through the tree. StoreSummary
 * writes a node's figures and then sums every parent above it again. For a section with unsaved
 * totals, m_savedTotals keeps the figures of its file until they are saved or dropped, while
 * m_summarySources remembers what was read from which file. Apart from MarkThreeLevelBills, the
 * methods here change only memory and leave saving to the caller.
 */
#include "projects/catalogue/manage_projects.h"

#include "foundation/constants.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/property_map.h"
#include "projects/catalogue/summary_reader.h"

#include <algorithm>

namespace kovalt {
namespace {

struct SummedColumn
{
    SummaryColumn column;
    bool selectedOnly; // the bases of the progressive fees leave out the sections that are not gathered
};

// SumChildren overwrites these columns in the parents, so a figure set there by hand does not
// last. Other columns are never summed.
constexpr SummedColumn kSummedColumns[] = {
    {SummaryColumn::Total, false},           {SummaryColumn::TenderTotal, false},
    {SummaryColumn::BuildingFee, false},     {SummaryColumn::RationBuildingFee, false},
    {SummaryColumn::ProgressiveBase2, true}, {SummaryColumn::ProgressiveBase1, true},
};

} // namespace

// Creates the row when there is none, without asking whether the node exists; callers that must
// not leave stray rows check first.
ProjectPropertiesRecord& TManageProjects::PropertiesOf(int id)
{
    if (ProjectPropertiesRecord* row = FindPropertiesByID(id))
        return *row;
    return *m_properties.AddRecord([id](ProjectPropertiesRecord& row) {
        row.SetID(id);
        row.SetChanged(false);
    });
}

QString TManageProjects::GetValue(int id, SummaryColumn column) const
{
    const ProjectPropertiesRecord* row = FindPropertiesByID(id);
    return row ? row->Value(column) : QString();
}

// Neither marks the row as changed nor sums the parents again, unlike SetPropertyValue and
// StoreSummary respectively.
void TManageProjects::SetValue(int id, SummaryColumn column, const QString& text)
{
    PropertiesOf(id).SetValue(column, text);
}

// Without a row the edit is dropped. The changed mark is what IsSummaryChanged reports until
// ClearSummaryChanged takes it back.
void TManageProjects::SetPropertyValue(int id, SummaryColumn column, const QString& text)
{
    if (ProjectPropertiesRecord* row = FindPropertiesByID(id)) {
        const RecordEdit edit(*row);
        row->SetValue(column, text);
        row->SetChanged(true);
    }
}

void TManageProjects::DeleteProperties(int id)
{
    if (ProjectPropertiesRecord* row = FindPropertiesByID(id))
        row->Delete();
}

void TManageProjects::StoreSummary(int id, std::span<const SummaryValue> values)
{
    // An empty list leaves the old figures standing, so a file that yields no summary does not
    // blank the node.
    if (!FindNode(id) || values.empty())
        return;
    {
        ProjectPropertiesRecord& row = PropertiesOf(id);
        // Ends with the block, before the sums are taken from the new values.
        const RecordEdit edit(row);
        for (const SummaryValue& value : values)
            row.SetValue(value.column, value.text);
    }
    RecalcSumsOfID(id);
}

bool TManageProjects::IsSummaryChanged(int id) const
{
    const ProjectPropertiesRecord* row = FindPropertiesByID(id);
    return row && row->Changed();
}

void TManageProjects::ClearSummaryChanged(int id)
{
    // The mark can only be set on an existing row, so the pointer needs no check of its own.
    if (IsSummaryChanged(id))
        FindPropertiesByID(id)->SetChanged(false);
}

void TManageProjects::ReadFileSummary(int id, const QString& fileName)
{
    // This variant leaves no source behind, so HoldsSummaryOf says no until the other one has read
    // the file. Remembered totals go as well, or the next Save would put them in place of the
    // figures just read.
    m_summarySources.remove(id);
    m_savedTotals.remove(id);
    const QString stamp = FileStamp::SizeAndTime(fileName);
    StoreSummary(id, ParseFileSummary(fileName));
    NoteFileStamp(id, stamp);
}

void TManageProjects::ReadFileSummary(int id, const FileStamp& file)
{
    const QString stamp = FileStamp::SizeAndTime(file.Path());
    std::vector<SummaryValue> values = ParseFileSummary(file.Path());
    m_savedTotals.remove(id);
    StoreSummary(id, values);
    NoteFileStamp(id, stamp);
    // Remembered only when something was read and the node has a row; for an unknown node
    // StoreSummary has written nothing. The values are moved last, since they are stored first.
    if (!values.empty() && FindPropertiesByID(id))
        m_summarySources.insert(id, {.file = file, .values = std::move(values)});
}

// Taken before the file is read: should it be written meanwhile, the next look finds it changed.
void TManageProjects::NoteFileStamp(int id, const QString& stamp)
{
    // SetValue would create a missing row, so the stamp is noted only where one exists.
    if (FindPropertiesByID(id))
        SetValue(id, SummaryColumn::FileStamp, stamp);
}

// The file must be the same and each value read from it must still stand here, letter for letter.
// If 100 was read and the catalogue now has 120, or even 100.00, the answer is no.
bool TManageProjects::HoldsSummaryOf(int id, const FileStamp& file) const
{
    const auto source = m_summarySources.constFind(id);
    return source != m_summarySources.cend() && source->file.SameFileAs(file) &&
           std::ranges::all_of(source->values,
                               [&](const SummaryValue& value) { return GetValue(id, value.column) == value.text; });
}

void TManageProjects::ShowUnsavedTotals(int id, std::span<const SummaryValue> values)
{
    if (!FindNode(id) || values.empty())
        return;
    // Only the first call notes the figures, before they are overwritten. With 100 in the file and
    // 120, then 130 shown, the remembered total stays 100.
    if (!m_savedTotals.contains(id)) {
        std::vector<SummaryValue> saved;
        for (const SummaryValue& value : values)
            saved.push_back({value.column, GetValue(id, value.column)});
        m_savedTotals.insert(id, std::move(saved));
    }
    StoreSummary(id, values);
}

// To be called once the file is written: the shown totals now count as the file's, and the new
// stamp keeps this write from looking like a replaced file.
void TManageProjects::TakeTotalsAsSaved(int id)
{
    m_savedTotals.remove(id);
    if (const TKvProjManagerRecord* record = FindProjectByID(id))
        NoteFileStamp(id, FileStamp::SizeAndTime(record->FileName()));
}

void TManageProjects::ShowSavedTotalsAgain(int id)
{
    // Takes the entry out before storing it, so the section no longer counts as having unsaved
    // totals. Nothing happens when none were remembered.
    if (const std::vector<SummaryValue> saved = m_savedTotals.take(id); !saved.empty())
        StoreSummary(id, saved);
}

void TManageProjects::CopySummary(int fromId, int toId)
{
    const ProjectPropertiesRecord* from = FindPropertiesByID(fromId);
    ProjectPropertiesRecord* to = FindPropertiesByID(toId);
    if (!from || !to)
        return;
    const RecordEdit edit(*to);
    for (const SummaryCaption& entry : EditableSummaryCaptions())
        to->SetValue(entry.column, from->Value(entry.column));
}

// Turns the word in the summary into its position among the type names: the third name gives 2. An
// unknown or missing word gives 0.
void TManageProjects::UpdateProjectType(int id)
{
    TKvProjManagerRecord* record = FindProjectByID(id);
    if (!record)
        return;
    const QString word = GetValue(id, SummaryColumn::ProjectType);
    const auto found =
        std::ranges::find_if(ProjectTypeNames, [&](const QString& name) { return SameText(name, word); });
    record->SetProjectType(found != ProjectTypeNames.end() ? static_cast<int>(found - ProjectTypeNames.begin()) : 0);
    RecalcSumsOfID(id);
}

void TManageProjects::MarkThreeLevelBills(const QString& fileName)
{
    const int id = GetProjectID(fileName);
    if (id == kNoNode)
        return;
    // Word and type are set together, because UpdateProjectType would derive the type from an old
    // word again.
    SetValue(id, SummaryColumn::ProjectType, ProjectTypeNames[static_cast<int>(ProjectType::BillsBudget)]);
    SetSectionProjectType(id, ProjectType::BillsBudget);
    Save();
}

void TManageProjects::SumChildren(const Node& node)
{
    for (const auto& [column, selectedOnly] : kSummedColumns) {
        Currency sum;
        for (const Node* child : node.Children()) {
            // Only an unticked section file is left out; folders and construction projects always
            // count. Text that is no amount adds nothing: 100, an empty value and an unticked 50
            // give 150 for Total but 100 for ProgressiveBase1.
            if (!selectedOnly || !child->IsProjectFile() || child->GetRecord()->Selected())
                sum += Currency::TryParse(GetValue(child->ID(), column)).value_or(Currency{});
        }
        SetValue(node.ID(), column, sum.ToString());
    }
}

void TManageProjects::RecalcAllSums()
{
    for (Node* node : m_tree.TopLevelNodes())
        RecalcSubtreeSums(*node);
}

void TManageProjects::RecalcSubtreeSums(Node& node)
{
    // While sums are deferred, the request is only noted, not carried out.
    if (m_sumsDeferred > 0) {
        m_sumsPending = true;
        return;
    }
    // Backwards, every node comes after its children.
    for (const auto branch = node.Branch(); const Node* summed : branch | std::views::reverse) {
        // Section files keep the figures they were given; having no children to add, they would be
        // set to zero. A folder without children does become zero.
        if (!summed->IsProjectFile())
            SumChildren(*summed);
    }
}

// Walks from the node to the top and reads the other branches as they stand, so their sums must be
// right already. A node without children is passed over and keeps its figures.
void TManageProjects::RecalcAncestorSums(Node& node)
{
    if (m_sumsDeferred > 0) {
        m_sumsPending = true;
        return;
    }
    for (const Node* summed = &node; summed; summed = summed->Parent()) {
        if (summed->HasChildren())
            SumChildren(*summed);
    }
}

void TManageProjects::RecalcSumsOfID(int id)
{
    if (Node* node = FindNode(id))
        RecalcAncestorSums(*node);
}

} // namespace kovalt
