#include "reporting/engine/formula/field_reading.h"

#include "reporting/engine/formula/formula_parser.h"

#include <unordered_set>

namespace kovalt {
namespace {

using FieldSet = std::unordered_set<const TFieldRec*>;

void AddItems(FieldSet& read, const std::ranges::range auto& items)
{
    for (const auto& item : items)
        read.insert(item.Field);
}

void AddAreaObjects(FieldSet& read, const std::deque<TActiveAreaRec>& areas)
{
    for (const TActiveAreaRec& area : areas) {
        for (const AreaObject& object : area.Objects) {
            if (const auto* text = std::get_if<TTextRec>(&object))
                read.insert(text->Field);
            else if (const auto* total = std::get_if<TSumRec>(&object))
                read.insert(total->Field);
        }
    }
}

// What the items of the template show, sum, plot or compare.
void AddItemFields(FieldSet& read, const ReportTemplate& report)
{
    AddItems(read, report.Titles);
    AddItems(read, report.HeadItems);
    AddItems(read, report.TailItems);
    AddItems(read, report.FlowContents);
    AddItems(read, report.BillContents);
    AddItems(read, report.Totals);
    for (const TVerticalColumn& strip : report.VerticalColumns)
        AddItems(read, strip.Items);
    for (const TCrossContentRec& item : report.CrossItems)
        read.insert(item.Content.Field);
    for (const TGroupRec& group : report.Groups)
        read.insert({group.JudgeField, group.SumField});
    for (const TFigRec& chart : report.Charts)
        read.insert(chart.DataFields.begin(), chart.DataFields.end());
    AddAreaObjects(read, report.ActiveAreas);
    read.insert(report.Flow.RowHeightFields.begin(), report.Flow.RowHeightFields.end());
    read.insert(report.MasterIDFields.begin(), report.MasterIDFields.end());
    read.insert(report.DetailIDFields.begin(), report.DetailIDFields.end());
}

// Every field that a formula names is taken as read, even one that it only writes: a formula runs as a whole, and the
// functions that fill or rearrange fields expect them to hold their rows in Values. A formula that does not parse never
// runs.
FieldSet FormulaFields(ReportTemplate& report)
{
    FieldSet read;
    for (const FormulaItem& formula : report.Formulas) {
        if (!CheckFormulaSyntax(formula.Expression))
            continue;
        for (const FormulaStep& step :
             ConvertFormula(formula.Expression, report).value_or(std::vector<FormulaStep>())) {
            if (const auto* operand = std::get_if<FormulaOperand>(&step))
                read.insert(operand->field);
        }
    }
    return read;
}

// The first field of a part gives its rows and, being null, marks a row blank.
void AddRowFields(FieldSet& read, const ReportTemplate& report)
{
    for (const ReportStream* stream : {&report.BillData, &report.FlowData}) {
        if (!stream->Fields.empty())
            read.insert(stream->Fields.front());
    }
}

} // namespace

void MarkHowFieldsAreRead(ReportTemplate& report, std::span<const int> hostFieldIDs)
{
    const FieldSet formulas = FormulaFields(report);
    FieldSet read = formulas;
    AddItemFields(read, report);
    AddRowFields(read, report);
    // Matching details to their masters rewrites the values of the flow.
    const bool rowsMove = !report.MasterIDFields.empty() || !report.DetailIDFields.empty();
    for (TFieldRec& field : report.Fields) {
        field.Unread = !read.contains(&field) && std::ranges::count(hostFieldIDs, field.ID) == 0;
        field.Compact = !field.Unread && !rowsMove && !formulas.contains(&field);
    }
}

} // namespace kovalt
