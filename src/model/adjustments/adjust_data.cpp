/*
 * Keeps the six tables of ration adjustments together: it binds them to the project's connection,
 * opens, saves and searches them, and deletes one ration's rows from all six. Look-ups go through
 * indexes that begin with the ration ID, so they work for any ration, while the views show the
 * current one. SetActive opens the tables before it switches the views on, and leaves them open
 * when it switches the views off. The mix methods at the end build on this: balancing works on the
 * rows of the view, the texts on the index.
 */
#include "model/adjustments/adjust_data.h"

#include "data/history/operation_manager.h"
#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "model/adjustments/adjust_texts.h"
#include "model/adjustments/adjust_views.h"
#include "model/adjustments/batch_recording.h"
#include "model/adjustments/line_values.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "model/recycle/recycle_bin.h"
#include "model/resources/project_glj.h"
#include "platform/errors.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr QStringView kByRation = u"idxRationID";

// A ration has a handful of rows in each table, so one index a table serves every look-up.
template <typename Record, typename Test>
Record* FirstOf(const RecordRange<Record>& rows, Test matches)
{
    const auto found = std::find_if(rows.begin(), rows.end(), matches);
    return found != rows.end() ? &*found : nullptr;
}

} // namespace

// After RationID, the index columns set the order in which a ration's rows are read: coefficients
// by CalcOrder, shares by resource code. FindParameter passes RationID and ParamIndex as its key,
// so those two must keep their order.
TKvRAdjustData::TKvRAdjustData(TKvRationData& rations)
    : m_project(rations.Project())
    , m_rations(rations)
    , m_parameters(u"FZAdjust"_s)
    , m_coefficients(u"XSAdjust"_s)
    , m_proportions(u"PBAdjust"_s)
    , m_variants(u"MultiMinorRation"_s)
    , m_variantLines(u"MultiMinorGLJ"_s)
    , m_rates(u"YSRate"_s)
    , m_parametersIndex(m_parameters.AddIndex(kByRation, u"RationID;ParamIndex"))
    , m_coefficientsIndex(m_coefficients.AddIndex(kByRation, u"RationID;CalcOrder;CoeID"))
    , m_proportionsIndex(m_proportions.AddIndex(kByRation, u"RationID;GLJCode"))
    , m_variantsIndex(m_variants.AddIndex(kByRation, u"RationID;ParamIndex;MinorIndex"))
    , m_variantLinesIndex(m_variantLines.AddIndex(kByRation, u"RationID;MinorIndex;GLJID"))
    , m_ratesIndex(m_rates.AddIndex(kByRation, u"RationID"))
    , m_views(std::make_unique<AdjustViews>(*this, rations))
{
    for (TlmDataSet* table : DataSets()) {
        BindTable(*table, m_project.GetConnection(), table->Name());
        m_project.OpManager().AddDataSet(*table);
    }
}

// Defined here because the header only declares AdjustViews and BatchRecording, and unique_ptr
// needs the complete types to delete them.
TKvRAdjustData::~TKvRAdjustData() = default;

// Opening, saving, bulk updates and the save points of a batch go through this list. IsModified
// and DeleteRationAdjustments name the tables themselves, so a further table has to be added there
// as well.
std::array<TlmDataSet*, 6> TKvRAdjustData::DataSets()
{
    return {&m_parameters, &m_proportions, &m_coefficients, &m_variants, &m_variantLines, &m_rates};
}

RecordView<TKvGLJRecord>& TKvRAdjustData::lmvGLJAdjust() const
{
    return m_views->lines;
}

RecordView<TKvFZAdjustRecord>& TKvRAdjustData::lmvFZAdjust() const
{
    return m_views->parameters;
}

RecordView<TKvXSAdjustRecord>& TKvRAdjustData::lmvXSAdjust() const
{
    return m_views->coefficients;
}

RecordView<TKvPBAdjustRecord>& TKvRAdjustData::lmvPBAdjust() const
{
    return m_views->proportions;
}

RecordView<TKvMultiMinorRationRecord>& TKvRAdjustData::lmvMultiMinorRation() const
{
    return m_views->variants;
}

RecordView<TKvMultiMinorGLJRecord>& TKvRAdjustData::lmvMultiMinorGLJ() const
{
    return m_views->variantLines;
}

RecordView<TKvYSRateRecord>& TKvRAdjustData::lmvYSRate() const
{
    return m_views->rates;
}

void TKvRAdjustData::SetActive(bool active)
{
    if (active) {
        for (TlmDataSet* table : DataSets())
            table->Open();
    }
    m_views->SetActive(active);
}

// Asks the views rather than the tables, because the tables stay open after SetActive(false).
bool TKvRAdjustData::GetActive() const
{
    return lmvFZAdjust().Active() && lmvPBAdjust().Active() && lmvGLJAdjust().Active();
}

bool TKvRAdjustData::IsModified() const
{
    return m_parameters.HasChanges() || m_proportions.HasChanges() || m_coefficients.HasChanges() ||
           m_variants.HasChanges() || m_variantLines.HasChanges() || m_rates.HasChanges();
}

void TKvRAdjustData::SaveData()
{
    for (TlmDataSet* table : DataSets()) {
        if (table->Active())
            table->Save();
    }
}

void TKvRAdjustData::ApplyDisplayFormats()
{
    m_views->ApplyDisplayFormats();
}

// Look-ups by ration go through the indexes, so until EndBulkUpdate they can miss rows added
// since.
void TKvRAdjustData::BeginBulkUpdate()
{
    for (TlmDataSet* table : DataSets())
        table->BeginUpdate();
}

void TKvRAdjustData::EndBulkUpdate()
{
    for (TlmDataSet* table : DataSets())
        table->EndUpdate();
}

TKvFZAdjustRecord* TKvRAdjustData::FindParameter(int rationId, int paramIndex) const
{
    return m_parametersIndex.FindRecord({rationId, paramIndex});
}

// CalcOrder stands between RationID and CoeID in the index, so the ID cannot serve as a key and
// the ration's rows are searched one by one.
TKvXSAdjustRecord* TKvRAdjustData::FindCoefficient(int rationId, int coeId) const
{
    return FirstOf(CoefficientsOf(rationId), [&](const TKvXSAdjustRecord& row) { return row.CoeID() == coeId; });
}

// A row that has the number but is not a ration coefficient counts as not found.
TKvXSAdjustRecord* TKvRAdjustData::FindRationCoef(int rationId, RationCoef coef) const
{
    TKvXSAdjustRecord* row = FindCoefficient(rationId, static_cast<int>(coef));
    return row && row->IsRationCoef() ? row : nullptr;
}

// The index sorts by resource code, not by resource ID, hence the search.
TKvPBAdjustRecord* TKvRAdjustData::FindProportion(int rationId, int gljId) const
{
    return FirstOf(ProportionsOf(rationId), [&](const TKvPBAdjustRecord& row) { return row.GLJID() == gljId; });
}

void TKvRAdjustData::DeleteRationAdjustments(int rationId, Recycle recycle)
{
    // `keep` is the recycle bin's method for that type of row. It has to run before Delete, while
    // the row is still in its table.
    const auto deleteRows = [&](auto index, auto keep) {
        for (auto& row : index.Range(rationId)) {
            if (recycle == Recycle::Yes)
                (m_project.RecycleBin().*keep)(row);
            row.Delete();
        }
    };
    deleteRows(m_coefficientsIndex, &TPersistentData::AddXS);
    deleteRows(m_parametersIndex, &TPersistentData::AddFZ);
    deleteRows(m_proportionsIndex, &TPersistentData::AddPB);
    deleteRows(m_ratesIndex, &TPersistentData::AddYSRate);
    deleteRows(m_variantsIndex, &TPersistentData::AddMMr);
    deleteRows(m_variantLinesIndex, &TPersistentData::AddMMg);
}

TKvRationRecord* TKvRAdjustData::CurrentRation() const
{
    return m_rations.CurrentRation();
}

// Null for a ration that is not found, too, so CheckRationLib gives the same warning for both
// cases.
TKvProjectRationLib* TKvRAdjustData::GetRationLib(int rationId) const
{
    const TKvRationRecord* ration = m_rations.FindRation(rationId);
    return ration ? m_project.RationLibs().LibByID(ration->LibID()) : nullptr;
}

bool TKvRAdjustData::CheckRationLib(int rationId, AdjustMessages messages) const
{
    if (HasRationLib(rationId))
        return true;
    if (messages == AdjustMessages::Show)
        ShowWarningMessage(u"找不到相关定额库，无法进行定额调整"_s);
    return false;
}

void TKvRAdjustData::FirstGLJLine()
{
    lmvGLJAdjust().First();
}

// In apportion mode even a parent bill can be edited.
bool TKvRAdjustData::CanEdit() const
{
    return m_rations.IsApportionMode() || !m_project.BillsData().IsCurrentParentBill();
}

void TKvRAdjustData::NotifyAdjustEdit(int rationId, TlmDataRecord* record, AdjustKind kind)
{
    emit AdjustEdit(rationId, record, kind);
}

void TKvRAdjustData::BalanceProportions(int row)
{
    const RecordView<TKvPBAdjustRecord>& view = lmvPBAdjust();
    if (view.RecordCount() < 2 || row < 0)
        return;
    // The last row is followed by the first: of three rows, row 2 gives (2 + 1) % 3 = 0. With
    // shares of 30, 50 and 20, typing 45 into the first makes the others 45 + 20 = 65, so the
    // second takes 35.
    TKvPBAdjustRecord& next = *view.GetRecord((row + 1) % view.RecordCount());
    double others = 0;
    for (const TKvPBAdjustRecord& share : view.Records()) {
        if (share.GLJCode() != next.GLJCode())
            others += share.Proportion();
    }
    constexpr int kNoiseDigits = 8; // 100 - 99.9 is not 0.1 in binary
    // Without the rounding, shares that add up to 100 could leave a tiny negative rest and be
    // refused.
    const double rest = RoundToDigits(kWholeMix - others, kNoiseDigits);
    if (rest < 0) {
        const TProjectGLJ& resources = m_project.ProjectGLJ();
        const TKvPBAdjustRecord& typed = *view.GetRecord(row);
        ShowWarningMessage(u"将[%1]的配合比改为%2会使[%3]的配合比成为%4，配合比不能为负数，已恢复原值。"_s.arg(
            resources.GetName(typed.GLJID()), FloatToStr(typed.Proportion()), resources.GetName(next.GLJID()),
            FloatToStr(rest)));
        throw Abort();
    }
    next.SetProportion(rest);
}

QString TKvRAdjustData::GetProportionText(int rationId) const
{
    QStringList shares;
    for (const TKvPBAdjustRecord& row : ProportionsOf(rationId))
        shares += ShortNumber(row.Proportion());
    return shares.join(u':');
}

QString TKvRAdjustData::GetProportionInfo(int rationId) const
{
    QStringList codes;
    QStringList shares;
    for (const TKvPBAdjustRecord& row : ProportionsOf(rationId)) {
        codes += row.GLJCode();
        shares += FloatToStr(row.Proportion());
    }
    // Both lists come from the same pass, so codes and shares correspond by position. A single arg
    // call fills both places, so a percent sign in a code is not taken for a marker.
    return u"配比[%1]=[%2]"_s.arg(codes.join(u':'), shares.join(u':'));
}

bool TKvRAdjustData::IsRateCode(QStringView code)
{
    constexpr QStringView kAsphalts[] = {u"3001001", u"3001002", u"3001003", u"3001004", u"3001005"};
    return std::ranges::find(kAsphalts, code) != std::end(kAsphalts);
}

// The ration's own rate comes before RYSRate even when it is 0, because the test is for null. With
// YSRate null and RYSRate 4.5 the result is 4.5. Without a row it is 0, which a caller cannot tell
// from a rate of 0.
double TKvRAdjustData::GetYSRateValue(int rationId) const
{
    const TKvYSRateRecord* rate = FindYSRate(rationId);
    if (!rate)
        return 0;
    return rate->IsNull(TKvYSRateRecord::Col::YSRate) ? rate->RYSRate() : rate->YSRate();
}

} // namespace kovalt
