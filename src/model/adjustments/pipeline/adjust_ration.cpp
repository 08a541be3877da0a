// Adjusting a ration: its lines, then its texts, then its fees.

#include "foundation/ascii.h"
#include "foundation/codes/ration_code.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "foundation/numbers/number_texts.h"
#include "foundation/numbers/rounding.h"
#include "libraries/rations/ration_lib.h"
#include "model/adjustments/pipeline/adjust_run.h"
#include "model/adjustments/ration_expert.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/errors.h"

#include <QScopedValueRollback>

namespace kovalt {
namespace {

const QString kProportionMark = u"%P"_s;
const QString kStrengthMark = u"%Z"_s;

bool IsFigure(QChar character)
{
    return ascii::IsDigit(character.unicode()) || character == u'.';
}

/// Whether the coefficient is one of those that choose a concrete's or mortar's grade, such as "C30".
bool ChoosesStrength(int libType, int coeId)
{
    // Indexed by library type, with both ends inclusive: an ID of 100 counts for type 0 (81 to
    // 109) but not for type 1 (60 to 88). The test below runs before the array is read, so any
    // other type gives false instead of an index out of bounds.
    constexpr std::pair<int, int> kRangeByLibType[] = {{81, 109}, {60, 88}};
    if (libType < 0 || libType >= std::ssize(kRangeByLibType))
        return false;
    return coeId >= kRangeByLibType[libType].first && coeId <= kRangeByLibType[libType].second;
}

// The first selected row in the range decides, and later ones are not looked at. Letters are
// stripped from its name, so "C30" gives "30". An empty result, also when the library lacks the
// coefficient, makes GetStrengthText fall back on the library's name.
QString ChosenStrength(const TKvRAdjustData& adjust, int rationId, const TKvProjectRationLib& lib)
{
    for (const TKvXSAdjustRecord& row : adjust.CoefficientsOf(rationId)) {
        if (!row.Selected() || !ChoosesStrength(lib.LibType(), row.CoeID()))
            continue;
        const TrlCoelistRecord* coefficient = lib.RationLib()->FindCoefficient(row.CoeID());
        QString name = coefficient ? coefficient->Name() : QString();
        return name.removeIf([](QChar character) { return !IsFigure(character); });
    }
    return {};
}

/// The grade that the library's name has where its caption has the mark.
QString LibraryStrength(const QString& code, const TKvProjectRationLib& lib)
{
    const std::optional<RationCode> parsed = ParseRationCode(code, lib.CodeLength(), lib.LibType());
    const LibRation* ration = parsed ? lib.RationLib()->Book().FindByIDCode(parsed->code) : nullptr;
    if (!ration) {
        ShowWarningMessage(TKvRationSQLExpert::RefusalText(RationCodeCheck::NotFound, code));
        return {};
    }
    // The position of the mark in the caption is used as a position in the name, so both texts
    // must run alike up to it. With the caption "Slab %Z" and the name "Slab 30 thick" the mark is
    // at 5, the rest is "30 thick" and the result "30". Without a mark the result is empty.
    const auto mark = ration->caption.indexOf(kStrengthMark, 0, Qt::CaseInsensitive);
    const QString rest = mark < 0 ? QString() : ration->name.mid(mark);
    return rest.first(std::ranges::find_if_not(rest, IsFigure) - rest.begin());
}

QString GetStrengthText(const TKvRAdjustData& adjust, const TKvRationRecord& ration, const TKvProjectRationLib& lib)
{
    const QString chosen = ChosenStrength(adjust, ration.ID(), lib);
    return chosen.isEmpty() ? LibraryStrength(ration.Code(), lib) : chosen;
}

QString FillNameParams(const TKvRAdjustData& adjust, const TKvRationRecord& ration, const TKvProjectRationLib& lib)
{
    QString name = ration.MaskName();
    if (!name.contains(u'%'))
        return name;
    // The text marks are filled before the numbers, so that they are gone when the name serves as
    // the pattern for FormatTwoRoundedNumbers. The grade is looked up only if its mark is there,
    // because that search may show a warning.
    name.replace(kProportionMark, adjust.GetProportionText(ration.ID()), Qt::CaseInsensitive);
    if (name.contains(kStrengthMark, Qt::CaseInsensitive))
        name.replace(kStrengthMark, GetStrengthText(adjust, ration, lib), Qt::CaseInsensitive);
    const auto valueOf = [&](int paramIndex) {
        const TKvFZAdjustRecord* parameter = adjust.FindParameter(ration.ID(), paramIndex);
        // A parameter that the ration doesn't have counts as 0.
        return parameter ? parameter->NewValue() : 0;
    };
    return FormatTwoRoundedNumbers(name, valueOf(1), valueOf(2));
}

// A code that already has the mark comes back unchanged, so repeated runs don't pile up marks:
// "1-2" becomes "1-2 改" and stays so.
QString MarkedAsAdjusted(const QString& reportCode)
{
    return reportCode.contains(u'改') ? reportCode : reportCode + u" 改"_s;
}

} // namespace

void TKvRAdjustData::AdjustRation(TKvRationRecord& ration)
{
    WithAdjustedNotice([&] {
        if (RunAdjustments(ration))
            m_rations.CalculateRation(ration, WithBill::Yes);
    });
}

void TKvRAdjustData::AdjustEntry(TKvRationRecord& ration, const QString& entry)
{
    // The entry is set for this one run only. The rollback restores the former value on an
    // exception too, so later runs without an entry skip the quantity checks again.
    const QScopedValueRollback checking(m_entry, std::optional(entry));
    try {
        AdjustRation(ration);
    } catch (const ArithmeticError&) {
        // Each quantity fits, but a fee of the ration or of its bill would not.
        RefuseOutOfRange();
        throw Abort();
    }
}

void TKvRAdjustData::AdjustCurrentRation()
{
    if (TKvRationRecord* ration = CurrentRation())
        AdjustRation(*ration);
}

void TKvRAdjustData::AdjustRations(std::span<TKvRationRecord* const> rations)
{
    WithAdjustedNotice([&] {
        for (TKvRationRecord* ration : rations)
            RunAdjustments(*ration);
        // Fees follow only when the lines of all the rations are done, and each bill is then
        // worked out once. For three plain rations of bill 7 and one of bill 9, RecalcBills gets
        // {7, 9}. An apportioned ration has its bill handled by CalculateRation instead.
        m_rations.CalculateRations(rations);

        std::vector<int> billIds;
        QSet<int> listed;
        for (TKvRationRecord* ration : rations) {
            if (ration->IsApportioned()) {
                m_rations.CalculateRation(*ration, WithBill::Yes);
            } else if (!listed.contains(ration->BillsItemID())) {
                listed.insert(ration->BillsItemID());
                billIds.push_back(ration->BillsItemID());
            }
        }
        if (!billIds.empty())
            m_project.BillsData().RecalcBills(billIds);
    });
}

// True means that the adjust text and the name were written. A ration without lines, or one whose
// library is not open, gives false, and AdjustRation then leaves the fees as they are.
bool TKvRAdjustData::RunAdjustments(TKvRationRecord& ration)
{
    if (!m_rations.GLJData().idxRationID().FindRecord(ration.ID()))
        return false;
    const TKvProjectRationLib* lib = m_project.RationLibs().LibByID(ration.LibID());
    AdjustRun run(*this, ration);
    if (m_entry)
        run.RefuseUnsoundFor(*m_entry);
    if (!lib || !lib->IsOpened()) {
        run.ApplyCustomCoefOnly();
        return false;
    }

    if (m_page == AdjustPage::Coefficients)
        ApplyCoefMinorRation(ration.ID());
    // ApplyAll may throw Abort, and filling the name may show a warning. Both come before the edit
    // begins, so a refused entry leaves the ration's text and name as they were.
    const QString text = run.ApplyAll(*lib);
    const bool keepsName = ration.IsUserRationName() || ration.MaskName().isEmpty();
    const QString name = keepsName ? ration.Name() : FillNameParams(*this, ration, *lib);

    const RecordEdit edit(ration);
    SetAdjustState(ration, text);
    ration.SetName(name);
    return true;
}

void TKvRAdjustData::SetAdjustState(TKvRationRecord& ration, const QString& text)
{
    const RecordEdit edit(ration);
    ration.SetAdjustState(text);
    // An empty text is stored as well, to replace an earlier one, but only a run that has
    // something to say marks the report codes.
    if (text.isEmpty())
        return;
    ration.SetCodeForReport(MarkedAsAdjusted(ration.CodeForReport()));
    ration.SetCodeForReport2(MarkedAsAdjusted(ration.CodeForReport2()));
}

void TKvRAdjustData::WithAdjustedNotice(const std::function<void()>& work)
{
    const auto finish = [this] {
        // The exchange empties the pending ID, so a line is reselected once and not again after
        // the next run.
        if (const std::optional<int> rgljId = std::exchange(m_lineToReselect, std::nullopt))
            lmvGLJAdjust().Locate(u"RGLJID", *rgljId);
        emit Adjusted();
    };
    try {
        work();
    } catch (...) {
        // Listeners get the signal after a failed run too, and the exception then goes on to the
        // caller.
        finish();
        throw;
    }
    finish();
}

} // namespace kovalt
