/*
 * Turns the column shorthand into a TableSchema: Table splits each run at its blanks, ExpandName
 * unfolds numbered ranges, and each resulting column takes the type, size and role of its run.
 */
#include "data/schema/tables/notation.h"

namespace kovalt::schema {

namespace {

QStringList ExpandName(QStringView name)
{
    const qsizetype dots = name.indexOf(u"..");
    if (dots < 0)
        return {name.toString()};

    // Walks back from the dots over the digits: "Value101..111" gives the prefix "Value", first
    // 101 and last 111, hence eleven names with both ends included.
    qsizetype digits = dots;
    while (name[digits - 1].isDigit())
        --digits;
    const int first = name.mid(digits, dots - digits).toInt();
    const int last = name.mid(dots + 2).toInt();

    QStringList names;
    for (int number = first; number <= last; ++number)
        names << name.left(digits).toString() + QString::number(number);
    return names;
}

} // namespace

TableSchema Table(QStringView name, std::initializer_list<ColumnRun> runs)
{
    TableSchema table{.name = name.toString()};
    for (const ColumnRun& run : runs) {
        // Names need exactly one blank between them, because split keeps empty parts and a second
        // blank would add a nameless column.
        for (const QStringView word : run.names.split(u' ')) {
            for (const QString& column : ExpandName(word))
                table.columns.push_back({column, run.type.type, run.type.size, run.role != Optional, run.role == Key});
        }
    }
    return table;
}

} // namespace kovalt::schema
