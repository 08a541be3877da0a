/*
 * Registers the menu commands that open the gathering window, then those of the compare windows.
 * Each table entry pairs a command with a window type and, where needed, a project family, and
 * running the command hands both to ShowProjectGather.
 */
#include "views/gather/gather_commands.h"

#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/gather/compare/compare_commands.h"
#include "views/gather/gathering_window.h"

namespace kovalt {

void AddGatherCommands(CommandTable& commands, MainFrame& main)
{
    // The sheets of bills budgets gather a whole construction project, and are not offered over a section.
    enum class Offered { Always, WithoutProjectWindow };
    struct Entry
    {
        QStringView id;
        QString caption;
        GatherWindowType type;
        Offered offered = Offered::Always;
        std::optional<ProjectType> family = {};
    };
    // Two entries open the same type, Whole: the second also names the budget family, which the
    // window then uses in place of that of the project in front.
    const Entry entries[] = {
        {u"actnGatherProjects", u"建设项目汇总"_s, GatherWindowType::Whole},
        {u"actnGatherBudgetSummary", u"总概预算汇总表"_s, GatherWindowType::Whole, Offered::Always,
         ProjectType::Budget},
        {u"actnGatherUnitPriceTotals", u"建设项目分项(清单)单价汇总表"_s, GatherWindowType::UnitPriceTotals},
        {u"actnGatherPriceDeviation", u"单价偏差对比表"_s, GatherWindowType::Deviation},
        {u"actnGatherPriceDeviationDetail", u"单价偏差对比表（详细）"_s, GatherWindowType::DetailedDeviation},
        {u"actnGatherResourceWeights", u"总工料机权重汇总表"_s, GatherWindowType::Resources},
        {u"actnGatherIndicatorPrices", u"指标单价汇总表"_s, GatherWindowType::Indicators},
        {u"actnGatherListUnitPrices", u"总工程量清单单价汇总表"_s, GatherWindowType::UnitPrices,
         Offered::WithoutProjectWindow},
        {u"actnGatherProjectBills", u"总工程项目清单预算汇总表"_s, GatherWindowType::ProjectItems,
         Offered::WithoutProjectWindow},
    };
    for (const Entry& entry : entries) {
        // Stays empty for entries that are always offered. For the others the front window is
        // looked up at each call, so the answer follows the windows as they open and close.
        std::function<bool()> visible;
        if (entry.offered == Offered::WithoutProjectWindow)
            visible = [&main] { return main.ActiveFrame() == nullptr; };
        // The table is gone once this function returns, so type and family are captured by value.
        // The main frame is captured by reference and must outlive the commands.
        commands.Add(Command{.id = entry.id,
                             .caption = entry.caption,
                             .visible = visible,
                             .run = [&main, type = entry.type, family = entry.family] {
                                 TKvProjectGatherForm::ShowProjectGather(main, type, family);
                             }});
    }
    AddCompareCommands(commands, main);
}

} // namespace kovalt
