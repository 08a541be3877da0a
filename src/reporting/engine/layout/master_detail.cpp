/*
 * Matches flow rows to master records by their ID fields and rewrites the flow fields in place.
 * Rows are compared through the text keys of RowKey. DropOrphanDetails filters rows out, while
 * AlignMasterDetail reorders them and fills gaps so that each master owns one unbroken run, whose
 * lengths it returns. Both get the fields to rewrite from FlowRowFields, because fields left out
 * would no longer line up with the others.
 */
#include "reporting/engine/layout/master_detail.h"

#include "reporting/engine/data/value_text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <set>

namespace kovalt {

namespace {

/// For each master record, the flow rows that it owns.
using DetailRows = std::vector<std::vector<int>>;

std::vector<QString> KeysOf(const std::vector<TFieldRec*>& idFields)
{
    // Needs at least one field, which HasMasters ensures; the first one's count sets the number of
    // rows.
    std::vector<QString> keys;
    for (int row = 0; row < idFields.front()->Count(); ++row)
        keys.push_back(RowKey(idFields, row));
    return keys;
}

/// The fields that hold a value per flow row: the flow part's own that are read, and those that formulas filled for it
/// to show, plot or sum.
std::set<TFieldRec*> FlowRowFields(ReportTemplate& report)
{
    // Being a set, it holds a field once however many items use it. Callers rewrite every field in
    // it, and a second pass would apply old row numbers to values already moved.
    std::set<TFieldRec*> fields;
    std::ranges::copy_if(report.FlowData.Fields, std::inserter(fields, fields.end()),
                         [](const TFieldRec* field) { return !field->Unread; });
    // The ID fields are included even if marked Unread, since the keys are built from them.
    fields.insert(report.DetailIDFields.begin(), report.DetailIDFields.end());

    const int rowCount = report.DetailIDFields.front()->Count();
    const auto add = [&](TFieldRec* field) {
        // A field counts as one of the flow only if it has as many values as there are rows. Bill
        // fields are ruled out by name of list, as their count may match by chance.
        if (field && field->Count() == rowCount && std::ranges::count(report.BillData.Fields, field) == 0)
            fields.insert(field);
    };
    for (const TContentRec& item : report.FlowContents)
        add(item.Field);
    for (const TCrossContentRec& item : report.CrossItems)
        add(item.Content.Field);
    for (const TGroupRec& group : report.Groups) {
        add(group.JudgeField);
        add(group.SumField);
    }
    for (const TFigRec& chart : report.Charts)
        std::ranges::for_each(chart.DataFields, add);

    // A grand total takes its whole field, which may as well hold a value per master.
    const auto addSummed = [&](const TSumRec* total) {
        if (total && total->Kind != TotalKind::Grand)
            add(total->Field);
    };
    for (const TSumRec& total : report.Totals)
        addSummed(&total);
    for (const TActiveAreaRec& area : report.ActiveAreas) {
        for (const AreaObject& object : area.Objects)
            addSummed(std::get_if<TSumRec>(&object));
    }
    return fields;
}

Variant BlankValue(const ReportTemplate& report, const TFieldRec* field, int master)
{
    // A blank row takes its master's own ID values, so its key still matches that master.
    for (size_t pair = 0; pair < report.DetailIDFields.size(); ++pair) {
        if (report.DetailIDFields[pair] == field)
            return report.MasterIDFields[pair]->At(master);
    }
    if (field->DataType == ReportDataType::Bool)
        return u"FALSE"_s;
    return IsNumericType(field->DataType) || IsDateType(field->DataType) ? Variant(0) : Variant(u""_s);
}

/// Lets each master take the next run of rows, which keeps apart masters that have the same key. None when that leaves
/// rows over.
std::optional<DetailRows> MatchInOrder(const std::vector<QString>& masters, const std::vector<QString>& details)
{
    DetailRows rows(masters.size());
    int next = 0;
    for (size_t master = 0; master < masters.size(); ++master) {
        // Masters A, B, A with details A, B, A get a row each, where matching by key would give
        // both A rows to the first master. Masters A, B with the same details leave the last row
        // over, so the result is none.
        while (next < std::ssize(details) && details[next] == masters[master])
            rows[master].push_back(next++);
    }
    return next == std::ssize(details) ? std::optional(std::move(rows)) : std::nullopt;
}

DetailRows MatchByKey(const std::vector<QString>& masters, const std::vector<QString>& details)
{
    QHash<QString, int> firstMasters;
    // Runs backwards because insert replaces: of masters with the same key, the first one is left
    // in the hash.
    for (int master = static_cast<int>(masters.size()) - 1; master >= 0; --master)
        firstMasters.insert(masters[master], master);

    DetailRows rows(masters.size());
    for (int row = 0; row < std::ssize(details); ++row) {
        // Rows without a master are left out; the others keep their order within their master.
        if (const int master = firstMasters.value(details[row], -1); master >= 0)
            rows[master].push_back(row);
    }
    return rows;
}

bool HasMasters(const ReportTemplate& report)
{
    // The two lists are paired by index, so they must be equally long.
    return !report.MasterIDFields.empty() && report.MasterIDFields.size() == report.DetailIDFields.size();
}

} // namespace

QString RowKey(std::span<const TFieldRec* const> fields, int row)
{
    QString key;
    // The null character after each value keeps the values "ab", "c" apart from "a", "bc".
    for (const TFieldRec* field : fields)
        key.append(ReportValueKey(field->At(row))).append(QChar::Null);
    return key;
}

void DropOrphanDetails(ReportTemplate& report)
{
    if (!HasMasters(report))
        return;
    const std::vector<QString> masterKeys = KeysOf(report.MasterIDFields);
    const QSet<QString> masters(masterKeys.begin(), masterKeys.end());
    // The keys have to be taken before any field is rewritten.
    const std::vector<QString> details = KeysOf(report.DetailIDFields);

    std::vector<int> kept;
    for (int row = 0; row < std::ssize(details); ++row) {
        if (masters.contains(details[row]))
            kept.push_back(row);
    }
    if (kept.size() == details.size())
        return;
    // The set is built once, before the first assignment. FlowRowFields compares counts, which
    // would no longer agree halfway through.
    for (TFieldRec* field : FlowRowFields(report)) {
        std::vector<Variant> values;
        values.reserve(kept.size());
        for (const int row : kept)
            values.push_back(field->At(row));
        field->Values = std::move(values);
    }
}

std::vector<int> AlignMasterDetail(ReportTemplate& report)
{
    if (!HasMasters(report))
        return {};
    const std::vector<QString> masters = KeysOf(report.MasterIDFields);
    const std::vector<QString> details = KeysOf(report.DetailIDFields);
    std::optional<DetailRows> matched = MatchInOrder(masters, details);
    // Moving the rows out leaves the optional engaged, so matched can still be tested further
    // down.
    const DetailRows rows = matched ? std::move(*matched) : MatchByKey(masters, details);

    std::vector<int> counts;
    // Counts a master without rows as 1 for its blank row: masters with 2, 0 and 1 rows give 2, 1,
    // 1.
    for (const auto& own : rows)
        counts.push_back(std::max(1, static_cast<int>(own.size())));

    // If the rows already lie in order and no master is empty, rewriting would change nothing, so
    // just the fields with a different number of values are rebuilt.
    const bool aligned = matched && std::ranges::none_of(rows, &std::vector<int>::empty);
    for (TFieldRec* field : FlowRowFields(report)) {
        if (aligned && field->Count() == std::ssize(details))
            continue;
        std::vector<Variant> values;
        values.reserve(std::reduce(counts.begin(), counts.end()));
        for (int master = 0; master < std::ssize(rows); ++master) {
            if (rows[master].empty())
                values.push_back(BlankValue(report, field, master));
            for (const int row : rows[master])
                values.push_back(field->At(row));
        }
        field->Values = std::move(values);
    }
    return counts;
}

} // namespace kovalt
