/*
 * Holds a project's fee tables and hands their rates to the calculation. SetActive binds and opens
 * the tables, repairs them and saves the repairs. Rates reach the calculation when they are loaded
 * into m_data, one set for the budget and one for the tender: ReloadRates then recalculates the
 * project if something changed, while TakeUpRates leaves the sums alone. Both end in
 * MarkRatesTaken, which notes the operations made at the old rates, so that FollowHistory can tell
 * when undo or redo calls for a recalculation.
 */
#include "model/fees/fee_rates.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/version.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "model/bills/bills_data.h"
#include "model/project/data_module.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/resources/project_glj.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kDoublePrecisionVersion = u"10.1.3.955";

// Code 5 gives "(05)" followed by the name. Passing both values to one arg() call keeps a "%1"
// inside a name from being replaced.
QString FeeKindText(const FeeRecord& kind)
{
    return u"(%1)%2"_s.arg(QString::number(kind.Code()).rightJustified(2, u'0'), kind.Name());
}

QString DisplayCode(int code)
{
    const DefaultFeeKind* kind = LookupFeeKindTable(code);
    return kind ? kind->displayCode.toString() : QString::number(code);
}

// Relies on the column numbers from Value201 to Sum3 being consecutive. A column inserted between
// them would count as statutory and escape the tender coefficient.
bool IsStatutory(FloatColumn column)
{
    return column >= FeeRecord::Col::Value201 && column <= FeeRecord::Col::Sum3;
}

} // namespace

TKvFeeRates::TKvFeeRates(TKvProject& project)
    : m_project(project)
    , m_fees(u"Fees"_s)
    , m_params(u"FeeParams"_s)
    , m_others(u"FeeOthers"_s)
    , m_crossBlocks(u"FeeCrossBlock"_s)
    , m_estimateRates(u"EstimateFeeRate"_s)
    , m_stdCache(u"FeesStdCache"_s)
    , m_byCode(m_fees.AddIndex(u"idxCode", u"Code"))
    , m_paramsInOrder(m_params.AddIndex(u"idxSerialNo", u"SerialNo;MinorID"))
    , m_view(m_fees, u"idxCode"_s)
{
    InstallSharing();
    InstallEditRules();
}

TKvFeeRates::~TKvFeeRates() = default;

void TKvFeeRates::SetActive(bool active)
{
    if (active == IsActive())
        return;
    for (TlmDataSet* table : m_tables) {
        if (active)
            m_project.DM().BindForgivingTable(*table, table->Name());
        table->SetActive(active);
    }
    // The view shows m_fees, so it opens after the tables. The repairs come last because they need
    // the tables open.
    m_view.SetActive(active);
    if (active)
        PrepareOpenedTables();
}

// The repairs are made again at each opening, so they do not count as changes.
void TKvFeeRates::PrepareOpenedTables()
{
    const auto unshared = SharedUpdate();
    RenumberParams();
    if (CompareVersionText(m_project.BaseData().StoredFileVersion(), kDoublePrecisionVersion) < 0) {
        for (ProjectFeeRecord& kind : m_fees.Records())
            kind.RoundLegacyRates();
    }
    if (m_stdCache.RecordCount() == 0)
        FillStdCacheFromFees();
    // Without this Save, HasPendingChanges would report the repairs as edits.
    Save();
    m_ratesWaiting = false;
}

void TKvFeeRates::RenumberParams()
{
    // A single row with SerialNo 0 causes the whole table to be renumbered from the defaults, and
    // rows whose ID has no default are then deleted. If no row has 0, such rows are left in place.
    if (m_params.Select([](const FeeParamRecord& row) { return row.SerialNo() == 0; }).empty())
        return;
    for (FeeParamRecord& row : m_params.Records()) {
        if (const std::optional<int> serialNo = GetDefaultParamSerialNo(row.ID()))
            row.SetSerialNo(*serialNo);
        else
            row.Delete();
    }
}

// The standard's values are derived, and may be taken from the fee-rate file without anything having been edited.
bool TKvFeeRates::HasPendingChanges() const
{
    return m_databaseChanged || std::ranges::any_of(m_tables, [this](const TlmDataSet* table) {
               return table != &m_stdCache && table->HasChanges();
           });
}

void TKvFeeRates::Save()
{
    if (!IsActive())
        return;
    for (TlmDataSet* table : m_tables)
        table->Save();
    m_databaseChanged = false;
}

int TKvFeeRates::RateDigits() const
{
    return m_project.Digits().GetRateDigit();
}

void TKvFeeRates::LoadRateArrays(Side side)
{
    // The |= keeps a change found earlier. With a plain assignment, an unchanged tender side would
    // hide a change on the budget side.
    m_ratesChanged |= m_data[static_cast<int>(side)].Load(m_fees, m_others.GetRecord(0), side, RateDigits());
}

void TKvFeeRates::LoadAllRateArrays()
{
    if (!IsActive())
        return;
    LoadRateArrays(Side::Budget);
    LoadRateArrays(Side::Tender);
}

void TKvFeeRates::ReloadRates()
{
    LoadAllRateArrays();
    // Has to be tested before MarkRatesTaken, which resets the flag.
    if (m_ratesChanged)
        RecalcInRealTime();
    MarkRatesTaken();
}

void TKvFeeRates::TakeUpRates()
{
    LoadAllRateArrays();
    MarkRatesTaken();
}

void TKvFeeRates::FollowHistory(int operationNumber)
{
    // An operation up to the noted number was made at old rates, so undoing or redoing it may
    // bring back sums worked out with them. If the note is 12, operation 12 triggers a
    // recalculation and 13 does not.
    if (operationNumber <= m_lastOperationAtOldRates)
        RecalcInRealTime();
}

void TKvFeeRates::RecalcInRealTime()
{
    if (!m_project.IsFullyOpen() || !m_project.IsRealTimeCalc())
        return;
    m_project.ProjectGLJ().RecalcAllPrices();
    m_project.BillsData().CalculateAll();
    SetMainStatusProgress(100);
}

void TKvFeeRates::MarkRatesTaken()
{
    using enum TlmOperationManager::Direction;
    if (m_ratesChanged) {
        // Both lists count, because an undone operation can still be redone. The note takes the
        // highest number found and never falls.
        for (const auto direction : {Undo, Redo}) {
            for (const TlmOperationManager::Listed& operation : m_project.OpManager().GetOperationList(direction))
                m_lastOperationAtOldRates = std::max(m_lastOperationAtOldRates, operation.number);
        }
    }
    m_ratesChanged = m_ratesWaiting = false;
}

double TKvFeeRates::GetTenderCoefficient() const
{
    return m_project.Property().GetFeeTenderXS();
}

void TKvFeeRates::ApplyTenderCoefficient()
{
    const double coefficient = GetTenderCoefficient();
    const int digits = RateDigits();
    {
        // The budget rates stay as they are, and a fee-rate file has no others.
        const auto unshared = SharedUpdate();
        // Puts m_ratesWaiting back to its present value when the block ends, so writing the tender
        // columns leaves it as it was. EditOthers runs after the block and is not covered by this.
        const QScopedValueRollback keepWaiting(m_ratesWaiting);
        const ControlsLock lock(m_fees);
        for (ProjectFeeRecord& kind : m_fees.Records()) {
            const RecordEdit edit(kind);
            for (const FloatColumn column : FeeRecord::RateColumns()) {
                // Rounding comes before the multiplication, and the product is stored unrounded.
                // With 2 digits and a coefficient of 0.9, 3.456 becomes 3.46 and then 3.114, while
                // a statutory rate stays at 3.46.
                const Extended rate = RoundDoubleTo(-digits, RoundMode::Nearest, kind.Get(column));
                kind.Set(ProjectFeeRecord::OnSide(column, Side::Tender),
                         static_cast<double>(IsStatutory(column) ? rate : rate * coefficient));
            }
        }
    }

    const TKvProjProperty& property = m_project.Property();
    // Each of the three percentages follows the coefficient only if its own property says so.
    // Otherwise the tender takes the budget percentage as it is.
    const auto bid = [&](Currency percent, bool scaled) {
        return scaled ? Currency::FromFloat(percent.ToExtended() * coefficient) : percent;
    };
    EditOthers([&](FeeOthersRecord& others) {
        others.SetTenderEquipmentFee(bid(others.EquipmentFee(), property.GetIsTenderEquipmentFee()));
        others.SetTenderProfit(bid(others.Profit(), property.GetIsTenderProfit()));
        others.SetTenderTax(bid(others.Tax(), property.GetIsTenderTax()));
    });
}

std::vector<FeeKindEntry> TKvFeeRates::GetFeeKindList() const
{
    std::vector<FeeKindEntry> kinds;
    for (const ProjectFeeRecord& kind : FeeKinds())
        kinds.push_back({kind.Code(), FeeKindText(kind)});
    // Sorts by display code as text, so "10" comes before "9". Kinds with equal codes keep their
    // order from FeeKinds().
    std::ranges::stable_sort(kinds, std::less(), [](const FeeKindEntry& kind) { return DisplayCode(kind.code); });
    return kinds;
}

QString TKvFeeRates::GetFeeKindText(int code) const
{
    const ProjectFeeRecord* kind = FindFeeKind(code);
    return kind ? FeeKindText(*kind) : QString();
}

FeeParamRecord* TKvFeeRates::FindFeeParam(int itemId, int minorId) const
{
    return m_params.Locate(u"ID;MinorID", {itemId, minorId});
}

void TKvFeeRates::FillStdCacheFromFees()
{
    for (const ProjectFeeRecord& kind : FeeKinds())
        StoreFeeKind(m_stdCache, kind);
}

void TKvFeeRates::UpdateStdCache(std::optional<int> itemId)
{
    const std::optional<FloatColumn> column = itemId ? FeeRecord::ItemColumn(*itemId) : std::nullopt;
    // Copies just the item's column if the cache already has rows. An empty cache, a missing
    // itemId or an item without a column leads to a full copy instead.
    if (column && m_stdCache.RecordCount() > 0) {
        for (const ProjectFeeRecord& kind : FeeKinds())
            EditFeeKind(m_stdCache, kind, [&](FeeRecord& cached) { cached.Set(*column, kind.Get(*column)); });
    } else {
        FillStdCacheFromFees();
    }
    // The sums depend on the columns, so both paths need them worked out again, even when a single
    // column was copied.
    for (FeeRecord& cached : m_stdCache.Records()) {
        const RecordEdit edit(cached);
        cached.UpdateSums();
    }
}

} // namespace kovalt
