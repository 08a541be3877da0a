/*
 * Fills a target field with running numbers, or with texts that carry them, derived from the other
 * arguments. Apart from wq_chapter_reset, the handlers split rows into runs of equal neighbours,
 * count within or across those runs, and build the whole column before assigning it to the target.
 * SerialFormat turns an ordinal into the finished value for the setserialno family.
 */
#include "platform/number_format.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/formula/formula_functions.h"

#include <QSet>

#include <algorithm>

namespace kovalt {
namespace {

// The four arguments start, prefix, suffix and width that all numbering functions take.
class SerialFormat
{
public:
    SerialFormat(const FormulaCall& call, int first)
        : m_start(call[first].Whole())
        , m_prefix(call[first + 1].First())
        , m_suffix(call[first + 2].First())
        , m_width(std::min(call[first + 3].Whole(), kWidest))
    {
    }

    // The ordinal counts from 1. With a positive limit, numbers above it start again from 1.
    Variant Text(int ordinal, int limit = 0) const
    {
        // The start value is the number before the first one, so start 0 gives 1. The sum is made
        // in 64 bits.
        std::int64_t number = m_start + ordinal;
        // With limit 3, 3 stays 3, 4 becomes 3 % 3 + 1 = 1, and 7 becomes 1 again.
        if (limit > 0 && number > limit)
            number = (number - 1) % limit + 1;
        // Padding never cuts: 12345 at width 3 stays whole. AddValues joins texts, but a prefix
        // that is a number is added: 100 and "007" make 107.
        return AddValues(AddValues(m_prefix, QString::number(number).rightJustified(m_width, u'0')), m_suffix);
    }

private:
    static constexpr int kWidest = 255;

    std::int64_t m_start;
    Variant m_prefix;
    Variant m_suffix;
    int m_width;
};

// Equal consecutive rows share a number, at most so many of them when that is positive.
void NumberRows(const FormulaCall& call, int mostPerNumber)
{
    const SerialFormat format(call, 2);
    ValueColumn numbers;
    int ordinal = 0;
    for (const RowRun run : RunsOfEqualRows(call.Field(1))) {
        for (int row = run.first; row < run.end; ++row) {
            // A run of 5 rows with mostPerNumber 2 gets ordinals 1, 1, 2, 2, 3, and the next run
            // goes on with 4. With 0 the whole run shares one.
            if (row == run.first || (mostPerNumber > 0 && (row - run.first) % mostPerNumber == 0))
                ++ordinal;
            numbers.push_back(format.Text(ordinal));
        }
    }
    call.Field(0).Values = std::move(numbers);
}

// setserialno(target, rows, start, prefix, suffix, width)
void SetSerialNo(const FormulaCall& call)
{
    NumberRows(call, 1);
}

// setserialnoex(…, mode) and setserialnoex1(…, mode, max)
void SetSerialNoByMode(const FormulaCall& call)
{
    constexpr int kMode = 6;
    constexpr int kMax = 7;
    const int mode = call[kMode].Whole();
    if (mode == 0)
        SetSerialNo(call);
    else if (mode == 1)
        NumberRows(call, call.Count() > kMax ? call[kMax].Whole() : 0);
}

// setserialnobychapter(target, n, group1 … groupn, start, prefix, suffix, width, max)
void SetSerialNoByChapter(const FormulaCall& call)
{
    const std::vector<TFieldRec*> groups = call.Fields(2, call[1].Whole());
    const int start = 2 + static_cast<int>(groups.size());
    const int max = start + 4;
    // With two groups, start is argument 4 and max is argument 8, so nine arguments are needed.
    // This is tested before SerialFormat reads its four. If max is not a parameter, the target
    // stays as it is.
    if (groups.empty() || max >= call.Count() || !call[max].param)
        return;
    const SerialFormat format(call, start);
    const int limit = call[max].Whole();
    ValueColumn numbers;
    for (const RowRun run : RunsOfEqualRows(groups, groups.front()->Count())) {
        for (int row = run.first; row < run.end; ++row)
            numbers.push_back(format.Text(row - run.first + 1, limit));
    }
    call.Field(0).Values = std::move(numbers);
}

// breakdownassist(values, keys, target, prefix, suffix)
void NumberContinuedRows(const FormulaCall& call)
{
    const TFieldRec& values = call.Field(0);
    const QString prefix = call[3].First().ToString();
    const QString suffix = call[4].First().ToString();
    ValueColumn result;
    int index = 0;
    for (const RowRun run : RunsOfEqualRows(call.Field(1))) {
        const Variant& value = values.At(index++);
        // Keys A, A, A, B with values x, y, prefix "(" and suffix ")" give x, x(1), x(2), y. The
        // values field is read once per run, not once per row.
        result.push_back(value);
        for (int k = 1; k < run.end - run.first; ++k)
            result.emplace_back(VariantToText(values.DataType, value) + prefix + QString::number(k) + suffix);
    }
    call.Field(2).Values = std::move(result);
}

// wq_chapter_reset(target, source)
void RenumberRepeatedChapters(const FormulaCall& call)
{
    constexpr int kChapterStep = 100;
    // A copy, because the target may be the same field and is overwritten below.
    const ValueColumn source = call.Field(1).Values;
    std::vector<int> chapters;
    for (const Variant& value : source)
        chapters.push_back(StrToInt(value.ToString()));
    if (chapters.empty())
        return;
    TFieldRec& target = call.Field(0);
    GrowFieldValues(target, std::max(target.Count(), call.Field(1).Count()));
    std::int64_t largest = std::ranges::max(chapters);
    QSet<int> seen;
    for (size_t row = 0; row < chapters.size(); ++row) {
        if (seen.contains(chapters[row])) {
            // 100, 200, 100, 200 becomes 100, 200, 300, 400. New numbers need no entry in seen,
            // since they exceed every source number.
            largest += kChapterStep;
            target.Values[row] = source[row].IsText() ? Variant(QString::number(largest)) : Variant(largest);
        } else {
            seen.insert(chapters[row]);
            target.Values[row] = source[row];
        }
    }
}

constexpr FormulaFunction kFunctions[] = {
    {u"setserialno", "ff????", SetSerialNo},
    {u"setserialnoex", "ff?????", SetSerialNoByMode},
    {u"setserialnoex1", "ff?????p", SetSerialNoByMode},
    {u"setserialnobychapter", "f??????+", SetSerialNoByChapter},
    {u"breakdownassist", "fffpp", NumberContinuedRows},
    {u"wq_chapter_reset", "ff", RenumberRepeatedChapters},
};

} // namespace

std::span<const FormulaFunction> NumberingFunctions()
{
    return kFunctions;
}

} // namespace kovalt
