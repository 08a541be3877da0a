/*
 * Collects copies of deleted rows in in-memory tables and converts them to and from one CBOR file.
 * Writing produces a map with a format mark, a version, the deletion time and one array for each
 * table that has rows. Reading checks the mark and the version, then finds tables and columns by
 * their names. Those names are therefore part of the file format: after a renaming, older files
 * would no longer fill the renamed table or column.
 */
#include "model/recycle/recycled_rows.h"

#include "data/provider/custom_provider.h"
#include "platform/files.h"
#include "platform/strings.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>

namespace kovalt {

namespace {

constexpr QStringView kFormat = u"Kovalt deleted bills";
constexpr int kVersion = 1;
// Money is written as a CBOR decimal fraction, an exponent followed by the raw integer: raw 12500
// with exponent -4 is 1.25. ReadCell takes the raw integer and ignores the exponent, so the two
// must keep matching Currency's scale.
constexpr int kMoneyExponent = -4;

void WriteCell(QCborStreamWriter& writer, TlmValue value)
{
    const FieldType type = value.GetDataType();
    // Null is tested before the types, so that an empty cell does not come back as zero or as an
    // empty text.
    if (value.GetIsNull()) {
        writer.appendNull();
    } else if (IsTextType(type)) {
        writer.append(value.GetAsString());
    } else if (IsIntegerType(type)) {
        writer.append(value.GetAsInteger());
    } else if (IsMoneyType(type)) {
        writer.append(QCborKnownTags::Decimal);
        writer.startArray(2);
        writer.append(kMoneyExponent);
        writer.append(static_cast<qint64>(value.GetAsCurrency().Raw()));
        writer.endArray();
    } else if (type == FieldType::Boolean) {
        writer.append(value.GetAsBoolean());
    } else {
        writer.append(value.GetAsFloat());
    }
}

// The kind of value follows from the CBOR item, not from the column it goes to. Null, a missing
// cell and any kind not handled here give an empty Variant.
Variant ReadCell(const QCborValue& cell)
{
    if (cell.isString())
        return cell.toString();
    if (cell.isInteger())
        return cell.toInteger();
    if (cell.isBool())
        return cell.toBool();
    if (cell.isDouble())
        return cell.toDouble();
    if (cell.tag() == QCborKnownTags::Decimal)
        return Currency::FromRaw(cell.taggedValue().toArray().at(1).toInteger());
    return {};
}

// An array whose first row holds the names of the columns.
void WriteTable(QCborStreamWriter& writer, const TlmDataSet& table)
{
    // The array lengths are declared before the contents, so exactly that many items must follow:
    // three records make four rows, counting the names.
    writer.startArray(table.RecordCount() + 1);
    writer.startArray(table.FieldCount());
    for (int column = 0; column < table.FieldCount(); ++column)
        writer.append(table.Fields().GetField(column)->FieldName());
    writer.endArray();
    for (const TlmDataRecord& record : table.Records()) {
        writer.startArray(table.FieldCount());
        for (int column = 0; column < table.FieldCount(); ++column)
            WriteCell(writer, record.GetValue(column));
        writer.endArray();
    }
    writer.endArray();
}

void ReadTable(const QCborArray& rows, TlmDataSet& table)
{
    std::vector<const TlmField*> fields;
    // A column that the table does not have leaves a null in the list, which keeps the positions
    // aligned. With the names A, X, B and X unknown, the third cell still goes to B.
    for (const auto& name : rows.at(0).toArray())
        fields.push_back(table.FindField(name.toString()));

    const LoadScope loading(table);
    // Row 0 holds the names. A table missing from the file arrives as an empty array, and the loop
    // does not run.
    for (qsizetype row = 1; row < rows.size(); ++row) {
        const QCborArray cells = rows.at(row).toArray();
        TlmDataRecord& record = table.AppendStoredRecord();
        for (qsizetype column = 0; column < std::ssize(fields); ++column) {
            if (fields[column])
                record.LoadValue(fields[column]->GetIndex(), ReadCell(cells.at(column)));
        }
    }
}

} // namespace

RecycledRows::RecycledRows()
    : bills(u"Bills"_s)
    , rations(u"RationCalcList"_s)
    , lines(u"GLJList"_s)
    , parameters(u"FZAdjust"_s)
    , proportions(u"PBAdjust"_s)
    , coefficients(u"XSAdjust"_s)
    , rates(u"YSRate"_s)
    , variants(u"MultiMinorRation"_s)
    , variantLines(u"MultiMinorGLJ"_s)
    , exprs(u"Exprs"_s)
    , drawingLines(u"DrawingQuantity"_s)
    , shares(u"FTRation"_s)
{
    for (TlmDataSet* table : Tables())
        OpenInMemory(*table);
}

std::array<TlmDataSet*, 12> RecycledRows::Tables()
{
    return {&bills, &rations,  &lines,        &parameters, &proportions,  &coefficients,
            &rates, &variants, &variantLines, &exprs,      &drawingLines, &shares};
}

void RecycledRows::Keep(TlmDataSet& table, const TlmDataRecord& record)
{
    // Columns are matched by position alone, which is why both sides need the same record class.
    const LoadScope loading(table);
    TlmDataRecord& copy = table.AppendStoredRecord();
    for (int column = 0; column < table.FieldCount(); ++column)
        copy.LoadValue(column, record.GetValue(column).GetAsVariant());
}

void RecycledRows::Write(const QString& fileName)
{
    QByteArray content;
    QCborStreamWriter writer(&content);
    // The map is opened without a length, because the number of tables that follow depends on
    // which have rows.
    writer.startMap();
    writer.append(QStringView(u"format"));
    writer.append(kFormat);
    writer.append(QStringView(u"version"));
    writer.append(kVersion);
    writer.append(QStringView(u"deleted"));
    writer.append(deleteTime.Days());
    for (const TlmDataSet* table : Tables()) {
        if (table->RecordCount() > 0) {
            writer.append(table->Name());
            WriteTable(writer, *table);
        }
    }
    writer.endMap();
    // The content is complete in memory before the file is touched.
    ReplaceFile(fileName, content);
}

void RecycledRows::Read(const QString& fileName)
{
    QCborParserError parsing;
    const QCborMap content = QCborValue::fromCbor(ReadFile(fileName), &parsing).toMap();
    // A missing version reads as 0 and is refused too. The check precedes all loading, so a
    // refused file leaves the tables and the deletion time as they were.
    if (parsing.error != QCborError::NoError || content.value(u"format"_s).toString() != kFormat ||
        content.value(u"version"_s).toInteger() != kVersion)
        throw FileError(u"回收站文件已损坏，无法读取：%1"_s.arg(fileName));
    deleteTime = DateTime(content.value(u"deleted"_s).toDouble());
    for (TlmDataSet* table : Tables())
        ReadTable(content.value(table->Name()).toArray(), *table);
}

} // namespace kovalt
