#include "projects/global_digits.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/strings.h"

namespace kovalt {

void FollowGlobalDigits(TKvProjList& projects)
{
    std::vector<TKvProject*> followers;
    for (int index = 0; index < projects.Count(); ++index) {
        TKvProject* project = projects.GetItem(index).Project();
        if (project && !project->IsBackgroundOpen() && !project->Digits().IsAlone()) {
            project->Digits().ApplyDisplayFormats();
            followers.push_back(project);
        }
    }

    const bool anyRealTime = GetConfigInfo().GetBillsRealTimeCalc() || GetConfigInfo().GetBudgetRealTimeCalc();
    if (followers.empty() || !anyRealTime || !ConfirmOkCancel(u"是否对有需要的项目进行造价计算？"_s, u"询问"_s))
        return;
    for (TKvProject* project : followers) {
        if (!project->IsRealTimeCalc())
            continue;
        const UndoStep step(project->OpManager(), u"造价计算"_s);
        project->BillsData().CalculateAll();
    }
}

} // namespace kovalt
