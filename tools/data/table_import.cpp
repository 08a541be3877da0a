/*
 * Loads CSV text into one database table. The first row names the columns, and each later row is
 * converted by the schema's types and bound to a single prepared INSERT. All of it runs in one
 * transaction, which is committed once the last row is in. Errors are passed on with the position
 * of the cell they concern.
 */
#include "tools/data/table_import.h"

#include "platform/number_format.h"
#include "platform/text_encoding.h"
#include "tools/data/csv.h"

namespace kovalt::datatool {

namespace {

bool ParseBoolean(const QString& text)
{
    if (text == u"1" || SameText(text, u"true"))
        return true;
    if (text == u"0" || SameText(text, u"false"))
        return false;
    throw Error(u"expected 0, 1, true or false"_s);
}

Currency ParseMoney(const QString& text)
{
    constexpr qsizetype kDecimals = 4;
    const std::optional<Currency> amount = Currency::TryParse(text);
    // Counts the digits as written, trailing zeros included: "1.2345" passes, "1.50000" does not.
    if (!amount || text.section(u'.', 1).size() > kDecimals)
        throw Error(u"expected an amount with at most four decimals"_s);
    return *amount;
}

template <typename Value>
Value Require(const std::optional<Value>& value, QStringView expected)
{
    if (!value)
        throw Error(u"expected %1"_s.arg(expected));
    return *value;
}

Variant ParseValue(const CsvCell& cell, const TKvFieldDef& column)
{
    const QString& text = cell.text;
    // A Bit column takes false for a missing value, other columns take null, and a key must have
    // one.
    if (cell.IsNull()) {
        if (column.isKey)
            throw Error(u"a key needs a value"_s);
        return column.type == FieldDefType::Bit ? Variant(false) : Variant();
    }
    // Goes by the type that is stored; the length check at the end goes by the declared one, so it
    // concerns Text columns alone.
    switch (column.StoredType()) {
    case SqlType::Boolean:
        return ParseBoolean(text);
    case SqlType::Integer:
        return Require(TryStrToInt(text), u"a whole number");
    case SqlType::Float:
    case SqlType::Decimal:
        return RequireFinite(Require(TryStrToFloat(text), u"a number"));
    case SqlType::Currency:
        return ParseMoney(text);
    case SqlType::DateTime:
        return Require(DateTime::TryParse(text), u"a date");
    case SqlType::Bytes:
        // The bytes are the cell's text in UTF-8; no other encoding is undone.
        return text.toUtf8();
    default:
        if (column.type == FieldDefType::Text && text.size() > column.size)
            throw Error(u"longer than %1 characters"_s.arg(column.size));
        return text;
    }
}

QStringList ReadHeading(const CsvRow& heading, const TableSchema& table, const QString& fileName)
{
    QStringList names;
    // Columns may come in any order, and all but the keys may be left out. The names are taken
    // from the schema, so that a repeated column is found however the heading spells it.
    for (const CsvCell& cell : heading) {
        const TKvFieldDef* column = table.FindColumn(cell.text);
        if (!column)
            throw SourceError(fileName, cell, u"table %1 has no column \"%2\""_s.arg(table.name, cell.text));
        if (names.contains(column->name))
            throw SourceError(fileName, cell, u"column %1 is named twice"_s.arg(column->name));
        names << column->name;
    }
    for (const QString& key : table.KeyColumns()) {
        if (!names.contains(key))
            throw SourceError(fileName, heading.front(), u"the key column %1 is missing"_s.arg(key));
    }
    return names;
}

void InsertRow(SqlStatement& insert, const CsvRow& row, const std::vector<const TKvFieldDef*>& columns,
               const QString& fileName)
{
    if (row.size() != columns.size()) {
        // Points at the first cell too many, or at the last one if there are too few. With three
        // columns, five cells give index 3 and two cells give index 1.
        throw SourceError(fileName, row[std::min(row.size() - 1, columns.size())],
                          u"%1 cells for %2 columns"_s.arg(row.size()).arg(columns.size()));
    }
    for (size_t index = 0; index < row.size(); ++index) {
        try {
            insert.Bind(static_cast<int>(index), ParseValue(row[index], *columns[index]));
        } catch (const Error& error) {
            throw SourceError(fileName, row[index], u"%1: %2"_s.arg(columns[index]->name, error.Message()));
        }
    }
    try {
        insert.Run();
    } catch (const SqlError& error) {
        // The database rejects a row as a whole, so the error points at its first cell.
        throw SourceError(fileName, row.front(), error.Message());
    }
}

} // namespace

void ImportCsv(SqlDatabase& database, const TableSchema& table, const QString& text, const QString& fileName)
{
    const std::vector<CsvRow> rows = ParseCsv(text, fileName);
    if (rows.empty())
        throw SourceError(fileName, {}, u"the line of column names is missing"_s);

    const QStringList names = ReadHeading(rows.front(), table, fileName);
    // In the same order as `names`, so that a cell's index fits both its column and its parameter
    // in the INSERT.
    std::vector<const TKvFieldDef*> columns;
    for (const QString& name : names)
        columns.push_back(table.FindColumn(name));

    SqlTransaction transaction(database);
    SqlStatement insert = database.Prepare(InsertStatement(table.name, names));
    for (const CsvRow& row : std::span(rows).subspan(1))
        InsertRow(insert, row, columns, fileName);
    transaction.Commit();
}

} // namespace kovalt::datatool
