#pragma once

#include "model/project/project_type.h"
#include "model/project/related_files.h"
#include "platform/date_time.h"
#include "platform/file_stamp.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace kovalt {

/// The numbers of the catalogue's columns Value1, Value2…
enum class SummaryColumn {
    ProjectType = 1,
    Total = 2,
    FeeRateFile = 3,
    UnitPriceFile = 4,
    EditRange = 5,
    BuildUnit = 6,
    Bidder = 7,
    EditDate = 8,
    Author = 9,
    AuthorCertificate = 10,
    Auditor = 11,
    AuditorCertificate = 12,
    ProjectLocation = 13,
    DataFileNo = 14,
    RoadLevel = 15,
    StartCode = 16,
    RoadLength = 17,
    BridgeLength = 18,
    RoadWidth = 19,
    ProfitRate = 20,
    TaxRate = 21,
    MachineBBFeeRate = 22,
    FZFeeRate = 23,
    FeeTaxFile = 24,
    TenderTotal = 25,
    BudgetProjectName = 26,
    ProgressiveBase2 = 27,
    GatherOtherFeeMode = 28,
    GatherCoe = 29,
    ProgressiveFileID = 30,
    IsNewProgressiveFee = 31,
    IsNewSiteConstruct = 32,
    SiteConstructType = 33,
    ProgressiveBase1 = 34,
    BuildingFee = 35,
    RationBuildingFee = 36,
    /// The size and time of the section's file when the catalogue last took its figures from it, read or saved.
    FileStamp = 37,
};

struct SummaryValue
{
    SummaryColumn column;
    QString text;
};

/// What the catalogue shows of a section in its own row.
struct SectionHeading
{
    QString title;
    QString author;
    QString auditor;
    DateTime editDate;
};

struct LibraryFile
{
    QString title;
    QString fileName;
};

/// What an open project needs of the projects database. IDs are node IDs, and -1 is none.
/// Changes stay in memory until Save, because totals are reported after every edit.
class ProjectCatalogue
{
public:
    virtual ~ProjectCatalogue() = default;

    virtual void Save() = 0;

    /// The section registered with that file.
    virtual int GetProjectID(const QString& fileName) const = 0;
    virtual int FindChildID(int parentId, const QString& name) const = 0;
    virtual int GetParentID(int id) const = 0;
    virtual QString GetProjectName(int id) const = 0;
    virtual QString GetNodeFullName(int id) const = 0;

    /// Adds a section that counts in its construction project's totals.
    virtual int RegisterSection(int buildProjectId, const QString& title, const QString& fileName) = 0;
    virtual void SetSectionFileName(int id, const QString& fileName) = 0;
    virtual void SetSectionProjectType(int id, ProjectType type) = 0;
    /// Also empties `Principal`, and tells the manager's listeners.
    virtual void SetSectionHeading(int id, const SectionHeading& heading) = 0;

    virtual QString GetValue(int id, SummaryColumn column) const = 0;
    /// Adds the node's properties row when it has none, and brings the sums above it up to date.
    virtual void StoreSummary(int id, std::span<const SummaryValue> values) = 0;
    /// Whether the user has edited the summary in the manager since the section last took it over.
    virtual bool IsSummaryChanged(int id) const = 0;
    virtual void ClearSummaryChanged(int id) = 0;
    /// Reads the summary from the section's file, which drops the figures of edits that were not saved.
    virtual void ReadFileSummary(int id, const QString& fileName) = 0;
    /// The same, from the file that `file` tells of, which the catalogue remembers with what it read.
    virtual void ReadFileSummary(int id, const FileStamp& file) = 0;
    /// Whether the summary was last read from the file that `file` tells of and still stands as it was read: then
    /// reading that file again would change nothing.
    virtual bool HoldsSummaryOf(int id, const FileStamp& file) const = 0;
    /// Totals of an open section that its file does not hold yet. The manager shows them, but the projects database
    /// goes on storing those of the file, so that a program that ends without saving leaves the file's figures.
    virtual void ShowUnsavedTotals(int id, std::span<const SummaryValue> values) = 0;
    /// The file now holds the totals shown.
    virtual void TakeTotalsAsSaved(int id) = 0;
    /// The section closes without saving: the file's totals are shown again.
    virtual void ShowSavedTotalsAgain(int id) = 0;

    virtual QString GetBuildProjectProperty(int buildProjectId, const QString& key) const = 0;
    virtual int GetSectionGatherOtherFeeMode(int sectionId) const = 0;
    virtual int GetSectionSiteConstructType(int sectionId) const = 0;
    virtual double GetGatherCoe(int buildProjectId) const = 0;
    virtual int GetProgressiveFileID(int buildProjectId) const = 0;
    virtual QString GetProgressiveFileName(int buildProjectId) const = 0;

    virtual QString FindRelaFileName(int buildProjectId, const QString& title, RelatedFileType type) const = 0;
    /// The construction project to which the file is attached.
    virtual int GetRelaFileBuildProjectID(const QString& fileName) const = 0;
    /// Makes these the section's files of that type. A fee-rate or unit-price file is also attached to the
    /// construction project as a whole, unless it is already.
    virtual void SetSectionRelaFiles(int sectionId, RelatedFileType type, std::span<const LibraryFile> files) = 0;
};

} // namespace kovalt
