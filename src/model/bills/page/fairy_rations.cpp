/*
 * Adds a list of ration codes, in order, to whichever of two pages is in front, and does nothing
 * on other pages.
 */
#include "model/bills/page/fairy_rations.h"

#include "data/history/operation_manager.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

namespace kovalt {

int AddFairyRations(TKvProject& project, const QStringList& codes, int feeKind)
{
    // Read once, so every code goes to the same kind of list.
    const ProjectPage page = project.ActiveView();
    if ((page != ProjectPage::Bills && page != ProjectPage::Apportionment) || codes.isEmpty())
        return 0;
    const UndoStep step(project.OpManager(), u"生成定额"_s);
    int added = 0;
    for (const QString& code : codes) {
        const bool done = page == ProjectPage::Bills
                              ? project.RationData().AddRation(
                                    code, {.feeKind = feeKind, .feeKindRule = FeeKindRule::AsGiven}) != nullptr
                              : project.FTBillsData().AppendRationWithKind(code, feeKind) != nullptr;
        // A code that yields no ration is left out of the count, and the loop goes on.
        added += done ? 1 : 0;
    }
    return added;
}

} // namespace kovalt
