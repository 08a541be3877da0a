#pragma once

#include "gather/gather_table.h"
#include "model/project/project_type.h"
#include "platform/strings.h"
#include "projects/catalogue/background_section.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kovalt {

class TKvProjBaseData;
class TlmIDTree;

/// Which prices a side of a comparison reads: before the tender adjustment (`TotalPrice`, `UnitPrice`, "调价前") or
/// after it (`TenderTotalPrice`, `TenderUnitPrice`, "调价后").
struct ComparePrices
{
    bool sourceAdjusted = false;
    bool compareAdjusted = false;
};

/// The filter of the resource comparison: 0 every resource, 1 labour, 2 materials, 3 machines, with type totals.
enum class ResourceFilter : int { All = 0, Labour = 1, Materials = 2, Machines = 3 };

/// Compares two section files of one project type: the audited file (审核, the compare side, prefix `Compare`) and the
/// submitted file (原报, the source side, prefix `Source`). Every difference is audited minus submitted.
///
/// Each sheet is a table in memory whose view templates and grids read by its field names. The first file is always
/// the audited one. An operation returns false when a file cannot be opened, the types differ or the comparison
/// fails; its sheets are then empty, never the previous pair's. Files open as background sections: a file that the
/// comparison opened is closed again once its sheet is written, one that the user had open stays open. No operation
/// shows a window; warnings and hints go through the prompts.
class TKvProjectCompareDM
{
public:
    TKvProjectCompareDM();
    ~TKvProjectCompareDM();
    TKvProjectCompareDM(const TKvProjectCompareDM&) = delete;
    TKvProjectCompareDM& operator=(const TKvProjectCompareDM&) = delete;

    /// Opens a file in a project window of the main window; the change audit shows both files that way. Without one
    /// the files open in the background.
    using OpenInWindow = std::function<void(const QString& fileName)>;
    void SetOpenInWindow(OpenInWindow open) { m_openInWindow = std::move(open); }

    // --- Opening -------------------------------------------------------------------------------------------------

    /// The file as a background section; warns "无法打开文件[%s]" and gives nothing when it cannot be opened.
    std::optional<BackgroundSection> OpenCompareFile(const QString& fileName, bool inWindow = false) const;
    struct OpenPair
    {
        BackgroundSection audited, submitted;
    };
    /// Both files, the audited one first; nothing when either cannot be opened or `SameProjectType` fails. Fills
    /// `ProjNames` with the two project names.
    std::optional<OpenPair> OpenComparePair(const QString& auditedFile, const QString& submittedFile,
                                            bool inWindow = false);
    /// True when both are of one project type; otherwise the hint "请选取两个同项目类型进行审核对比！".
    static bool SameProjectType(const TKvProjBaseData& audited, const TKvProjBaseData& submitted);

    // --- Bills comparison and the three-stage sheet --------------------------------------------------------------

    /// The bills comparison; with `fromGather` over the `GatherCompare`/`GatherSource` sheets that a gather handed
    /// over, and then nothing else. Otherwise, on success, `ProjData` holds the audited file's header.
    bool CompareProjects(const QString& auditedFile, const QString& submittedFile, bool withDetail, bool fromGather,
                         ComparePrices prices);
    bool BuildBillsCompare(const QString& auditedFile, const QString& submittedFile, bool fromGather,
                           ComparePrices prices);
    bool BuildDetailCompare(const QString& auditedFile, const QString& submittedFile, ComparePrices prices);
    /// The three-stage price sheet of the section with this project-manager record ID.
    bool CompareThreeStages(int sectionRecordId);
    /// 0 for an empty `Compare` sheet, else its largest ID plus 1.
    int NextCompareID() const;
    /// The tree over `Compare()`'s view after a successful bills comparison; inactive otherwise.
    TlmIDTree& CompareTree() const { return *m_compareTree; }

    /// What a gather hands over before a gather-mode comparison: the project type of its first section, and the
    /// names that stand for the two sides.
    void SetGatherProjectType(ProjectType type) { m_gatherProjectType = type; }
    ProjectType GatherProjectType() const { return m_gatherProjectType; }
    void SetGatherNames(const QString& compareName, const QString& sourceName);

    // --- Change audit --------------------------------------------------------------------------------------------

    /// Every change between the two files, item by item, into `CmpAll`.
    bool AuditProjects(const QString& auditedFile, const QString& submittedFile);

    // --- Resources, quantities and totals ------------------------------------------------------------------------

    bool CompareResources(const QString& auditedFile, const QString& submittedFile, ResourceFilter filter);
    ResourceFilter ResourceFilterMode() const { return m_resourceFilter; }
    bool CompareBillsQuantity(const QString& auditedFile, const QString& submittedFile, bool fromGather);
    bool CompareTotals(const QString& auditedFile, const QString& submittedFile);
    /// Set by the bills quantity sheet: new rows of `Compare`, `FxDetail` and `MultiCompare` take `NextCompareID`.
    bool AutoID() const { return m_autoID; }
    void SetAutoID(bool on) { m_autoID = on; }

    // --- Materials, rations and properties -----------------------------------------------------------------------

    bool CompareMaterials(const QString& auditedFile, const QString& submittedFile, bool fromGather);
    bool CompareRations(const QString& auditedFile, const QString& submittedFile);
    bool CompareProperties(const QString& auditedFile, const QString& submittedFile);
    /// The material sheet's totals, for the compare window's group headers.
    struct MaterialTotals
    {
        double sourceMaterials = 0, compareMaterials = 0, sourceBuilding = 0, compareBuilding = 0;
        QString sourceName, compareName;
    };
    const MaterialTotals& MaterialSheetTotals() const { return m_materialTotals; }

    // Each sheet-group above owns its block of sheets below; a filtered view over a sheet is declared beside it.

    // --- Sheets --------------------------------------------------------------------------------------------------

    GatherTable& ProjData() { return m_projData; }
    GatherTable& ProjNames() { return m_projNames; }
    GatherTable& Compare() { return m_compare; }
    GatherTable& FxDetail() { return m_fxDetail; }
    GatherTable& MultiCompare() { return m_multiCompare; }
    GatherTable& GatherCompare() { return m_gatherCompare; }
    GatherTable& GatherSource() { return m_gatherSource; }
    GatherTable& MtlGatherCompare() { return m_mtlGatherCompare; }
    GatherTable& MtlGatherSource() { return m_mtlGatherSource; }
    GatherTable& Material() { return m_material; }
    GatherTable& ProjectMate() { return m_projectMate; }
    GatherTable& ProjFees() { return m_projFees; }
    GatherTable& BillsData() { return m_billsData; }
    GatherTable& RationsData() { return m_rationsData; }
    GatherTable& Property() { return m_property; }
    GatherTable& BillsQuantity() { return m_billsQuantity; }
    GatherTable& GLJCompare() { return m_gljCompare; }
    GatherTable& CmpAll() { return m_cmpAll; }

    /// Empties every sheet that a comparison writes; what a failed operation leaves.
    void ClearSheets();

private:
    /// What the audit tree is written into: the bills sheet, or the detail sheet with the drawing quantities.
    enum class AuditSheet { Bills, Details };
    bool BuildAuditTree(const QString& auditedFile, const QString& submittedFile, AuditSheet sheet, bool fromGather,
                        ComparePrices prices);

    /// One record in `ProjData`: the audited file's construction-project name, author, auditor and edit range.
    void WriteProjData(const TKvProjBaseData& audited);
    void WriteProjNames(const QString& compareName, const QString& sourceName);

    OpenInWindow m_openInWindow;
    std::unique_ptr<TlmIDTree> m_compareTree;
    ProjectType m_gatherProjectType = ProjectType::Bills;
    QString m_gatherCompareName, m_gatherSourceName;
    ResourceFilter m_resourceFilter = ResourceFilter::All;
    bool m_autoID = false;
    MaterialTotals m_materialTotals;

    GatherTable m_projData{u"ProjData"_s};
    GatherTable m_projNames{u"ProjNames"_s};
    GatherTable m_compare{u"Compare"_s};
    GatherTable m_fxDetail{u"FxDetail"_s};
    GatherTable m_multiCompare{u"MultiCompare"_s};
    GatherTable m_gatherCompare{u"GatherCompare"_s};
    GatherTable m_gatherSource{u"GatherSource"_s};
    GatherTable m_mtlGatherCompare{u"MtlGatherCompare"_s};
    GatherTable m_mtlGatherSource{u"MtlGatherSource"_s};
    GatherTable m_material{u"Material"_s};
    GatherTable m_projectMate{u"ProjectMate"_s};
    GatherTable m_projFees{u"ProjFees"_s};
    GatherTable m_billsData{u"BillsData"_s};
    GatherTable m_rationsData{u"RationsData"_s};
    GatherTable m_property{u"Property"_s};
    GatherTable m_billsQuantity{u"BillsQuantity"_s};
    GatherTable m_gljCompare{u"GLJCompare"_s};
    GatherTable m_cmpAll{u"CmpAll"_s};
};

} // namespace kovalt
