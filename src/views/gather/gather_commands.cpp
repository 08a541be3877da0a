#include "views/gather/gather_commands.h"

#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/gather/compare/compare_commands.h"
#include "views/gather/gathering_window.h"

namespace kovalt {

void AddGatherCommands(CommandTable& commands, MainFrame& main)
{
    struct Entry
    {
        QStringView id;
        QString caption;
        GatherWindowType type;
    };
    const Entry entries[] = {
        {u"actnGatherProjects", u"建设项目汇总"_s, GatherWindowType::Whole},
        {u"actnGatherBudgetSummary", u"总概预算汇总表"_s, GatherWindowType::Whole},
        {u"actnGatherUnitPriceTotals", u"建设项目分项(清单)单价汇总表"_s, GatherWindowType::UnitPriceTotals},
        {u"actnGatherPriceDeviation", u"单价偏差对比表"_s, GatherWindowType::Deviation},
        {u"actnGatherPriceDeviationDetail", u"单价偏差对比表（详细）"_s, GatherWindowType::DetailedDeviation},
        {u"actnGatherResourceWeights", u"总工料机权重汇总表"_s, GatherWindowType::Resources},
        {u"actnGatherIndicatorPrices", u"指标单价汇总表"_s, GatherWindowType::Indicators},
        {u"actnGatherListUnitPrices", u"总工程量清单单价汇总表"_s, GatherWindowType::UnitPrices},
        {u"actnGatherProjectBills", u"总工程项目清单预算汇总表"_s, GatherWindowType::ProjectItems},
    };
    for (const Entry& entry : entries) {
        commands.Add(Command{.id = entry.id, .caption = entry.caption, .run = [&main, type = entry.type] {
                                 TKvProjectGatherForm::ShowProjectGather(main, type);
                             }});
    }
    AddCompareCommands(commands, main);
}

} // namespace kovalt
