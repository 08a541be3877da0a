#include "platform/errors.h"
#include "platform/text_encoding.h"
#include "reporting/engine/data/value_text.h"
#include "reporting/engine/formula/formula_functions.h"
#include "reporting/engine/template/template_words.h"

#include <QHash>

namespace kovalt {
namespace {

// Chunks of so many GBK bytes, or one more where that completes a character.
void AppendChunks(QStringList& chunks, QStringView piece, int width)
{
    qsizetype start = 0;
    qsizetype bytes = 0;
    for (qsizetype i = 0; width > 0 && i + 1 < piece.size(); ++i) {
        bytes += GbkLength(piece.mid(i, 1));
        if (bytes >= width && !piece[i].isHighSurrogate()) {
            chunks.append(piece.mid(start, i + 1 - start).toString());
            start = i + 1;
            bytes = 0;
        }
    }
    chunks.append(piece.mid(start).toString());
}

// The rows that a text takes, each of so many lines divided by "|". The value's own line breaks become "|".
QStringList BreakIntoRows(Variant& value, int width, int lines)
{
    const QString text = value.ToString().replace(u"\r\n"_s, u"|"_s).replace(uR"(\r\n)"_s, u"|"_s);
    if (value.IsText())
        value = text;
    QStringList chunks;
    for (const QString& piece : SplitAtChar(text, u'|'))
        AppendChunks(chunks, piece, width);
    if (lines < 2)
        return chunks;
    QStringList rows;
    for (qsizetype first = 0; first < chunks.size(); first += lines)
        rows.append(chunks.mid(first, lines).join(u'|'));
    return rows;
}

// Follows each row with as many more as extraRows says: copies of it, or else the filler.
void InsertRows(TFieldRec& field, std::span<const int> extraRows, const std::optional<Variant>& filler = {})
{
    ValueColumn values;
    for (int row = 0; row < field.Count(); ++row) {
        values.push_back(field.At(row));
        if (row < std::ssize(extraRows))
            values.insert(values.end(), extraRows[row], filler.value_or(field.At(row)));
    }
    field.Values = std::move(values);
}

// breakdown(x, width, lines, fields…)
void BreakDown(const FormulaCall& call)
{
    TFieldRec& texts = call.Field(0);
    ValueColumn values;
    std::vector<int> extraRows;
    for (Variant& value : texts.Values) {
        const QStringList rows = BreakIntoRows(value, call[1].Whole(), call[2].Whole());
        extraRows.push_back(static_cast<int>(rows.size()) - 1);
        if (rows.size() > 1)
            values.insert(values.end(), rows.begin(), rows.end());
        else
            values.push_back(value);
    }
    texts.Values = std::move(values);
    for (TFieldRec* field : call.OtherFields(3, &texts))
        InsertRows(*field, extraRows);
}

// The flow rows that belong to one master record.
struct DetailRows
{
    int count = 0;
    int last = 0;
};

// The rows to add so that a master's details reach the last page of its text, two rows short of filling it.
int RowsToReachPage(int rows, qsizetype pages, int rowsPerPage)
{
    constexpr qsizetype kMostRows = 1'000'000;
    constexpr int kRowsLeftFree = 2;
    if (rows == 0 || rowsPerPage < 1 || (rows - 1) / rowsPerPage + 1 >= pages)
        return 0;
    if (pages * rowsPerPage > kMostRows)
        throw Error(u"需要补充的行数过多。"_s);
    return std::max(0, static_cast<int>(pages * rowsPerPage) - rows - kRowsLeftFree);
}

// breakdownflow(x, keys, flow, width, lines, rowsper, fields…)
void BreakDownOverPages(const FormulaCall& call)
{
    TFieldRec& texts = call.Field(0);
    TFieldRec& flow = call.Field(2);
    QHash<QString, DetailRows> detailsByKey;
    for (int row = 0; row < flow.Count(); ++row) {
        DetailRows& details = detailsByKey[ReportValueKey(flow.At(row))];
        details = {.count = details.count + 1, .last = row};
    }
    std::vector<int> extraRows(flow.Values.size());
    for (int row = 0; row < texts.Count(); ++row) {
        const QStringList pages = BreakIntoRows(texts.Values[row], call[3].Whole(), call[4].Whole());
        if (pages.size() < 2)
            continue;
        texts.Values[row] = pages.join(u'`');
        DetailRows& details = detailsByKey[ReportValueKey(call.Field(1).At(row))];
        if (const int added = RowsToReachPage(details.count, pages.size(), call[5].Whole())) {
            extraRows[details.last] += added;
            details.count += added;
        }
    }
    InsertRows(flow, extraRows);
    for (TFieldRec* field : call.OtherFields(6, &flow))
        InsertRows(*field, extraRows, field->DataType <= ReportDataType::Double ? Variant(0) : Variant(QString()));
}

constexpr FormulaFunction kFunctions[] = {
    {u"breakdown", "fnn+", BreakDown},
    {u"breakdownflow", "fffnnn?+", BreakDownOverPages},
};

} // namespace

std::span<const FormulaFunction> LineBreakFunctions()
{
    return kFunctions;
}

} // namespace kovalt
