/*
 * Lays out the sheets with fixed columns, opens the two files of a comparison and writes the small
 * sheets that name them. `OpenComparePair` sends each file through `OpenCompareFile`, then checks
 * the project types, and writes the names once both checks have passed. The bills, detail and
 * three-stage sheets share a hook that numbers new rows from the ID index of `m_compare` while
 * `m_autoID` is on. The compare tree reads the view of `m_compare`, so it is switched off before
 * that sheet is emptied or destroyed.
 */
#include "gather/compare/project_compare.h"

#include "data/archive/compatibility.h"
#include "data/tree/id_tree.h"
#include "foundation/messages/message_boxes.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "platform/log.h"

#include <QFileInfo>

namespace kovalt {
namespace {

using Column = GatherTable::Column;
constexpr FieldType kInteger = FieldType::Integer;
constexpr FieldType kFloat = FieldType::Float;
constexpr FieldType kText = FieldType::String;
constexpr FieldType kWide = FieldType::WideString;

/// The audited file's construction project, author, auditor and edit range: the head of every comparison report.
const Column kProjDataColumns[] = {
    {u"BuildProjName"_s, kWide, 255}, {u"Author"_s, kWide, 50}, {u"Auditor"_s, kWide, 50}, {u"EditRange"_s, kWide, 50}};

const Column kProjNamesColumns[] = {{u"CompareName"_s, kWide, 255}, {u"SourceName"_s, kWide, 255}};

/// The bills comparison, one row per compared bill. The detail sheet takes the columns up to `MemoStr`.
const Column kCompareColumns[] = {
    {u"ID"_s, kInteger},
    {u"ParentID"_s, kInteger},
    {u"NextSiblingID"_s, kInteger},
    {u"Code"_s, kText, 50},
    {u"B_Code"_s, kWide, 50},
    {u"FullCode"_s, kText, 50},
    {u"Name"_s, kText, 510},
    {u"Units"_s, kText, 20},
    {u"SourceQuantity"_s, kText, 20},
    {u"SourcePrice"_s, kFloat},
    {u"SourceEcoLine"_s, kText, 20},
    {u"DifferQuantity"_s, kText, 20},
    {u"DifferPrice"_s, kFloat},
    {u"CompareQuantity"_s, kText, 20},
    {u"ComparePrice"_s, kFloat},
    {u"CompareEcoLine"_s, kText, 20},
    {u"SerialNo"_s, kInteger},
    {u"Proportion"_s, kFloat},
    {u"SourceUnitPrice"_s, kFloat},
    {u"CompareUnitPrice"_s, kFloat},
    {u"CompareQuantity2"_s, kFloat},
    {u"SourceQuantity1"_s, kFloat},
    {u"CompareQuantity1"_s, kFloat},
    {u"SourceQuantity2"_s, kFloat},
    {u"Xiang"_s, kText, 20},
    {u"Mu"_s, kText, 20},
    {u"Jie"_s, kText, 20},
    {u"Ximu"_s, kText, 20},
    {u"DifferUnitPrice"_s, kFloat},
    {u"SourceProportion"_s, kFloat},
    {u"CompareProportion"_s, kFloat},
    {u"DifferProportion"_s, kFloat},
    {u"DifferEcoLine"_s, kText, 50},
    {u"DifferPtQuantity"_s, kText, 50},
    {u"DifferPtEcoLine"_s, kText, 50},
    {u"DifferPtPrice"_s, kFloat},
    {u"MemoStr"_s, kText, 20},
    {u"DifferDesignPrice"_s, kFloat},
    {u"StageProportion"_s, kFloat},
};
// Leaves out the two columns after `MemoStr`: 39 columns give 37. A column added before `MemoStr`
// reaches the detail sheet by itself; one added after it needs a larger number here.
constexpr std::size_t kDetailColumnCount = std::size(kCompareColumns) - 2;

/// The three-stage price sheet: the two earlier stages and the current section side by side.
const Column kMultiCompareColumns[] = {
    {u"ID"_s, kInteger},
    {u"ParentID"_s, kInteger},
    {u"NextSiblingID"_s, kInteger},
    {u"Code"_s, kText, 50},
    {u"FullCode"_s, kText, 50},
    {u"Name"_s, kText, 510},
    {u"Units"_s, kText, 20},
    {u"SourcePrice"_s, kFloat},
    {u"ComparePrice"_s, kFloat},
    {u"CurrentPrice"_s, kFloat},
    {u"SerialNo"_s, kInteger},
    {u"Xiang"_s, kText, 20},
    {u"Mu"_s, kText, 20},
    {u"Jie"_s, kText, 20},
    {u"Ximu"_s, kText, 20},
    {u"MemoStr"_s, kText, 20},
    {u"SourceQuantity"_s, kFloat},
    {u"CompareQuantity"_s, kFloat},
    {u"CurrentQuantity"_s, kFloat},
};

/// What a gather hands over for each side of a gather-mode comparison.
const Column kGatherBillsColumns[] = {
    {u"ID"_s, kInteger},
    {u"ParentID"_s, kInteger},
    {u"NextSiblingID"_s, kInteger},
    {u"Code"_s, kText, 50},
    {u"B_Code"_s, kText, 50},
    {u"FullCode"_s, kText, 50},
    {u"Name"_s, kText, 510},
    {u"Units"_s, kText, 20},
    {u"TotalPrice"_s, kFloat},
    {u"TenderTotalPrice"_s, kFloat},
    {u"Quantity"_s, kFloat},
    {u"Quantity2"_s, kFloat},
    {u"DesignQuantity"_s, kFloat},
    {u"DesignQuantity2"_s, kFloat},
    {u"UnitPrice"_s, kFloat},
    {u"TenderUnitPrice"_s, kFloat},
    {u"PartID"_s, kWide, 10},
    {u"OrderNum"_s, kInteger},
};

/// The change audit: one row per changed item.
const Column kCmpAllColumns[] = {{u"ID"_s, kInteger},           {u"Kind"_s, kWide, 50},
                                 {u"Object"_s, kWide, 255},     {u"CompResult"_s, kWide, 255},
                                 {u"BelongBill"_s, kWide, 255}, {u"BelongRation"_s, kWide, 255}};

const QString kIdIndex = u"idxID"_s;
const QString kSortIndex = u"idxSort"_s;

// `SerialNo` gives the display order. The second index, by ID, is the one `NextCompareID` finds by
// its name, so a sheet built without it cannot serve as the source of new IDs.
void RebuildTreeSheet(GatherTable& sheet, std::span<const Column> columns)
{
    sheet.Rebuild(columns, kSortIndex, u"SerialNo"_s);
    sheet.Table().AddIndex(kIdIndex, u"ID");
}

} // namespace

TKvProjectCompareDM::TKvProjectCompareDM()
    : m_compareTree(std::make_unique<TlmIDTree>())
{
    m_compareTree->SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_compareTree->SetExpandNewNodes(true);

    m_projData.Rebuild(kProjDataColumns);
    m_projNames.Rebuild(kProjNamesColumns);
    RebuildTreeSheet(m_compare, kCompareColumns);
    // Built without the two tree indexes; new IDs for this sheet come from the index of
    // `m_compare`.
    m_fxDetail.Rebuild(std::span(kCompareColumns).first(kDetailColumnCount));
    RebuildTreeSheet(m_multiCompare, kMultiCompareColumns);
    m_gatherCompare.Rebuild(kGatherBillsColumns);
    m_gatherSource.Rebuild(kGatherBillsColumns);
    m_cmpAll.Rebuild(kCmpAllColumns, u"idxSortByID"_s, u"ID"_s);

    // The bills quantity sheet adds rows without IDs of their own.
    for (GatherTable* sheet : {&m_compare, &m_fxDetail, &m_multiCompare}) {
        // Keeps `this` and the sheet's address for the life of the object, which holds because the
        // class can be neither copied nor moved. `m_autoID` is read at each added row, so
        // switching it takes effect from the next row on.
        sheet->Table().AfterAddRecord = [this, sheet](TlmDataRecord& row) {
            if (m_autoID)
                row.GetValue(sheet->ColumnOf(u"ID"_s)).SetAsInteger(NextCompareID());
        };
    }
}

TKvProjectCompareDM::~TKvProjectCompareDM()
{
    // Members are destroyed in reverse order of declaration, so `m_compare` goes before the tree.
    // Detaching the tree here keeps it from holding a view of a sheet that is gone.
    m_compareTree->SetActive(false);
    m_compareTree->SetDataView(nullptr);
}

std::optional<BackgroundSection> TKvProjectCompareDM::OpenCompareFile(const QString& fileName, bool inWindow) const
{
    // A file that is not there, or is none of ours, needs no attempt, nor the lower layers' complaints about one.
    const bool exists = QFileInfo::exists(fileName);
    // A file that exists but fails this check returns without the warning at the end. A path with
    // nothing there skips the attempt and goes straight to that warning.
    if (exists && !CheckIsDataFile(fileName, kProjectFileKind))
        return std::nullopt;
    if (exists) {
        try {
            // Runs inside the `try`, so an exception from the window callback is logged and warned
            // about just like a failure to open the section.
            if (inWindow && m_openInWindow)
                m_openInWindow(fileName);
            return BackgroundSection(fileName, -1, fileName);
        } catch (const std::exception& error) {
            LogError(MessageOf(error));
        }
    }
    ShowWarningMessage(u"无法打开文件[%1]"_s.arg(fileName));
    return std::nullopt;
}

std::optional<TKvProjectCompareDM::OpenPair>
TKvProjectCompareDM::OpenComparePair(const QString& auditedFile, const QString& submittedFile, bool inWindow)
{
    std::optional<BackgroundSection> audited = OpenCompareFile(auditedFile, inWindow);
    if (!audited)
        return std::nullopt;
    // Tried after the audited file has opened, so a failure of the first does not bring a second
    // warning. On each early return the sections opened so far are released with their optionals.
    std::optional<BackgroundSection> submitted = OpenCompareFile(submittedFile, inWindow);
    // The order of the two tests matters: `submitted` may be empty, and its file can be read only
    // when it is not.
    if (!submitted || !SameProjectType(audited->File(), submitted->File()))
        return std::nullopt;
    // The names are read before the sections are moved into the pair. A failed pair does not get
    // this far, so `m_projNames` is unchanged by it.
    WriteProjNames(audited->File().GetProjectName(), submitted->File().GetProjectName());
    return OpenPair{std::move(*audited), std::move(*submitted)};
}

bool TKvProjectCompareDM::SameProjectType(const TKvProjBaseData& audited, const TKvProjBaseData& submitted)
{
    if (audited.GetProjType() == submitted.GetProjType())
        return true;
    ShowHintMessage(u"请选取两个同项目类型进行审核对比！"_s);
    return false;
}

int TKvProjectCompareDM::NextCompareID() const
{
    // The index is ordered by ID, so its last record holds the largest: IDs 0, 1 and 7 give 8.
    // Gaps are not filled.
    const TlmIndex* byId = m_compare.View().DataSet()->FindIndex(kIdIndex);
    if (!byId || byId->RecordCount() == 0)
        return 0;
    const TlmDataRecord* last = byId->GetRecord(byId->RecordCount() - 1);
    return last->GetValue(m_compare.ColumnOf(u"ID"_s)).GetAsInteger() + 1;
}

void TKvProjectCompareDM::SetGatherNames(const QString& compareName, const QString& sourceName)
{
    m_gatherCompareName = compareName;
    m_gatherSourceName = sourceName;
}

void TKvProjectCompareDM::ClearSheets()
{
    // The tree goes first, since it reads the rows of `m_compare` that are about to vanish.
    // `m_gatherCompare` and `m_gatherSource` are not in the list and keep the bills a gather
    // handed over. The material gather sheets and the fees are emptied, so they need a new
    // hand-over before the next gather-mode material sheet.
    m_compareTree->SetActive(false);
    for (GatherTable* sheet : {&m_projData, &m_projNames, &m_compare, &m_fxDetail, &m_multiCompare, &m_mtlGatherCompare,
                               &m_mtlGatherSource, &m_material, &m_projectMate, &m_projFees, &m_billsData,
                               &m_rationsData, &m_property, &m_billsQuantity, &m_gljCompare, &m_cmpAll})
        sheet->Clear();
}

void TKvProjectCompareDM::WriteProjData(const TKvProjBaseData& audited)
{
    const TKvProjProperty& properties = audited.Property();
    // Clearing first keeps the sheet at exactly one row, however often a comparison runs.
    m_projData.Clear();
    TlmDataRecord& row = m_projData.Append();
    m_projData.Set(row, u"BuildProjName"_s, properties.GetBuildProjectName());
    m_projData.Set(row, u"Author"_s, properties.GetAuthor());
    m_projData.Set(row, u"Auditor"_s, properties.GetAuditor());
    m_projData.Set(row, u"EditRange"_s, properties.GetEditRange());
}

// Takes the audited side's name first. Callers pass project names for files and the names from
// `SetGatherNames` for a gather; two strings in the wrong order would compile and swap the
// report's headings.
void TKvProjectCompareDM::WriteProjNames(const QString& compareName, const QString& sourceName)
{
    m_projNames.Clear();
    TlmDataRecord& row = m_projNames.Append();
    m_projNames.Set(row, u"CompareName"_s, compareName);
    m_projNames.Set(row, u"SourceName"_s, sourceName);
}

} // namespace kovalt
