#pragma once

#include "platform/compression.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The part of a file behind its header; docs/file-formats.md has the layout.

namespace kovalt {

inline constexpr QStringView kDatabaseEntryName = u"database";
inline constexpr QStringView kStreamEntryName = u"流压缩";

// No entry of ours holds more, whatever its header claims, but one of a kind whose reader allows more: a block of
// bills.
inline constexpr std::uint64_t kLargestEntry = std::uint64_t{2} << 30;
// Copies of one bill, a long remark of one letter, or the pages that deleting empties pack as well as deflate can, to
// about a thousandth. An entry of up to this size is taken at any such ratio: a larger one at a ratio that no real file
// of ours reaches is made to fill a disk.
inline constexpr std::uint64_t kLargestAtAnyRatio = std::uint64_t{256} << 20;
// Our databases pack to between a third and a twenty-fourth of their size (the emptiest are new files), templates to a
// sixth. Far beyond that, up to deflate's best of 1032 to 1, lie only files made to fill a disk, and entries small
// enough to be taken at any ratio.
inline constexpr std::uint64_t kHighestPackingRatio = 200;

// A body with one entry. Throws Error without a key.
QByteArray PackBody(QStringView entryName, QByteArrayView content, QByteArrayView key);

// The same, packed ahead of its writing, so that writing it can fail only at the disk. Quicker for content that the
// compressor has seen most of before. Throws Error without a key, and FileError when the content cannot be read; the
// content and the compressor must stay as they are until the body is written.
class PackedBody
{
public:
    PackedBody(QStringView entryName, QIODevice& content, QByteArrayView key, BlockCompressor& compressor);
    // Of content packed as it was written, which must stay as it is until the body is written.
    PackedBody(QStringView entryName, const PackingDevice& packed, QByteArrayView key);

    // Hands the body over enciphered, a few megabytes at a time, so that it need not be in memory as a whole.
    void Write(const BlockSink& write) const;

private:
    void MakeHead(QStringView entryName, std::uint64_t contentSize, quint32 checksum, qsizetype streamSize);

    QByteArray m_head; // from the signature to the packed size
    QByteArray m_key;
    std::function<void(const BlockSink& write)> m_writeStream;
    qsizetype m_size = 0; // before the padding
};

// An entry that looks sound but claims more than the caller allows.
class EntryTooLarge : public FileError
{
public:
    using FileError::FileError;
};

// The content of the last entry. Throws FileError, with the message for the user, when the key does not fit, the
// body is damaged, or it holds no data. An entry that claims more than its packed size could plausibly hold is
// refused as damaged, and one that claims more than `largest` with EntryTooLarge, before anything is inflated.
// Past kLargestAtAnyRatio an entry may claim no more than `highestRatio` times its packed size.
QByteArray UnpackBody(QByteArray body, QByteArrayView key, std::uint64_t largest = kLargestEntry,
                      std::uint64_t highestRatio = kHighestPackingRatio);
// The same block by block, taken on a thread beside the inflating, one block at a time. What was handed over counts
// only if nothing is thrown.
void UnpackBody(QByteArray body, QByteArrayView key, const BlockSink& take, std::uint64_t largest = kLargestEntry,
                std::uint64_t highestRatio = kHighestPackingRatio);
// The same read from the file behind its header of that many bytes, deciphered and inflated a piece at a time, so that
// neither the body nor its content is ever held whole. The file's own failures come as FileError, as above; what
// `take` throws comes out as it is.
void UnpackFile(const QString& path, qint64 headerSize, QByteArrayView key, const BlockSink& take,
                std::uint64_t largest, std::uint64_t highestRatio);
// Whether UnpackBody with these bounds takes the body that PackBody made, without inflating it: a writer that checks
// this never writes what its reader refuses.
bool UnpacksWithin(QByteArray body, QByteArrayView key, std::uint64_t largest, std::uint64_t highestRatio);
// The same for an entry of that size packed to a stream of that size.
bool UnpacksWithin(std::uint64_t size, std::uint64_t packedSize, std::uint64_t largest, std::uint64_t highestRatio);

// A complaint about a body, which knows nothing of its file, with the name of the file that it came from.
QString NamingFile(const QString& complaint, const QString& path);

// Whether the file on disk has exactly this header and, behind it, this content.
bool FileHolds(const QString& path, QByteArrayView header, QByteArrayView content, QByteArrayView key);
bool FileHolds(const QString& path, QByteArrayView header, QIODevice& content, QByteArrayView key);
// The same for content known by its size and CRC-32, which may be larger than kLargestEntry up to `largest`.
bool FileHolds(const QString& path, QByteArrayView header, std::uint64_t size, quint32 checksum, QByteArrayView key,
               std::uint64_t largest);

} // namespace kovalt
