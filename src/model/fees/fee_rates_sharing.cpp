// How changes of the rates travel between the projects that use one fee-rate file.

#include "model/fees/fee_rates.h"

#include "model/fees/fee_calc.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/project.h"

namespace kovalt {

using Subject = SharedFeeChange::Subject;

void TKvFeeRates::InstallSharing()
{
    // Rows stored by ApplySharedChange come through here as well. The receiving project thus marks
    // its rates as waiting too, while NotifyChange stays silent.
    m_fees.AfterRecordChanged = [this](TlmDataRecord& row) {
        m_ratesWaiting = true;
        NotifyChange({Subject::Fees, &row});
    };
    m_fees.AfterDeleteRecord = [this](TlmDataRecord&) { m_ratesWaiting = true; };
    m_params.AfterRecordChanged = [this](TlmDataRecord& row) { NotifyChange({Subject::FeeParams, &row}); };
    m_crossBlocks.AfterRecordChanged = [this](TlmDataRecord& row) { NotifyChange({Subject::FeeCrossBlock, &row}); };
    m_stdCache.AfterRecordChanged = [this](TlmDataRecord& row) { NotifyChange({Subject::FeesStdCache, &row}); };
}

void TKvFeeRates::NotifyChange(const SharedFeeChange& change)
{
    // Breaks the circle: a change taken from the file must not be sent back to it.
    if (!m_sharedUpdate)
        m_project.FeeRateLib().ForwardChange(change);
}

void TKvFeeRates::ApplySharedChange(const SharedFeeChange& change)
{
    // Skipped while a shared update is already running, and while the tables are not active.
    if (m_sharedUpdate || !IsActive())
        return;
    const auto unshared = SharedUpdate();
    switch (change.subject) {
    case Subject::Fees:
        // The subject alone tells the type of the row. Each cast must match the table that
        // InstallSharing pairs with that subject.
        StoreFeeKind(m_fees, static_cast<const FeeRecord&>(*change.row));
        break;
    case Subject::FeesStdCache:
        StoreFeeKind(m_stdCache, static_cast<const FeeRecord&>(*change.row));
        break;
    case Subject::FeeParams:
        ApplySharedParam(static_cast<const FeeParamRecord&>(*change.row));
        break;
    case Subject::FeeCrossBlock:
        // Those are taken only when the whole file is read.
        break;
    // Going through the setter compares the coefficient, marks the rates and emits OthersChanged
    // just as for a local edit.
    case Subject::CompositeRate:
        SetCompositeRate(change.value.ToDouble());
        break;
    case Subject::ColdHighRates:
        SetColdHighRates(change.value.ToBool());
        break;
    case Subject::RationPriceRatio:
        SetRationPriceRatio(change.value.ToDouble());
        break;
    }
}

void TKvFeeRates::ApplySharedParam(const FeeParamRecord& source)
{
    // Matched by both numbers. A parameter that this project lacks is dropped, not added.
    FeeParamRecord* row = FindFeeParam(source.ID(), source.MinorID());
    if (!row)
        return;
    {
        const RecordEdit edit(*row);
        CopyFeeRow(*row, source);
    }
    // The altitude depends on this parameter, so it is updated once the edit scope above has
    // closed and before listeners are told.
    if (row->ID() == FeeItemID::Highland)
        m_project.FeeCalc().UpdateAltitude();
    emit ParamsChanged();
}

} // namespace kovalt
