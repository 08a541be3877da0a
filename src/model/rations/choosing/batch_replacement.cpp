/*
 * Finds the rows that share an old ration's code and replaces them in the chosen bills by a ration
 * of another code, usually after the user has picked the bills and confirmed the library. What to
 * look for is copied from the old ration at the start, so replacing that very row does not disturb
 * the search.
 */
#include "model/rations/choosing/batch_replacement.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

namespace kovalt {

// The target library is fixed here; activating another one later does not redirect the
// replacement.
BatchReplacement::BatchReplacement(TKvProject& project, const TKvRationRecord& oldRation)
    : m_project(project)
    , m_code(oldRation.Code())
    , m_adjustState(oldRation.AdjustState())
    , m_oldLibId(oldRation.LibID())
    , m_newLibId(project.RationLibs().ActiveLibID())
{
}

// The rows of apportionment bills number their bills apart from the others.
bool BatchReplacement::HasOldCode(const TKvRationRecord& row) const
{
    return row.IsRation() && !row.IsApportioned() && row.Code() == m_code;
}

QSet<int> BatchReplacement::CandidateBills() const
{
    QSet<int> bills;
    for (const TKvRationRecord& row : m_project.RationData().lmsRations().Records()) {
        // Goes by the code alone, while Apply also compares the library, so a bill listed here may
        // end up with nothing replaced.
        if (HasOldCode(row))
            bills << row.BillsItemID();
    }
    return bills;
}

const TKvRationLib* BatchReplacement::NewLibrary() const
{
    const TKvProjectRationLib* lib = m_project.RationLibs().LibByID(m_newLibId);
    return lib ? lib->RationLib() : nullptr;
}

std::optional<TKvRationLib::FoundRation> BatchReplacement::FindNewRation(const QString& code) const
{
    const TKvRationLib* library = NewLibrary();
    // An empty code or a library that is not open gives no result.
    return library && !code.isEmpty() ? library->FindRation(code) : std::nullopt;
}

bool BatchReplacement::ConfirmLibrary() const
{
    // The old id is mapped before the comparison, and the question appears only if the two still
    // differ.
    return m_project.RationLibs().MapID(m_oldLibId) == m_newLibId ||
           ConfirmOkCancel(u"原定额与新定额不是同一定额库，确定要替换吗？"_s, u"询问"_s);
}

int BatchReplacement::Apply(const QString& newCode, const QSet<int>& billIds, Adjustment adjustment) const
{
    const TKvWaitCursor wait;
    TKvRationData& rations = m_project.RationData();
    const auto targets = rations.lmsRations().Select(
        [&](const TKvRationRecord& row) {
            return HasOldCode(row) && row.LibID() == m_oldLibId && billIds.contains(row.BillsItemID()) &&
                   (adjustment == Adjustment::Any || row.AdjustState() == m_adjustState);
        },
        u"BillsItemID");

    // Opened before the first replacement, so that a single undo takes back the whole batch.
    UndoStep step(m_project.OpManager(), u"批量替换定额"_s);
    int replaced = 0;
    // A row that cannot be replaced is not counted and does not stop the rest.
    for (TKvRationRecord& row : targets)
        replaced += rations.ReplaceRationFromLib(row, newCode, m_newLibId) ? 1 : 0;
    // Without a replacement the step is dropped, which leaves no empty entry to undo, and no
    // change is announced.
    if (replaced == 0)
        step.Cancel();
    else
        rations.DoChange();
    return replaced;
}

} // namespace kovalt
