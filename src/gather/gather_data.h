#pragma once

#include "gather/gather_options.h"
#include "gather/gather_table.h"
#include "platform/strings.h"

#include <memory>

namespace kovalt {

class TlmIDTree;
class TCacheGatherTree;
class TKvProjectCompareDM;

/// A side of a comparison: the submitted (原报) file or the audited (审核) one. The comparison sheets keep the
/// submitted figures in their `Source…` columns and the audited in their `Compare…` columns.
enum class GatherSide { Submitted, Audited };

/// Gathers the sections of one construction project into sheets: the bills gather with its report form, the
/// standard-one sheet, the indicator sheets and the side sheets. Sections and options come in; no run shows a dialog,
/// warnings go through the prompts. A section that the user has open is read as it stands in memory and stays open.
class TKvProjGatherDM
{
public:
    explicit TKvProjGatherDM(TManageProjects& catalogue);
    ~TKvProjGatherDM();
    TKvProjGatherDM(const TKvProjGatherDM&) = delete;
    TKvProjGatherDM& operator=(const TKvProjGatherDM&) = delete;

    TManageProjects& Catalogue() const { return m_catalogue; }

    /// The sections that the dialog of a bills gather offers: those of the construction project that can be read, of
    /// one family, `family`'s or else the first section's. Only the one bills tree keeps to a family. The warning
    /// that names the sections left out is given once: not again while they are the same.
    SectionList OfferedSections(int buildProjectId, std::optional<ProjectType> family = {});
    /// The sections the user left ticked last time, all when none is; for a run without a dialog.
    SectionList QuietSections(int buildProjectId);

    /// The bills gather (kinds 0, 1, 2, 3, 5, 8, 12) or a side sheet (9, 11) of the ticked sections, then its report
    /// form and the header row. False when no construction project has that ID.
    bool Gather(int buildProjectId, const SectionList& sections, const GatherRun& run);
    /// The same without the report form: what a comparison and the gathering window take.
    bool GatherSections(int buildProjectId, const SectionList& sections, const GatherRun& run);
    /// A report reads the report forms and the header rows alone: the gathered rows that they were written from, and
    /// the tree over them, are let go of. Ten large sections gather into rows that would otherwise stay beside the
    /// report form while the report reads it.
    void ReleaseGatheredRows();
    /// A bills gather (kind 0) or a unit-price gather (6, 7) that then hands its bills, with the first section's
    /// project type, to one side of `CompareModule()`; the audited side also writes the header row.
    bool GatherForCompare(int buildProjectId, const SectionList& sections, const GatherRun& run, GatherSide side);
    /// The comparison that gathers for a comparison hand their bills to.
    TKvProjectCompareDM& CompareModule() const { return *m_compare; }

    bool GatherStandardOne(int buildProjectId, const SectionList& sections, bool withUncoded, GatherRule rule);
    bool GatherTenderList(int buildProjectId, const SectionList& sections);
    /// The labour, material and machine fees of every leaf bill in each section.
    bool GatherLabourMaterialMachine(int buildProjectId, const SectionList& sections);
    bool GatherFileTotals(int buildProjectId, bool noTotals);
    bool GatherIndicators00(int buildProjectId, const SectionList& sections);
    bool GatherIndicators03A(int buildProjectId, const SectionList& sections);
    bool GatherIndicators03B(int buildProjectId, const SectionList& sections);
    /// The sections carry their stage in `columnKind`.
    bool GatherIndicators04(int buildProjectId, const SectionList& sections);

    const SectionList& Sections() const { return m_sections; }
    /// The bills sections of the last bills gather whose tender figures have not been worked out yet: their 调价后
    /// columns show 0.
    QStringList SectionsWithoutTender() const;
    int SectionCount() const { return static_cast<int>(m_sections.size()); }
    GatherKind Kind() const { return m_run.kind; }
    ProjectType FirstSectionType() const;
    /// Starts at the first section and outlives gathers; set by the dialog of the deviation sheets.
    int BaseSection() const { return m_baseSection; }
    void SetBaseSection(int base) { m_baseSection = base; }

    GatherTable& ProjGather() { return m_projGather; }
    const GatherTable& ProjGather() const { return m_projGather; }
    GatherTable& ProjGatherForReport() { return m_projGatherForReport; }
    GatherTable& ProjData() { return m_projData; }
    GatherTable& ProjProperty() { return m_projProperty; }
    GatherTable& StandardOne() { return m_standardOne; }
    GatherTable& StandardOneForReport() { return m_standardOneForReport; }
    GatherTable& ZB() { return m_zb; }
    GatherTable& ZB03A() { return m_zb03A; }
    GatherTable& ZB03B() { return m_zb03B; }
    GatherTable& ZB04() { return m_zb04; }
    GatherTable& WqGather() { return m_wqGather; }
    GatherTable& WqProjData() { return m_wqProjData; }
    GatherTable& ProjGatherDWF() { return m_projGatherDWF; }
    GatherTable& DWFForReport() { return m_dwfForReport; }
    GatherTable& ProjDataDWF() { return m_projDataDWF; }
    /// The gathered bills as a tree over `ProjGather()`, for the window.
    TlmIDTree& GatherTree() const { return *m_gatherTree; }

    /// A per-section column: the stem followed by the section's position from 0.
    static QString FieldOf(QStringView stem, int section) { return stem.toString() + QString::number(section); }

private:
    friend class BillsGather;
    friend class FixedItemsGather;

    /// The sheets that build no bills tree take the sections of either family.
    enum class Families { One, Both };
    bool Prepare(int buildProjectId, const SectionList& sections, const GatherRun& run, Families families);
    void RebuildGatherFields();
    void RebuildReportFields();
    void FillReportDataset();
    void GatherUnitPrices();
    void WriteHeaderRow();
    void ActivateGatherTree();
    /// A sheet that reads each section with SQL: the rows of `read` for every section in turn.
    using ReadSection = std::function<void(int position, TProjChapterSum& entry, TKvProject& section)>;
    void ReadEachSection(const ReadSection& read);
    bool PrepareIndicators(int buildProjectId, const SectionList& sections);
    void WriteIndicatorHeader(TKvProject& section, const TProjChapterSum& entry);
    void CalcBridgeRatio();
    void AddSectionPropertyRow(const TKvProject& section, const TProjChapterSum& entry);
    void RunGather();
    /// The gathered bills as the bills of one side of a comparison.
    void CopyGatherToCompare(GatherTable& side, ProjectType type) const;

    TManageProjects& m_catalogue;
    int m_buildProjectId = -1;
    SectionList m_sections;
    GatherRun m_run;
    int m_baseSection = 0;

    GatherTable m_projGather{u"ProjGather"_s};
    GatherTable m_projGatherForReport{u"ProjGatherForReport"_s};
    GatherTable m_projData{u"ProjData"_s};
    GatherTable m_projProperty{u"ProjProperty"_s};
    GatherTable m_standardOne{u"StandardOne"_s};
    GatherTable m_standardOneForReport{u"StandardOneForReport"_s};
    GatherTable m_zb{u"ZB"_s};
    GatherTable m_zb03A{u"ZB03A"_s};
    GatherTable m_zb03B{u"ZB03B"_s};
    GatherTable m_zb04{u"ZB04"_s};
    GatherTable m_wqGather{u"WqGather"_s};
    GatherTable m_wqProjData{u"WqProjData"_s};
    GatherTable m_projGatherDWF{u"ProjGatherDWF"_s};
    GatherTable m_dwfForReport{u"DWFForReport"_s};
    GatherTable m_projDataDWF{u"ProjDataDWF"_s};
    std::unique_ptr<TlmIDTree> m_gatherTree;
    std::unique_ptr<TKvProjectCompareDM> m_compare;
    /// Each gathered row's place in the pre-order of the last bills gather, by ID.
    QHash<int, int> m_preOrder;
    /// The construction project and the sections of the other family that the last warning named.
    std::pair<int, QStringList> m_leftOutNamed{-1, {}};
};

} // namespace kovalt
