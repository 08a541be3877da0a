/*
 * Hands the project's decimal settings to a report in two ways: as a temporary table that the
 * template's SQL can read, and as the precision of template items named after a setting. Both take
 * their values from the project's digit manager.
 */
#include "reporting/sources/project_digits.h"

#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "reporting/engine/template/report_template.h"

namespace kovalt {

void BuildDigitsTable(TKvProject& project)
{
    // Each setting becomes a constant with its key as column name, such as "2 AS UnitPriceDigit".
    QStringList columns;
    for (const Digit kind : kAllDigits)
        columns.append(u"%1 AS %2"_s.arg(project.Digits().GetDigit(kind)).arg(DigitKeyName(kind)));
    // Dropping first lets each report see the current settings. The temp prefix keeps the drop
    // away from a table of that name in the project's own database.
    project.GetConnection().ExecuteScript(
        u"DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 AS SELECT %2"_s.arg(kDigitsTable, columns.join(u", ")));
}

void ApplyProjectDigits(ReportTemplate& report, const TKvDigitManager& digits)
{
    // Generic, because the lists hold different types that share Name and ShowInfo. Items with
    // other names keep the template's precision.
    const auto apply = [&digits](auto& item) {
        if (const auto kind = DigitOfKeyName(item.Name))
            item.ShowInfo.Precision = digits.GetDigit(*kind);
    };
    std::ranges::for_each(report.HeadItems, apply);
    std::ranges::for_each(report.TailItems, apply);
    std::ranges::for_each(report.BillContents, apply);
    std::ranges::for_each(report.FlowContents, apply);
    std::ranges::for_each(report.Groups, apply);
    std::ranges::for_each(report.Totals, apply);
    std::ranges::for_each(report.CrossItems, apply, &TCrossContentRec::Content);
    // An area mixes kinds of objects; sums and texts take a precision here, and the other kinds
    // are passed over.
    for (TActiveAreaRec& area : report.ActiveAreas) {
        for (AreaObject& object : area.Objects) {
            if (auto* total = std::get_if<TSumRec>(&object))
                apply(*total);
            else if (auto* text = std::get_if<TTextRec>(&object))
                apply(*text);
        }
    }
}

} // namespace kovalt
