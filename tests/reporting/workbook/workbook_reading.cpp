/*
 * Takes .xls and .xlsx files apart without the program's own workbook loader, so that tests can
 * check what the writers put in them. For .xls, the stream is collected from the container's
 * sectors, split into records, and searched for texts, numbers and formats. For .xlsx, parts are
 * unzipped, checked by XlsxPart and then parsed. Both ways look up a cell's number format and pass
 * it to ShownNumber, so their results can be compared. Some helpers contain expectations, so a
 * broken file also fails the test that called them.
 */
#include "reporting/workbook/workbook_reading.h"

#include "platform/strings.h"
#include "platform/zip.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtEndian>

#include <map>

#include <gtest/gtest.h>

namespace kovalt {

namespace {

// Expects 512-byte sectors and the workbook as the second directory entry, which starts at byte
// 128 of the directory's first sector. The stream must lie in ordinary sectors, as the container's
// short-stream area is not read.
QByteArray WorkbookStream(const QByteArray& file)
{
    // Sector 0 follows the 512-byte header, so number -1 gives the header itself.
    const auto sector = [&](int number) { return XlsRecord{.content = file.mid(512 + qsizetype{number} * 512, 512)}; };
    const XlsRecord header = sector(-1);
    // The header has room for (512 - 76) / 4 = 109 numbers of table sectors. Further ones are in a
    // chain of sectors, each with 127 numbers and the next sector's number in its last four bytes.
    QByteArray tableSectors = header.content.mid(76);
    for (int next = header.U32(68); next >= 0; next = sector(next).U32(508))
        tableSectors += sector(next).content.left(508);
    XlsRecord table;
    for (int index = 0; index < header.U32(44); ++index)
        table.content += sector(XlsRecord{.content = tableSectors}.U32(index * 4)).content;

    const XlsRecord directory = sector(header.U32(48));
    QByteArray stream;
    // The table holds, for each sector, the number of the one after it. Chains end in a negative
    // number, which is why U32 reads signed.
    for (int next = directory.U32(128 + 116); next >= 0; next = table.U32(next * 4))
        stream += sector(next).content;
    // The last sector is padded, so the stream is cut to the size in its directory entry.
    return stream.left(directory.U32(128 + 120));
}

// Expects texts of 16-bit characters without formatting runs, and the continuation records right
// after the table's own.
QStringList SharedStrings(std::vector<XlsRecord>::const_iterator record)
{
    QStringList texts(record->U32(4));
    qsizetype at = 8;
    for (QString& text : texts) {
        if (at == record->content.size()) {
            ++record;
            at = 0;
        }
        const int length = record->U16(at);
        // Skips the length and the flag byte once, before the first character.
        for (at += 3; text.size() < length; at += 2) {
            if (at == record->content.size()) {
                ++record;
                // A text that goes on in the next record has its flag byte repeated there. A text
                // that starts there, as handled above, has not, so reading begins at 0.
                at = 1;
            }
            text += QChar(record->U16(at));
        }
    }
    return texts;
}

} // namespace

int XlsRecord::U16(qsizetype at) const
{
    // `sliced` requires both bytes to be inside the content; callers keep to that range.
    return qFromLittleEndian<quint16>(content.sliced(at, 2).constData());
}

int XlsRecord::U32(qsizetype at) const
{
    return qFromLittleEndian<qint32>(content.sliced(at, 4).constData());
}

std::vector<XlsRecord> ReadXlsRecords(const QByteArray& file)
{
    const XlsRecord stream{.content = WorkbookStream(file)};
    std::vector<XlsRecord> records;
    // Ends at a type of zero or when no full header is left. A record at 100 with 8 bytes of
    // content puts the next at 112.
    for (qsizetype at = 0; at + 4 <= stream.content.size() && stream.U16(at) != 0; at += 4 + stream.U16(at + 2)) {
        // The most content that a BIFF8 record may have.
        EXPECT_LE(stream.U16(at + 2), 8224);
        records.push_back({stream.U16(at), at, stream.content.mid(at + 4, stream.U16(at + 2))});
    }
    return records;
}

QString ShownNumber(double value, const QString& format)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const qsizetype point = format.indexOf(u'.');
    const int decimals = point < 0 ? 0 : static_cast<int>(format.size() - point - 1);
    QString text = QString::number(value, 'f', decimals);
    if (format.startsWith(u"#,##0")) {
        const qsizetype start = text.startsWith(u'-') ? 1 : 0;
        const qsizetype end = decimals > 0 ? text.indexOf(u'.') : text.size();
        // Commas go in from the right, so earlier positions stay valid. For 1234567.89 in
        // "#,##0.00", `end` is 7 and commas go in at 4 and 1, giving 1,234,567.89. `start` keeps
        // -123 from becoming -,123.
        for (qsizetype at = end - 3; at > start; at -= 3)
            text.insert(at, u',');
    }
    return text;
}

QStringList XlsCellTexts(const QByteArray& file)
{
    const std::vector<XlsRecord> records = ReadXlsRecords(file);
    const QStringList shared = SharedStrings(std::ranges::find(records, 0x00FC, &XlsRecord::type));
    std::map<int, QString> numberFormats;
    // Cells refer to a cell format by its order in the file, and that gives the number format's
    // id. An id without a code yields an empty format, shown with up to 15 digits.
    std::vector<int> formatOfCellFormat;
    for (const XlsRecord& record : records) {
        if (record.type == 0x041E)
            numberFormats[record.U16(0)] =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(record.content.constData() + 5), record.U16(2));
        else if (record.type == 0x00E0)
            formatOfCellFormat.push_back(record.U16(2));
    }
    QStringList texts;
    for (const XlsRecord& record : records) {
        if (record.type == 0x00FD) {
            texts.append(shared.at(record.U32(6)));
        } else if (record.type == 0x0203) {
            const double value = qFromLittleEndian<double>(record.content.constData() + 6);
            const int numberFormat = formatOfCellFormat.at(record.U16(4));
            texts.append(ShownNumber(value, numberFormats[numberFormat]));
        }
    }
    return texts;
}

QStringList XlsxCellTexts(const QByteArray& file)
{
    QStringList shared;
    std::map<int, QString> numberFormats;
    std::vector<int> formatOfCellFormat;
    for (QXmlStreamReader xml(XlsxPart(file, u"xl/sharedStrings.xml")); !xml.atEnd();) {
        // Adds an entry for each `t` element, so indexes match only while each shared text is a
        // single run.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t")
            shared.append(xml.readElementText());
    }
    bool inCellFormats = false;
    for (QXmlStreamReader xml(XlsxPart(file, u"xl/styles.xml")); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attribute = [&](const QString& name) { return xml.attributes().value(name).toInt(); };
        if (xml.name() == u"numFmt")
            numberFormats[attribute(u"numFmtId"_s)] = xml.attributes().value(u"formatCode"_s).toString();
        // `xf` elements also occur in the list of style formats, which cells don't index. Only
        // those from `cellXfs` up to `cellStyles` are counted.
        inCellFormats = xml.name() == u"cellXfs" || (inCellFormats && xml.name() != u"cellStyles");
        if (inCellFormats && xml.name() == u"xf")
            formatOfCellFormat.push_back(attribute(u"numFmtId"_s));
    }
    QStringList texts;
    // The value must follow the cell's tag directly, so cells with a formula are passed over.
    static const QRegularExpression kValue(uR"x(<c r="[A-Z]+\d+" s="(\d+)"( t="s")?><v>([^<]*)</v>)x"_s);
    for (const QString& name : ZipReader::FromBytes(file).Names().filter(u"worksheets/"_s)) {
        for (const auto& match : kValue.globalMatch(XlsxPart(file, name))) {
            if (!match.captured(2).isEmpty()) {
                texts.append(shared.at(match.captured(3).toInt()));
            } else {
                const int numberFormat = formatOfCellFormat.at(match.captured(1).toInt());
                texts.append(ShownNumber(match.captured(3).toDouble(), numberFormats[numberFormat]));
            }
        }
    }
    return texts;
}

int XlsxNumberCount(const QByteArray& file)
{
    int count = 0;
    for (const QString& name : ZipReader::FromBytes(file).Names().filter(u"worksheets/"_s))
        count += XlsxPart(file, name).count(QRegularExpression(uR"(<c r="[A-Z]+\d+" s="\d+"><v>)"_s));
    return count;
}

QString XlsxPart(const QByteArray& file, QStringView name)
{
    const QByteArray part = ZipReader::FromBytes(file).Read(name);
    QXmlStreamReader xml(part);
    // The reader finds errors only as far as it has read, so it is run to the end before it is
    // asked.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << qPrintable(name.toString() + u": "_s + xml.errorString());
    return QString::fromUtf8(part);
}

} // namespace kovalt
