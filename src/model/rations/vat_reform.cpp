#include "model/rations/vat_reform.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/progress.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_libs.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {

void ConvertToVat(TKvProject& project)
{
    const TKvWaitCursor wait;
    const ProgressScope progress(100, u"调整营改增，请稍候>>>"_s);
    const auto status = qScopeGuard([] { SetMainStatusProgress(0, u"就绪"_s); });
    const UndoStep step(project.OpManager(), u"调整营改增"_s);

    SetProgressMessage(u"正在替换定额库..."_s);
    project.RationLibs().SwitchToVatReformLibs();
    StepProgress(30, u"正在重新计算定额基价..."_s);
    project.GLJData().RecalcBasePriceLines();
    StepProgress(10, u"正在调整利润税金..."_s);
    project.FeeRates().SetDefaultProfitAndTax();
    // The base prices have changed even if the rates have not.
    project.FeeRates().MarkRatesChanged();
    project.FeeRates().ReloadRates();
}

} // namespace kovalt
