// Writes the hostile inputs that CTest replays through the fuzz targets, each into the folder of its target: files of a
// few megabytes that unpack to gigabytes. They are made at test time, in a moment and with little memory, so that none
// has to be kept; a reader must refuse each of them in seconds and without taking the memory it claims.

#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"
#include "data/archive/stream_archivers.h"
#include "platform/digests.h"
#include "platform/strings.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <memory>
#include <vector>

#include <zlib.h>

using namespace kovalt;

namespace {

constexpr qint64 kMebibyte = 1 << 20;

template <typename Number>
void Append(QByteArray& bytes, Number value)
{
    char buffer[sizeof(Number)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof buffer);
}

// Deflate blocks that refer to nothing before them and end on a byte, so that one piece may stand many times in a row.
QByteArray DeflateAlone(QByteArrayView data)
{
    z_stream stream{};
    constexpr int kMemoryLevel = 9;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&stream, deflateEnd);
    QByteArray packed(static_cast<qsizetype>(deflateBound(&stream, data.size()) + 16), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FULL_FLUSH) != Z_OK)
        throw std::bad_alloc();
    return packed.first(static_cast<qsizetype>(stream.total_out));
}

// A head, a piece repeated many times and a tail: gigabytes that pack to a few megabytes.
struct Content
{
    QByteArray head;
    QByteArray piece;
    qint64 pieces = 0;
    QByteArray tail;

    qint64 Size() const { return head.size() + pieces * piece.size() + tail.size(); }

    template <typename Checksum, typename Combine>
    uLong Summed(uLong start, Checksum sum, Combine combine) const
    {
        const auto of = [&](const QByteArray& part) {
            return sum(start, reinterpret_cast<const Bytef*>(part.constData()), static_cast<uInt>(part.size()));
        };
        uLong total = of(head);
        const uLong once = of(piece);
        for (qint64 index = 0; index < pieces; ++index)
            total = combine(total, once, static_cast<z_off_t>(piece.size()));
        return combine(total, of(tail), static_cast<z_off_t>(tail.size()));
    }
    quint32 Crc() const { return static_cast<quint32>(Summed(crc32(0, nullptr, 0), crc32, crc32_combine)); }
    quint32 Adler() const { return static_cast<quint32>(Summed(adler32(0, nullptr, 0), adler32, adler32_combine)); }

    // Bare deflate, closed by an empty final block.
    QByteArray Deflated() const
    {
        const QByteArray packedPiece = DeflateAlone(piece);
        QByteArray packed = DeflateAlone(head);
        packed.reserve(packed.size() + pieces * packedPiece.size() + tail.size() + 8);
        for (qint64 index = 0; index < pieces; ++index)
            packed += packedPiece;
        return packed + DeflateAlone(tail) + QByteArray("\x03\x00", 2);
    }
};

struct ZipEntry
{
    QByteArray name;
    Content content;
};

QByteArray ZipOf(const std::vector<ZipEntry>& entries)
{
    constexpr quint16 kVersion = 20;
    constexpr quint16 kUtf8Names = 0x0800;
    constexpr quint16 kDeflated = 8;
    constexpr quint16 kFirstDay = 0x21; // 1980-01-01
    QByteArray archive;
    QByteArray directory;
    for (const ZipEntry& entry : entries) {
        const QByteArray packed = entry.content.Deflated();
        const auto fields = [&](QByteArray& record) {
            Append<quint16>(record, kUtf8Names);
            Append<quint16>(record, kDeflated);
            Append<quint16>(record, 0);
            Append<quint16>(record, kFirstDay);
            Append<quint32>(record, entry.content.Crc());
            Append<quint32>(record, static_cast<quint32>(packed.size()));
            Append<quint32>(record, static_cast<quint32>(entry.content.Size()));
            Append<quint16>(record, static_cast<quint16>(entry.name.size()));
            Append<quint16>(record, 0);
        };
        Append<quint32>(directory, 0x02014b50);
        Append<quint16>(directory, kVersion);
        Append<quint16>(directory, kVersion);
        fields(directory);
        Append<quint16>(directory, 0); // the comment's length
        Append<quint16>(directory, 0); // the disk
        Append<quint16>(directory, 0); // inner attributes
        Append<quint32>(directory, 0); // outer attributes
        Append<quint32>(directory, static_cast<quint32>(archive.size()));
        directory += entry.name;

        Append<quint32>(archive, 0x04034b50);
        Append<quint16>(archive, kVersion);
        fields(archive);
        archive += entry.name + packed;
    }
    const auto directoryAt = static_cast<quint32>(archive.size());
    archive += directory;
    Append<quint32>(archive, 0x06054b50);
    Append<quint32>(archive, 0); // this disk, and the directory's
    Append<quint16>(archive, static_cast<quint16>(entries.size()));
    Append<quint16>(archive, static_cast<quint16>(entries.size()));
    Append<quint32>(archive, static_cast<quint32>(directory.size()));
    Append<quint32>(archive, directoryAt);
    Append<quint16>(archive, 0);
    return archive;
}

// A packed block file, as the program saves one, whose one entry holds the content.
QByteArray BlockFileOf(const Content& content)
{
    constexpr qsizetype kSmallestBody = 1024;
    QByteArray stream = QByteArray("\x78\xDA", 2) + content.Deflated();
    char adler[4];
    qToBigEndian(content.Adler(), adler);
    stream.append(adler, sizeof adler);

    const QByteArray name = kStreamEntryName.toUtf8();
    QByteArray body = "KVAR";
    Append<quint32>(body, 1);
    Append<quint32>(body, 1);
    Append<quint16>(body, static_cast<quint16>(name.size()));
    body += name;
    Append<quint64>(body, static_cast<quint64>(content.Size()));
    Append<quint32>(body, content.Crc());
    Append<quint64>(body, static_cast<quint64>(stream.size()));
    body += stream;
    const qsizetype blocks = (body.size() + Blowfish::kBlockSize - 1) / Blowfish::kBlockSize;
    body.resize(std::max(blocks * Blowfish::kBlockSize, kSmallestBody), '\0');
    Blowfish(DefaultArchiveKey(ArchiveKey::CommonData)).Encrypt(std::span(body));

    QByteArray header(kStreamHeaderSize, '\0');
    StampCommonStreamHeader(header);
    return header + body;
}

// Lines of a kilobyte, each with a mark of its own, pack to a hundred-and-fiftieth: under any bound of the ratio.
QByteArray CommentLines()
{
    constexpr int kLineSize = 1000;
    QByteArray lines;
    for (quint32 state = 1; lines.size() + kLineSize <= kMebibyte;) {
        state = state * 1664525 + 1013904223;
        lines += "<!--" + QByteArray::number(state >> 16, 16).rightJustified(4, '0') + QByteArray(kLineSize - 11, ' ') +
                 "-->";
    }
    return lines.leftJustified(kMebibyte, ' ');
}

// Elements of a kilobyte, each with a name of its own, that pack as the comment lines do: many attributes within
// every bound on a value and on the entry, which the document's tree must not multiply into gigabytes.
QByteArray NamedElements(const QByteArray& element)
{
    constexpr int kLineSize = 1000;
    QByteArray lines;
    for (quint32 state = 1; lines.size() + kLineSize <= kMebibyte;) {
        state = state * 1664525 + 1013904223;
        const QByteArray mark = QByteArray::number(state >> 16, 16).rightJustified(4, '0');
        lines += "<" + element + " Name=\"" + mark + QByteArray(kLineSize - 16 - 2 * element.size(), 'x') + "\"/>\n";
    }
    return lines.leftJustified(kMebibyte, ' ');
}

// A national file whose construction project's name fills the whole entry.
QByteArray NationalWithName(qint64 mebibytes)
{
    return ZipOf({{"main.xml",
                   {.head = R"(<?xml version="1.0" encoding="gb2312"?><ConstructionProject CprjName=")",
                    .piece = QByteArray(kMebibyte, 'x'),
                    .pieces = mebibytes,
                    .tail = R"(" CprjType="1"/>)"}}});
}

// Flat bills under the first bill of a section, as many as are asked, that many to a piece of the entry.
QByteArray NationalWithBills(qint64 bills, qint64 billsToAPiece)
{
    QByteArray piece;
    for (qint64 bill = 0; bill < billsToAPiece; ++bill)
        piece += R"(<Item ListCode="203-)" + QByteArray::number(bill) +
                 R"(" ListName="路基土方" Unit="m3" Num="1" Price="1" ItemType="1"/>)" + '\n';
    return ZipOf({{"main.xml",
                   {.head = R"(<?xml version="1.0" encoding="UTF-8"?><CprjInfo CprjName="甲" CprjType="QDYS">)"
                            R"(<Rate RateNo="0" Name="A标"/><Pract PractNo="0"/><EprjInfo Name="A标"><Items>)"
                            R"(<Item ListName="第100章至第700章合计" ItemType="1">)",
                    .piece = piece,
                    .pieces = bills / billsToAPiece,
                    .tail = "</Item></Items></EprjInfo></CprjInfo>"}}});
}

// A block of flat bills, about a mebibyte of them to a piece, as many pieces as asked; the head and tail of a block.
Content BlockOfBills(qint64 pieces, qint64 billsToAPiece = kMebibyte / 146)
{
    QByteArray piece;
    for (qint64 bill = 0; bill < billsToAPiece; ++bill)
        piece += R"(<项目 编号="203-)" + QByteArray::number(bill).rightJustified(6, '0') +
                 R"(" 名称="路基挖方" 单位="m3" 数量="1" 单价="1" 序号="1" 父编号="-1" 兄弟编号="-1"/>)" + '\n';
    return {.head = R"(<?xml version="1.0" encoding="UTF-8"?><Kovalt><清单列表>)",
            .piece = piece,
            .pieces = pieces,
            .tail = "</清单列表></Kovalt>"};
}

QByteArray Plain(const Content& content)
{
    return content.head + content.piece.repeated(content.pieces) + content.tail;
}

// Letters that pack as text does, about a third, under any bound of the ratio.
QByteArray Letters(qsizetype count)
{
    QByteArray letters(count, Qt::Uninitialized);
    quint32 state = 1;
    for (char& letter : letters) {
        state = state * 1664525 + 1013904223;
        letter = static_cast<char>('a' + (state >> 24) % 26);
    }
    return letters;
}

// A workbook of one sheet and its shared texts.
QByteArray WorkbookOf(const Content& sheet, const Content& sharedTexts)
{
    return ZipOf({
        {"xl/workbook.xml",
         {.head = R"(<workbook><sheets><sheet name="清单" r:id="rId1" xmlns:r="r"/></sheets></workbook>)"}},
        {"xl/_rels/workbook.xml.rels",
         {.head = R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"}},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", sharedTexts},
    });
}

// A bills list whose rows all point their name, unit and remark at one shared text of that many letters, with blanks
// and a line break in it: a few megabytes that a reader holding a copy for each cell makes into gigabytes.
QByteArray WorkbookSharingOneText(qsizetype letters, int rows)
{
    QByteArray sheet =
        R"(<worksheet><sheetData><row r="1"><c r="B1" t="inlineStr"><is><t>清单 第200章 路基</t></is></c></row>)";
    for (int row = 2; row < 2 + rows; ++row) {
        const QByteArray r = QByteArray::number(row);
        sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>203-" + QByteArray::number(row - 1) +
                 "</t></is></c><c r=\"B" + r + "\" t=\"s\"><v>0</v></c><c r=\"C" + r +
                 "\" t=\"s\"><v>0</v></c><c r=\"G" + r + "\" t=\"s\"><v>0</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    const QByteArray text = Letters(letters);
    return WorkbookOf({.head = sheet}, {.head = R"(<sst><si><t xml:space="preserve"> )",
                                        .piece = text.first(letters / 2) + "\r\n" + text.sliced(letters / 2),
                                        .pieces = 1,
                                        .tail = " </t></si></sst>"});
}

bool Write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QByteArray bidXml =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><投标文件><工程信息 项目编号=\"A-1\"/></投标文件>"_s.toUtf8();
    const struct
    {
        QString target;
        QString name;
        QByteArray bytes;
    } inputs[] = {
        {u"national_xml"_s, u"name-of-2-gib.qdys"_s, NationalWithName(2048)},
        {u"national_xml"_s, u"name-of-512-mib.qdys"_s, NationalWithName(512)},
        {u"national_xml"_s, u"blanks-of-400-mib.qdys"_s,
         ZipOf({{"main.xml", {.piece = QByteArray(kMebibyte, ' '), .pieces = 400}}})},
        {u"national_xml"_s, u"names-of-250-mib.qdys"_s,
         ZipOf({{"main.xml",
                 {.head = R"(<?xml version="1.0" encoding="UTF-8"?><ConstructionProject CprjName="甲" CprjType="1">)",
                  .piece = NamedElements("EprjInfo"),
                  .pieces = 250,
                  .tail = "</ConstructionProject>"}}})},
        {u"block"_s, u"names-of-380-mib.BLK"_s,
         BlockFileOf({.head = R"(<?xml version="1.0" encoding="UTF-8"?><Root>)",
                      .piece = NamedElements("Bill"),
                      .pieces = 380,
                      .tail = "</Root>"})},
        {u"bid_package"_s, u"names-of-250-mib.tbjtgcl"_s,
         ZipOf({{"bid.xml",
                 {.head = bidXml.first(bidXml.lastIndexOf("</")),
                  .piece = NamedElements("Item"),
                  .pieces = 250,
                  .tail = bidXml.sliced(bidXml.lastIndexOf("</"))}},
                {"attachment.pdf", {.piece = CommentLines(), .pieces = 120}}})},
        {u"block"_s, u"entry-of-512-mib.BLK"_s,
         BlockFileOf({.head = R"(<?xml version="1.0" encoding="UTF-8"?><Root>)",
                      .piece = CommentLines(),
                      .pieces = 512,
                      .tail = "</Root>"})},
        // 93 MiB of bills, under the bound on the entry; and as many as a section may hold, with the bill above them.
        {u"national_xml"_s, u"bills-1000000-flat.qdys"_s, NationalWithBills(1'000'000, 10'000)},
        {u"national_xml"_s, u"bills-99999-flat.qdys"_s, NationalWithBills(99'999, 99'999)},
        // A million bills in either form of a block, and as many as a block may hold.
        {u"block"_s, u"bills-1000000-plain.BLK"_s, Plain(BlockOfBills(146))},
        {u"block"_s, u"bills-1000000-packed.BLK"_s, BlockFileOf(BlockOfBills(146))},
        {u"block"_s, u"bills-100000-plain.BLK"_s, Plain(BlockOfBills(1, 100'000))},
        {u"block"_s, u"bills-100000-packed.BLK"_s, BlockFileOf(BlockOfBills(1, 100'000))},
        {u"xlsx"_s, u"text-of-4-million-shared-by-32-rows.xlsx"_s, WorkbookSharingOneText(4'000'000, 32)},
        // Just under the longest value that XML may hold.
        {u"xlsx"_s, u"text-of-4-mib-shared-by-1000-rows.xlsx"_s,
         WorkbookSharingOneText((qsizetype{4} << 20) - 4, 1000)},
        // Blanks just under the bound of each reader on an entry, up to which an entry may pack at any ratio.
        {u"national_xml"_s, u"blanks-of-95-mib.qdys"_s,
         ZipOf({{"main.xml",
                 {.head = R"(<?xml version="1.0" encoding="UTF-8"?><ConstructionProject CprjName="甲" CprjType="1">)",
                  .piece = QByteArray(kMebibyte, ' '),
                  .pieces = 95,
                  .tail = "</ConstructionProject>"}}})},
        {u"xlsx"_s, u"blanks-of-39-mib.xlsx"_s,
         WorkbookOf({.head = R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)",
                     .piece = QByteArray(kMebibyte, ' '),
                     .pieces = 39,
                     .tail = "清单</t></is></c></row></sheetData></worksheet>"},
                    {.head = "<sst/>"})},
        {u"bid_package"_s, u"blanks-of-63-mib.tbjtgcl"_s,
         ZipOf({{"bid.xml",
                 {.head = bidXml.first(bidXml.lastIndexOf("</")),
                  .piece = QByteArray(kMebibyte, ' '),
                  .pieces = 63,
                  .tail = bidXml.sliced(bidXml.lastIndexOf("</"))}},
                {"attachment.pdf", {.head = "%PDF-1.4"}}})},
        {u"bid_package"_s, u"entry-of-2-gib.tbjtgcl"_s,
         ZipOf({{"bid.xml", {.head = bidXml}},
                {"attachment.pdf", {.piece = QByteArray(kMebibyte, '\0'), .pieces = 2047}}})},
    };
    for (const auto& input : inputs) {
        if (!Write(root + u'/' + input.target, input.name, input.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(input.name));
            return 1;
        }
    }
    return 0;
}
