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
class TKvProject;
class TlmIDTree;

/// Which prices a side of a comparison reads: before the tender adjustment (`TotalPrice`, `UnitPrice`, "调价前") or
/// after it (`TenderTotalPrice`, `TenderUnitPrice`, "调价后").
struct ComparePrices
{
    bool sourceAdjusted = false;
    bool compareAdjusted = false;
};

/// What the resource comparison shows: every resource, those whose price changed, those whose quantity changed, or
/// every resource followed by the totals of labour, materials, machines and equipment.
enum class GLJCompareMode : int { All = 0, PriceChanged = 1, QuantityChanged = 2, WithTypeTotals = 3 };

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

    /// Every labour, material, machine and equipment resource of both files side by side, into `GLJCompare`.
    bool CompareResources(const QString& auditedFile, const QString& submittedFile, GLJCompareMode mode);
    GLJCompareMode GLJCompareFilterMode() const { return m_gljCompareMode; }
    /// The bill items of both files by item number, into `BillsQuantity`; with `fromGather` from the gathered bills.
    bool CompareBillsQuantity(const QString& auditedFile, const QString& submittedFile, bool fromGather);
    /// The chapter totals, dayworks, provisional sum and bid total of both files, into `BillsQuantity`.
    bool CompareTotals(const QString& auditedFile, const QString& submittedFile);
    /// Set by the bills quantity sheet: new rows of `Compare`, `FxDetail` and `MultiCompare` take `NextCompareID`.
    bool AutoID() const { return m_autoID; }
    void SetAutoID(bool on) { m_autoID = on; }

    // --- Materials, rations and properties -----------------------------------------------------------------------

    /// The main materials with their shares of the material cost and of the building cost, into `Material`.
    bool CompareMaterials(const QString& auditedFile, const QString& submittedFile, bool fromGather);
    /// The bills of both files as one list in `BillsData`, and under them every ration with its main resources and
    /// fees, paired line by line, in `RationsData`.
    bool CompareRations(const QString& auditedFile, const QString& submittedFile);
    /// A fixed list of project settings of both files, into `Property`.
    bool CompareProperties(const QString& auditedFile, const QString& submittedFile);
    /// The material sheet's totals, for the compare window's group headers.
    struct MaterialTotals
    {
        double sourceMaterials = 0, compareMaterials = 0, sourceBuilding = 0, compareBuilding = 0;
        QString sourceName, compareName;
    };
    const MaterialTotals& MaterialSheetTotals() const { return m_materialTotals; }
    /// Lays out `MtlGatherCompare`, `MtlGatherSource` and `ProjFees`, into which a gather hands over its materials and
    /// fees before a gather-mode material sheet. Sheets already laid out keep their rows.
    void PrepareMaterialGatherSheets();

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

    /// Both files, each brought up to date in its working database for the sheets' queries; on failure every sheet
    /// is emptied.
    std::optional<OpenPair> OpenPairForSql(const QString& auditedFile, const QString& submittedFile);
    void PrepareGLJCompareSheet();
    void PrepareBillsQuantitySheet();
    void PrepareTotalsSheet();
    bool FillBillsQuantity(const QString& auditedFile, const QString& submittedFile, bool fromGather);
    void PrepareMaterialSheets();
    void PrepareRationSheets();
    void BuildBillsList(const OpenPair& files);
    void FillRationLines(const OpenPair& files);
    void PreparePropertySheet();
    void FillProperties(TKvProject& project, bool audited);

    OpenInWindow m_openInWindow;
    std::unique_ptr<TlmIDTree> m_compareTree;
    ProjectType m_gatherProjectType = ProjectType::Bills;
    QString m_gatherCompareName, m_gatherSourceName;
    GLJCompareMode m_gljCompareMode = GLJCompareMode::All;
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
