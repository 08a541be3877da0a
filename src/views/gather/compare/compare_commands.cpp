/*
 * Registers one command for each row of a table, and each command opens the compare window in the
 * mode of its row.
 */
#include "views/gather/compare/compare_commands.h"

#include "foundation/messages/guarded.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/gather/compare/project_compare_window.h"

namespace kovalt {

void AddCompareCommands(CommandTable& commands, MainFrame& main)
{
    struct Entry
    {
        QStringView id;
        QString caption;
        QString icon;
        CompareWindowMode mode;
    };
    const Entry entries[] = {
        {u"actnAuditProject", u"造价审核/比较"_s, u"document-compareleft"_s, CompareWindowMode::Bills},
        {u"actnCompareProjects", u"审核/比较表"_s, u"document-compareleft"_s, CompareWindowMode::Bills},
        {u"actnCompareWeights", u"概（预）算项目权重对比表"_s, u"office-chart-bar"_s, CompareWindowMode::Weights},
        {u"actnCompareMaterials", u"主要材料费用权重对比表"_s, u"office-chart-pie"_s, CompareWindowMode::Materials},
        {u"actnAuditChanges", u"原报数据审核表"_s, u"view-list-details"_s, CompareWindowMode::Changes},
    };
    for (const Entry& entry : entries) {
        // The mode is captured by value because the table is gone by the time the command runs.
        // The main window is captured by reference and has to outlive the command. Two rows share
        // the Bills mode and differ only in ID and caption.
        commands.Add(
            Command{.id = entry.id, .caption = entry.caption, .icon = entry.icon, .run = [&main, mode = entry.mode] {
                        TKvProjectCompareForm::ShowProjectCompare(main, mode);
                    }});
    }
}

} // namespace kovalt
