/*
 * Carries values both ways between an open project and its row in the manager's catalogue. Going
 * out, properties, rates and totals become pairs of column and text that the catalogue stores or
 * shows. Coming back, the text of each column in a fixed range is read, parsed and applied to the
 * project, and the result tells the caller whether totals have to be worked out again. The manager
 * record ID ties the two sides together, and the updates, the check for edits and the registering
 * of files do nothing while it is negative.
 */
#include "model/project/project_summary.h"

#include "data/archive/archiver_manager.h"
#include "foundation/files/file_names.h"
#include "foundation/text/text_helpers.h"
#include "libraries/fees/common_fees.h"
#include "model/bills/bills_data.h"
#include "model/fees/fee_rates.h"
#include "model/machines/machine_data.h"
#include "model/project/linked_files.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/related_files.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

// Pairs a column with the property that holds the same text, for values that need no conversion in
// either direction.
struct TextColumn
{
    SummaryColumn column;
    QStringView property;
};

// UpdateManagerSummary walks this table to write, and ApplyManagerValue searches it before its
// switch, so a column listed here never reaches a case there.
constexpr TextColumn kTextColumns[] = {
    {SummaryColumn::BudgetProjectName, u"BudgetProjectName"},
    {SummaryColumn::EditRange, u"EditRange"},
    {SummaryColumn::BuildUnit, u"BuildUnit"},
    {SummaryColumn::Bidder, u"Bidder"},
    {SummaryColumn::Author, u"Author"},
    {SummaryColumn::AuthorCertificate, u"AuthorCertificate"},
    {SummaryColumn::Auditor, u"Auditor"},
    {SummaryColumn::AuditorCertificate, u"AuditorCertificate"},
    {SummaryColumn::ProjectLocation, u"ProjectLocation"},
    {SummaryColumn::DataFileNo, u"DataFileNo"},
    {SummaryColumn::RoadLevel, u"RoadLevel"},
    {SummaryColumn::StartCode, u"StartCode"},
    {SummaryColumn::RoadWidth, u"RoadWidth"},
};

// A linked file that has gone missing stays recorded in the project, so the manager goes on naming it: the project
// takes it up again when it comes back, and the user sees which file to restore or choose anew.
QString SummaryFileTitle(const TKvProject& project, RelatedFileType type)
{
    if (QString title = LinkedFileTitle(project, type); !title.isEmpty())
        return title;
    // With several records of the type, the one added first gives the name; with none, the title
    // is empty.
    const std::optional<RelatedFile> recorded = project.RelaFiles().FirstFile(type);
    return recorded ? recorded->name : QString();
}

// LoadProgressiveFlags compares with the same "1" when it reads a flag back.
QString Flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

// Blank text counts as 0 and does not reach StrToFloat, so clearing a number in the manager sets
// it to zero.
double NumberOf(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : static_cast<double>(StrToFloat(text));
}

// The manager offers tax rates with a word in front: 税率3.41.
double TaxRateOf(QString text)
{
    // Strips everything before the first sign, point or digit, so 税率3.41 becomes 3.41 and a bare
    // 3.41 stays as it is. Text with none of these is removed whole and then reads as 0.
    static const QRegularExpression leadingWord(u"^[^-+.0-9]+"_s);
    return NumberOf(text.remove(leadingWord));
}

} // namespace

ProjectSummary::ProjectSummary(TKvProject& project)
    : m_project(project)
{
}

// Shared by both updates, so that the totals look the same whichever of them ran last.
std::vector<SummaryValue> ProjectSummary::Totals() const
{
    const TKvProjProperty& property = m_project.Property();
    const TKvBillsData& bills = m_project.BillsData();
    return {{SummaryColumn::Total, bills.GetProjectTotal().ToString()},
            {SummaryColumn::TenderTotal, bills.GetProjectTenderTotal().ToString()},
            {SummaryColumn::ProgressiveBase2, property.GetCacheProgressiveBase2().ToString()},
            {SummaryColumn::IsNewProgressiveFee, Flag(property.GetIsNewProgressiveFee())},
            {SummaryColumn::IsNewSiteConstruct, Flag(property.GetIsNewSiteConstruct())},
            {SummaryColumn::ProgressiveBase1, property.GetCacheProgressiveBase1().ToString()},
            {SummaryColumn::BuildingFee, bills.GetBill1Total().ToString()},
            {SummaryColumn::RationBuildingFee, property.GetCacheProgressiveBase2().ToString()}};
}

// The lighter update: it neither stores the summary nor calls ClearSummaryChanged, so it can run
// while edits from the manager are still waiting to be taken over.
void ProjectSummary::UpdateManagerTotals()
{
    TKvProjBaseData& file = m_project.BaseData();
    if (const int id = file.GetManagerRecordID(); m_project.IsOpen() && id >= 0) {
        file.Catalogue().ShowUnsavedTotals(id, Totals());
        file.NoteSummaryStored();
    }
}

// Writes the project's values over the row and clears its changed mark. Edits that SyncFromManager
// has not taken over by then are no longer seen as edits, so the order of the two calls matters.
void ProjectSummary::UpdateManagerSummary()
{
    TKvProjBaseData& file = m_project.BaseData();
    const int id = file.GetManagerRecordID();
    if (!m_project.IsOpen() || id < 0)
        return;

    const TKvProjProperty& property = m_project.Property();
    // Rates are multiplied by 100 for display: 0.25 goes out as 25.
    const auto percent = [this](RateType type) { return FloatToStr(m_project.FeeRates().GetRate(type) * 100); };
    std::vector<SummaryValue> values{
        {SummaryColumn::ProjectType, m_project.GetProjTypeCaption()},
        {SummaryColumn::FeeRateFile, SummaryFileTitle(m_project, RelatedFileType::FeeRate)},
        {SummaryColumn::UnitPriceFile, SummaryFileTitle(m_project, RelatedFileType::UnitPrice)},
        {SummaryColumn::EditDate, property.GetEditDate().ToDateString()},
        {SummaryColumn::RoadLength, FloatToStr(property.GetRoadLength())},
        {SummaryColumn::BridgeLength, property.GetString(u"BridgeLength")},
        {SummaryColumn::ProfitRate, percent(RateType::Profit)},
        {SummaryColumn::TaxRate, percent(RateType::Tax)},
        {SummaryColumn::MachineBBFeeRate, FloatToStr(property.GetMachineBBFeeRate())},
        {SummaryColumn::FZFeeRate, FloatToStr(property.GetFZFeeRate() * 100)},
        {SummaryColumn::FeeTaxFile, property.GetFeeTaxFile()}};
    for (const auto& [column, key] : kTextColumns)
        values.push_back({column, property.GetString(key)});

    file.Catalogue().SetSectionProjectType(id, m_project.GetProjType());
    file.Catalogue().ShowUnsavedTotals(id, Totals());
    file.Catalogue().StoreSummary(id, values);
    // The row now repeats the project's own values, so nothing in it is left for SyncFromManager
    // to take over.
    file.Catalogue().ClearSummaryChanged(id);
    file.NoteSummaryStored();
}

void ProjectSummary::StoreRestoredSettings()
{
    UpdateManagerSummary();
    // The update makes this check for itself and returns without a word, so it is repeated here to
    // save the catalogue only when a row was really updated.
    if (m_project.IsOpen() && m_project.BaseData().GetManagerRecordID() >= 0)
        m_project.BaseData().Catalogue().Save();
}

bool ProjectSummary::HasManagerEdits() const
{
    const TKvProjBaseData& file = m_project.BaseData();
    const int id = file.GetManagerRecordID();
    // A project without a row counts as unedited, and the catalogue is not asked about a negative
    // ID.
    return id >= 0 && file.Catalogue().IsSummaryChanged(id);
}

bool ProjectSummary::SyncFromManager(Libraries libraries)
{
    if (!HasManagerEdits())
        return false;
    const TKvProjBaseData& file = m_project.BaseData();

    // Applying one value may store the totals, so all are read first.
    std::vector<SummaryValue> values;
    // Walks the enum by number, so the declaration order of SummaryColumn decides what is taken
    // over: a column outside FeeRateFile to BudgetProjectName is not read here.
    for (int number = int(SummaryColumn::FeeRateFile); number <= int(SummaryColumn::BudgetProjectName); ++number) {
        const auto column = static_cast<SummaryColumn>(number);
        values.push_back({column, file.Catalogue().GetValue(file.GetManagerRecordID(), column)});
    }
    // Gathered with |= and not ||, because the remaining columns must still be applied after one
    // has reported a changed rate.
    bool rateChanged = false;
    for (const auto& [column, text] : values)
        rateChanged |= ApplyManagerValue(column, text, libraries);
    return rateChanged;
}

// The result says whether totals are stale. Profit and tax rates answer true even when the figure
// is the same, the machine rate only when it was really changed, and the other columns answer
// false.
bool ProjectSummary::ApplyManagerValue(SummaryColumn column, const QString& text, Libraries libraries)
{
    TKvProjProperty& property = m_project.Property();
    if (const auto* found = std::ranges::find(kTextColumns, column, &TextColumn::column);
        found != std::end(kTextColumns)) {
        // Compared without regard to case, so text that differs only in case is not written.
        if (text.compare(property.GetString(found->property), Qt::CaseInsensitive) != 0)
            property.SetString(found->property, text);
        return false;
    }

    switch (column) {
    case SummaryColumn::FeeRateFile:
    case SummaryColumn::UnitPriceFile:
        // Skip leaves the linked files as they are, while the other columns are still applied.
        if (libraries == Libraries::Apply) {
            SwitchLinkedFile(
                m_project, column == SummaryColumn::FeeRateFile ? RelatedFileType::FeeRate : RelatedFileType::UnitPrice,
                text);
        }
        return false;
    case SummaryColumn::EditDate:
        property.SetEditDate(ParseDateText(text));
        return false;
    case SummaryColumn::RoadLength:
        property.SetRoadLength(NumberOf(text));
        return false;
    case SummaryColumn::BridgeLength:
        // This length is kept as text, unlike the road length, so an emptied value is replaced by
        // "0" here instead of passing through NumberOf.
        property.SetString(u"BridgeLength", text.isEmpty() ? u"0"_s : text);
        return false;
    case SummaryColumn::ProfitRate:
        m_project.FeeRates().SetOtherRate(RateType::Profit, Currency::FromFloat(NumberOf(text)));
        return true;
    case SummaryColumn::TaxRate:
        // SetOtherRate gets the figure as the manager writes it, 3.41 for 税率3.41; only FZFeeRate
        // is divided by 100 on this side.
        m_project.FeeRates().SetOtherRate(RateType::Tax, Currency::FromFloat(TaxRateOf(text)));
        return true;
    case SummaryColumn::MachineBBFeeRate:
        return ApplyMachineBBFeeRate(NumberOf(text));
    case SummaryColumn::FZFeeRate:
        // Reverses the factor from UpdateManagerSummary: 12.5 in the manager is set as 0.125.
        property.SetFZFeeRate(NumberOf(text) / 100);
        return false;
    // Columns without a case, such as the totals, are the project's to write and are ignored when
    // they come from the manager.
    default:
        return false;
    }
}

bool ProjectSummary::ApplyMachineBBFeeRate(double rate)
{
    // The skip is asked about first, so that it is asked even when the rate is unchanged; with the
    // tests swapped, an equal rate would pass it by.
    if (m_project.BaseData().TakeSkipNextMachineBBEdit() || rate == m_project.Property().GetMachineBBFeeRate())
        return false;
    m_project.Property().SetMachineBBFeeRate(rate);
    // Without real-time calculation the machine prices are left for later, but the caller still
    // learns that totals are stale.
    if (m_project.IsRealTimeCalc())
        m_project.ProjectGLJ().MachineData().CalcAllPrices();
    return true;
}

void ProjectSummary::LoadProgressiveFlags()
{
    const TKvProjBaseData& file = m_project.BaseData();
    TKvProjProperty& property = m_project.Property();
    // A new project has both flags on without a look at the catalogue. For others, anything but
    // "1" leaves the property as it is, so this method switches flags on but never off.
    const auto isOn = [&file](SummaryColumn column) {
        return file.IsNew() || file.Catalogue().GetValue(file.GetManagerRecordID(), column) == u"1";
    };

    if (isOn(SummaryColumn::IsNewProgressiveFee))
        property.SetIsNewProgressiveFee(true);
    if (isOn(SummaryColumn::IsNewSiteConstruct))
        property.SetIsNewSiteConstruct(true);

    // Comes after the flags, because the new progressive fee may only just have been switched on.
    // A scale ID that already agrees ends the work, so formula totals are refreshed only when the
    // scale has changed and is the one named here.
    const int scaleId = m_project.GetBuildProjectFeeFileID();
    if (!property.GetIsNewProgressiveFee() || scaleId == property.GetBuildManageFeeFileID())
        return;
    property.SetBuildManageFeeFileID(scaleId);
    if (file.Catalogue().GetProgressiveFileName(file.BuildProjectID()) == kGansuMinorRoadsScale)
        m_project.BillsData().RefreshFormulaTotals();
}

void ProjectSummary::RegisterRelaFiles(RelatedFileType type)
{
    const TKvProjBaseData& file = m_project.BaseData();
    const int id = file.GetManagerRecordID();
    if (id < 0)
        return;

    std::vector<LibraryFile> files;
    for (const RelatedFile& related : m_project.RelaFiles().Files(type)) {
        const QString fileName = ExpandPathMacros(related.fileName);
        // A ration library is titled by its own file name. The title of a linked file depends on
        // the type alone, and without one the file is left out.
        const QString title =
            type == RelatedFileType::RationLib ? ExtractFileTitle(fileName) : LinkedFileTitle(m_project, type);
        if (!title.isEmpty())
            files.push_back({title, fileName});
    }
    // Ration libraries are handed over even when the list is empty. For the linked types the
    // catalogue is called only with a titled file, which first(1) needs in any case, and only the
    // first one goes.
    if (type == RelatedFileType::RationLib)
        file.Catalogue().SetSectionRelaFiles(id, type, files);
    else if (!files.empty())
        file.Catalogue().SetSectionRelaFiles(id, type, std::span(files).first(1));
}

} // namespace kovalt
