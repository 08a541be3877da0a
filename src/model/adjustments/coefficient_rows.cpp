// The coefficients that a ration offers, and which of them are ticked.

#include "data/history/operation_manager.h"
#include "foundation/numbers/typed_figures.h"
#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_lib.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/adjust_texts.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"

#include <algorithm>

namespace kovalt {
namespace {

// Main and Custom rows both get this order, so only their CoeID tells them apart.
constexpr int kRationCoefOrder = 1000;

// Work in a tunnel priced by a ration for the open air: every ration of a budget library offers it.
constexpr int kTunnelCoefficient = 10003;
constexpr int kTunnelOrder = 100;
constexpr int kFirstLibTypeWithoutTunnel = 2;

// The library's conditions for bought concrete.
constexpr int kFirstFixedCoefficient = 749;
// Both ends belong to the range, which makes five conditions.
constexpr int kLastFixedCoefficient = 753;

// Null if the ration has no library, the library is not open or it lacks the coefficient. Callers
// then show an empty text.
const TrlCoelistRecord* LibraryCoefficient(const TKvRAdjustData& adjust, const TKvXSAdjustRecord& row)
{
    const TKvProjectRationLib* lib = adjust.GetRationLib(row.RationID());
    return lib && lib->IsOpened() ? lib->RationLib()->FindCoefficient(row.CoeID()) : nullptr;
}

} // namespace

// Keeps one row per ration and CoeID by refilling an existing row instead of adding another. The
// row is left unticked in both cases, even if it was ticked before, so a caller that wants it
// applied must tick it afterwards.
TKvXSAdjustRecord& TKvRAdjustData::SetRationCoefFactors(int rationId, RationCoef coef, const GLJFactors& factors)
{
    const auto fill = [&](TKvXSAdjustRecord& row) {
        row.SetRationID(rationId);
        row.SetCoeID(static_cast<int>(coef));
        row.SetSelected(false);
        row.SetCalcOrder(kRationCoefOrder);
        row.SetFlag(CoefFlag::Ration);
        row.SetData(FormatGLJFactors(factors));
    };
    TKvXSAdjustRecord* row = FindCoefficient(rationId, static_cast<int>(coef));
    if (!row)
        return *m_coefficients.AddRecord(fill);
    const RecordEdit edit(*row);
    fill(*row);
    return *row;
}

void TKvRAdjustData::AddDefaultCoefRows(int rationId, const TKvProjectRationLib& lib)
{
    // The last condition keeps a repeated call from adding the row twice.
    if (lib.IsOpened() && lib.LibType() < kFirstLibTypeWithoutTunnel && lib.HasCoefficient(kTunnelCoefficient) &&
        !FindCoefficient(rationId, kTunnelCoefficient)) {
        // Flag is not set, and null counts as Library, so CoefName and CoefContent look this row
        // up in the library.
        m_coefficients.AddRecord([&](TKvXSAdjustRecord& row) {
            row.SetRationID(rationId);
            row.SetCoeID(kTunnelCoefficient);
            row.SetCalcOrder(kTunnelOrder);
            row.SetSelected(false);
        });
    }
    SetRationCoef(rationId, RationCoef::Custom);
}

void TKvRAdjustData::UncheckGroupSiblings(const TKvXSAdjustRecord& row)
{
    // Ungrouped rows all have GroupIdx 0. Without this exit they would count as one group and
    // untick each other.
    if (!row.IsGrouped())
        return;
    for (TKvXSAdjustRecord& other : CoefficientsOf(row.RationID())) {
        if (&other != &row && other.GroupIdx() == row.GroupIdx())
            other.SetSelected(false);
    }
}

// An idCode of 0 leaves the ticks alone. Otherwise every grouped row is set or cleared, whatever
// its group: with idCode 12, a row with Param 12 is ticked and one with Param 15 is unticked.
// Ungrouped rows keep their ticks.
void TKvRAdjustData::SelectCoefsByIDCode(int rationId, int idCode)
{
    if (idCode == 0)
        return;
    for (TKvXSAdjustRecord& row : CoefficientsOf(rationId)) {
        if (row.IsGrouped())
            row.SetSelected(row.Param() == idCode);
    }
}

void TKvRAdjustData::SelectFixedCoefs(int rationId)
{
    for (TKvXSAdjustRecord& row : CoefficientsOf(rationId)) {
        if (row.CoeID() >= kFirstFixedCoefficient && row.CoeID() <= kLastFixedCoefficient)
            row.SetSelected(true);
    }
}

bool TKvRAdjustData::NeedsRationCoef() const
{
    const auto rows = CoefficientsOf(m_rations.CurrentRationID());
    // Also true when the ration has no coefficient rows at all. A single row of the ration's own,
    // Main or Custom, makes it false.
    return std::none_of(rows.begin(), rows.end(), [](const TKvXSAdjustRecord& row) { return row.IsRationCoef(); });
}

QString TKvRAdjustData::CoefName(const TKvXSAdjustRecord& row) const
{
    // The ration's own rows have no entry in the library, so their names are fixed here.
    if (row.IsRationCoef())
        return row.CoeID() == static_cast<int>(RationCoef::Main) ? u"主定额乘系数"_s : u"自定义系数"_s;
    const TrlCoelistRecord* coefficient = LibraryCoefficient(*this, row);
    return coefficient ? coefficient->Name() : QString();
}

QString TKvRAdjustData::CoefContent(const TKvXSAdjustRecord& row) const
{
    if (row.IsRationCoef())
        return row.Data();
    const TrlCoelistRecord* coefficient = LibraryCoefficient(*this, row);
    return coefficient ? coefficient->Content() : QString();
}

bool TKvRAdjustData::TypeCoefFactor(TKvXSAdjustRecord& row, FactorPart part, const QString& text)
{
    if (!row.IsRationCoef() || !CanEdit())
        return false;
    // Blank text stands for the factor 1, so emptying a cell takes its factor away. Text that
    // can't be read as a number is refused and nothing changes.
    const std::optional<Extended> factor = Trim(text).isEmpty() ? 1 : ReadTypedFigure(text);
    if (!factor)
        return false;
    // The other parts are read back from Data, so only the typed one is replaced.
    GLJFactors factors = ParseGLJFactors(row.Data()).factors;
    factors.Set(part, RequireFinite(*factor));

    try {
        const UndoStep step(m_project.OpManager(), u"修改系数"_s);
        // Declared after step and so destroyed before it: the record's edit ends while the undo
        // step is still open.
        const RecordEdit edit(lmvXSAdjust(), row);
        row.SetData(FormatGLJFactors(factors, kAdjustSeparator));
        // The tick follows the factors: an entry that differs from the defaults switches the row
        // on, and one that brings back all the defaults switches it off.
        row.SetSelected(factors != GLJFactors{});
    } catch (const Abort&) {
        // The user has been told why, and the step has put the factors back.
        return false;
    }
    return true;
}

} // namespace kovalt
