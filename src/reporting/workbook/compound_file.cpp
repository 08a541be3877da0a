/*
 * Wraps a stream in a compound file: a 512-byte header, the stream's sectors, a directory sector,
 * the allocation table and, for large files, index sectors. Sectors settles the whole layout from
 * the stream's size before a byte goes out, because the header comes first and already names where
 * the directory and the table lie. The parts then pass to the sink unjoined; the MakeCompoundFile
 * overloads collect the same pieces in memory. What follows the stream must be added in the order
 * in which Sectors numbers it.
 */
#include "reporting/workbook/compound_file.h"

#include "reporting/workbook/biff_records.h"

#include <algorithm>

namespace kovalt {

namespace {

constexpr qint64 kSectorSize = 512;
constexpr qint64 kEntriesPerSector = kSectorSize / 4;
constexpr qint64 kHeaderIndexEntries = 109;
constexpr qint64 kDirectoryEntrySize = 128;
// A shorter stream would have to live in the container's second, finer allocation table.
constexpr qint64 kSmallestStream = 4096;

constexpr qint64 kIndexSector = 0xFFFFFFFC;
constexpr qint64 kTableSector = 0xFFFFFFFD;
constexpr qint64 kEndOfChain = 0xFFFFFFFE;
constexpr qint64 kNone = 0xFFFFFFFF;

enum class EntryType { Unused = 0, Stream = 2, Root = 5 };

qint64 DivideUp(qint64 count, qint64 size)
{
    return (count + size - 1) / size;
}

/// The file is the stream, one directory sector, the allocation table, and the index of the table's sectors.
struct Sectors
{
    explicit Sectors(qint64 streamSize)
        : stream(DivideUp(streamSize, kSectorSize))
    {
        // The table also covers its own sectors and the index, so adding one can call for another;
        // the loop runs until the entries reach End(). For 4096 bytes, stream is 8 and End() 9;
        // one table sector makes End() 10, and its 128 entries suffice.
        while (table * kEntriesPerSector < End()) {
            ++table;
            // The header lists the first 109 table sectors. An index sector lists 127 more, as its
            // last entry links to the next index sector.
            index = DivideUp(std::max<qint64>(0, table - kHeaderIndexEntries), kEntriesPerSector - 1);
        }
    }

    qint64 Directory() const { return stream; }
    qint64 FirstTable() const { return stream + 1; }
    qint64 FirstIndex() const { return FirstTable() + table; }
    qint64 End() const { return FirstIndex() + index; }
    qint64 Table(qint64 number) const { return number < table ? FirstTable() + number : kNone; }

    qint64 stream;
    qint64 table = 0;
    qint64 index = 0;
};

void AddHeader(PackedBytes& file, const Sectors& sectors)
{
    file.Raw(QByteArray::fromHex("D0CF11E0A1B11AE1")).Zeros(16);
    file.U16(0x3E).U16(3).U16(0xFFFE).U16(9).U16(6).Zeros(10); // version 3, little-endian, sectors of 2^9 and 2^6
    file.U32(sectors.table).U32(sectors.Directory()).U32(0).U32(kSmallestStream).U32(kEndOfChain).U32(0);
    file.U32(sectors.index > 0 ? sectors.FirstIndex() : kEndOfChain).U32(sectors.index);
    // Unused entries are written as kNone, which brings the header to exactly 512 bytes.
    for (qint64 number = 0; number < kHeaderIndexEntries; ++number)
        file.U32(sectors.Table(number));
}

void AddDirectoryEntry(PackedBytes& file, QStringView name, EntryType type, qint64 size)
{
    constexpr int kNameBytes = 64;
    const bool used = type != EntryType::Unused;
    const bool root = type == EntryType::Root;
    // The stored length counts bytes including a closing zero: "Root Entry" takes 20 bytes, 44
    // zeros and the length 22. A name can have at most 31 characters to leave room for that zero.
    file.Utf16(name).Zeros(kNameBytes - name.size() * 2).U16(used ? static_cast<int>(name.size() + 1) * 2 : 0);
    file.U8(static_cast<int>(type)).U8(used ? 1 : 0); // black in the directory's red-black tree
    file.U32(kNone).U32(kNone).U32(root ? 1 : kNone); // siblings and child
    file.Zeros(36).U32(root ? kEndOfChain : 0).U32(size).U32(0);
}

void AddAllocationTable(PackedBytes& file, const Sectors& sectors)
{
    for (qint64 sector = 0; sector < sectors.table * kEntriesPerSector; ++sector) {
        // With 8 stream sectors, entries 0 to 6 hold 1 to 7; entry 7 and the directory's entry 8
        // each end a chain.
        if (sector + 1 < sectors.stream)
            file.U32(sector + 1);
        else if (sector <= sectors.Directory())
            file.U32(kEndOfChain);
        else if (sector < sectors.FirstIndex())
            file.U32(kTableSector);
        else
            file.U32(sector < sectors.End() ? kIndexSector : kNone);
    }
}

void AddTableIndex(PackedBytes& file, const Sectors& sectors)
{
    qint64 number = kHeaderIndexEntries;
    for (qint64 sector = sectors.FirstIndex(); sector < sectors.End(); ++sector) {
        for (qint64 entry = 1; entry < kEntriesPerSector; ++entry)
            file.U32(sectors.Table(number++));
        file.U32(sector + 1 < sectors.End() ? sector + 1 : kEndOfChain);
    }
}

} // namespace

void WriteCompoundFile(QStringView streamName, std::span<const QByteArray> parts, const PieceSink& write)
{
    qint64 written = 0;
    for (const QByteArray& part : parts)
        written += part.size();
    const qint64 size = std::max(written, kSmallestStream);
    const Sectors sectors(size);

    PackedBytes header;
    AddHeader(header, sectors);
    write(header.Bytes());
    for (const QByteArray& part : parts)
        write(part);
    // The directory has to start on a sector boundary, and the declared size is at least 4096: 100
    // bytes are followed by 3996 zeros.
    write(QByteArray(sectors.stream * kSectorSize - written, '\0'));

    PackedBytes rest;
    AddDirectoryEntry(rest, u"Root Entry", EntryType::Root, 0);
    AddDirectoryEntry(rest, streamName, EntryType::Stream, size);
    for (qint64 entry = 2; entry < kSectorSize / kDirectoryEntrySize; ++entry)
        AddDirectoryEntry(rest, {}, EntryType::Unused, 0);
    AddAllocationTable(rest, sectors);
    AddTableIndex(rest, sectors);
    write(rest.Bytes());
}

QByteArray MakeCompoundFile(QStringView streamName, std::span<const QByteArray> parts)
{
    QByteArray file;
    WriteCompoundFile(streamName, parts, [&file](QByteArrayView piece) { file += piece; });
    return file;
}

QByteArray MakeCompoundFile(QStringView streamName, const QByteArray& stream)
{
    return MakeCompoundFile(streamName, std::span(&stream, 1));
}

} // namespace kovalt
