#include "platform/packing/compound_stream.h"

#include <QString>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace kovalt {
namespace {

constexpr QByteArrayView kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr qsizetype kHeaderSize = 512;
constexpr qsizetype kEntrySize = 128;
constexpr int kHeaderFatSectors = 109;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFirstSpecialSector = 0xFFFFFFFA;
constexpr quint8 kStreamEntry = 2;

// Where the header keeps what the reader needs.
enum HeaderField : qsizetype {
    MajorVersion = 0x1A,
    SectorShift = 0x1E,
    MiniSectorShift = 0x20,
    FatSectorCount = 0x2C,
    FirstDirectorySector = 0x30,
    MiniStreamCutoff = 0x38,
    FirstMiniFatSector = 0x3C,
    FirstDifatSector = 0x44,
    DifatSectorCount = 0x48,
    HeaderDifat = 0x4C,
};

// Where a directory entry keeps it.
enum EntryField : qsizetype { EntryName = 0, EntryNameBytes = 64, EntryType = 66, StartSector = 116, StreamSize = 120 };

quint32 U32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

quint16 U16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

using SectorTable = std::vector<quint32>;

class Container
{
public:
    explicit Container(QByteArrayView file)
        : m_file(file)
    {
    }

    bool ReadHeader()
    {
        if (m_file.size() < kHeaderSize || !m_file.startsWith(kMagic))
            return false;
        const int shift = U16(m_file, SectorShift);
        const int miniShift = U16(m_file, MiniSectorShift);
        if ((shift != 9 && shift != 12) || miniShift < 6 || miniShift >= shift)
            return false;
        m_sectorSize = qsizetype{1} << shift;
        m_miniSectorSize = qsizetype{1} << miniShift;
        m_miniCutoff = U32(m_file, MiniStreamCutoff);
        m_version = U16(m_file, MajorVersion);
        return ReadFat();
    }

    // The whole chain that starts at `first`, cut to `size` when that is known.
    std::optional<QByteArray> ReadChain(quint32 first, std::optional<qint64> size = {}) const
    {
        const auto chain = Chain(first, m_fat);
        if (!chain)
            return std::nullopt;
        QByteArray bytes;
        for (const quint32 number : *chain) {
            const auto sector = Sector(number);
            if (!sector)
                return std::nullopt;
            bytes.append(*sector);
            if (size && bytes.size() >= *size)
                break;
        }
        return Cut(std::move(bytes), size);
    }

    std::optional<QByteArray> ReadStream(QByteArrayView entry, QByteArrayView rootEntry) const
    {
        const quint32 start = U32(entry, StartSector);
        // Version 3 files leave the upper half of a size undefined.
        const qint64 size =
            m_version == 3 ? U32(entry, StreamSize) : qFromLittleEndian<qint64>(entry.data() + StreamSize);
        if (size < 0 || size > m_file.size())
            return std::nullopt;
        if (size >= m_miniCutoff)
            return ReadChain(start, size);
        return ReadMiniChain(start, size, rootEntry);
    }

private:
    std::optional<QByteArrayView> Sector(quint32 number) const
    {
        const qint64 start = (qint64{number} + 1) * m_sectorSize;
        if (number >= kFirstSpecialSector || start >= m_file.size())
            return std::nullopt;
        return m_file.sliced(start, std::min<qint64>(m_sectorSize, m_file.size() - start));
    }

    // A chain longer than its table has run in a circle.
    static std::optional<std::vector<quint32>> Chain(quint32 first, const SectorTable& table)
    {
        std::vector<quint32> chain;
        for (quint32 number = first; number != kEndOfChain; number = table[number]) {
            if (number >= table.size() || chain.size() == table.size())
                return std::nullopt;
            chain.push_back(number);
        }
        return chain;
    }

    static std::optional<QByteArray> Cut(QByteArray bytes, std::optional<qint64> size)
    {
        if (!size)
            return bytes;
        if (bytes.size() < *size)
            return std::nullopt;
        bytes.truncate(*size);
        return bytes;
    }

    static void AppendNumbers(SectorTable& table, QByteArrayView bytes)
    {
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
            table.push_back(U32(bytes, at));
    }

    // The sectors of the allocation table are listed first in the header, then in a chain of their own.
    bool ReadFat()
    {
        const quint32 fatSectors = U32(m_file, FatSectorCount);
        if (qint64{fatSectors} * m_sectorSize > m_file.size())
            return false;
        SectorTable fatSectorNumbers;
        for (int index = 0; index < kHeaderFatSectors && fatSectorNumbers.size() < fatSectors; ++index)
            fatSectorNumbers.push_back(U32(m_file, HeaderDifat + 4 * index));
        quint32 difat = U32(m_file, FirstDifatSector);
        const qsizetype perDifatSector = m_sectorSize / 4 - 1;
        for (quint32 count = U32(m_file, DifatSectorCount); count > 0 && fatSectorNumbers.size() < fatSectors;
             --count) {
            const auto sector = Sector(difat);
            if (!sector || sector->size() < m_sectorSize)
                return false;
            for (qsizetype index = 0; index < perDifatSector && fatSectorNumbers.size() < fatSectors; ++index)
                fatSectorNumbers.push_back(U32(*sector, 4 * index));
            difat = U32(*sector, 4 * perDifatSector);
        }
        if (fatSectorNumbers.size() < fatSectors)
            return false;
        for (const quint32 number : fatSectorNumbers) {
            const auto sector = Sector(number);
            if (!sector)
                return false;
            AppendNumbers(m_fat, *sector);
        }
        return true;
    }

    // Small streams live in sectors of their own inside the stream that the root entry names.
    std::optional<QByteArray> ReadMiniChain(quint32 first, qint64 size, QByteArrayView rootEntry) const
    {
        const auto miniFatBytes = ReadChain(U32(m_file, FirstMiniFatSector));
        const auto miniStream = ReadStreamOfRoot(rootEntry);
        if (!miniFatBytes || !miniStream)
            return std::nullopt;
        SectorTable miniFat;
        AppendNumbers(miniFat, *miniFatBytes);
        const auto chain = Chain(first, miniFat);
        if (!chain)
            return std::nullopt;
        QByteArray bytes;
        for (const quint32 number : *chain) {
            const qint64 start = qint64{number} * m_miniSectorSize;
            if (start >= miniStream->size())
                return std::nullopt;
            bytes.append(
                QByteArrayView(*miniStream).sliced(start, std::min(m_miniSectorSize, miniStream->size() - start)));
            if (bytes.size() >= size)
                break;
        }
        return Cut(std::move(bytes), size);
    }

    std::optional<QByteArray> ReadStreamOfRoot(QByteArrayView rootEntry) const
    {
        const qint64 size = U32(rootEntry, StreamSize);
        if (size > m_file.size())
            return std::nullopt;
        return ReadChain(U32(rootEntry, StartSector), size);
    }

    QByteArrayView m_file;
    qsizetype m_sectorSize = 0;
    qsizetype m_miniSectorSize = 0;
    qint64 m_miniCutoff = 0;
    int m_version = 0;
    SectorTable m_fat;
};

QString EntryNameOf(QByteArrayView entry)
{
    const qsizetype characters = std::clamp<qsizetype>(U16(entry, EntryNameBytes) / 2 - 1, 0, 31);
    QString name;
    for (qsizetype index = 0; index < characters; ++index)
        name += QChar(U16(entry, EntryName + 2 * index));
    return name;
}

} // namespace

std::optional<QByteArray> ReadCompoundStream(QByteArrayView file, QStringView name)
{
    Container container(file);
    if (!container.ReadHeader())
        return std::nullopt;
    const auto directory = container.ReadChain(U32(file, FirstDirectorySector));
    if (!directory || directory->size() < kEntrySize)
        return std::nullopt;
    const QByteArrayView entries(*directory);
    const QByteArrayView root = entries.first(kEntrySize);
    for (qsizetype at = 0; at + kEntrySize <= entries.size(); at += kEntrySize) {
        const QByteArrayView entry = entries.sliced(at, kEntrySize);
        if (static_cast<quint8>(entry[EntryType]) == kStreamEntry &&
            EntryNameOf(entry).compare(name, Qt::CaseInsensitive) == 0)
            return container.ReadStream(entry, root);
    }
    return std::nullopt;
}

} // namespace kovalt
