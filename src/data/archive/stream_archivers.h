#pragma once

#include "data/archive/archive_body.h"
#include "data/archive/archive_keys.h"

#include <QString>

#include <cstdint>
#include <functional>

#include <optional>

// Files that hold one stream of bytes behind a short header.

namespace kovalt {

inline constexpr int kStreamHeaderSize = 2115;
// A report template is text and a few pictures. One that claims more is refused before it fills the memory.
inline constexpr std::uint64_t kLargestReportTemplate = std::uint64_t{64} << 20;
// A block of all 5,000 bills of a large project, with their 20,000 rations, holds 122 MiB, about 25 KB a bill, most of
// it the resource lines, each with the detail of its resource that a section without it needs. A block grows with its
// bills: one of every bill of a section at its bound of 100,000 holds 2,445 MiB, more than any other entry may, and
// packs to 268 MB, about 9 to one. A block may hold 1.26 times that.
inline constexpr std::uint64_t kLargestBlock = std::uint64_t{3} << 30;
// Past what is taken at any ratio, a block must pack no better than this; the deflate bombs made of bills or comment
// lines of a kilobyte pack to 125 to 145 to one.
inline constexpr std::uint64_t kHighestBlockRatio = 50;
inline constexpr std::uint64_t kLargestBillsFairy = std::uint64_t{64} << 20;

// Makes a stream into the device, a piece at a time. Throws Error when it cannot.
using StreamWriter = std::function<void(QIODevice& device)>;

// What the three kinds share. Failures are shown as warnings and leave the file as it was.
class StreamArchiver
{
public:
    // Makes the file writable if it can. For a missing file: a warning, false, and the old name stays.
    bool SetFileName(const QString& fileName);
    const QString& FileName() const { return m_fileName; }
    // Nothing when the file is damaged, or, without a warning, when it cannot be read at all.
    std::optional<QByteArray> ExtractToStream();
    // The same a block at a time, read, deciphered and inflated as it is taken, so that the stream is never held whole.
    // False as above; what was handed over counts only when it is true. What `take` throws comes out as it is.
    bool ExtractTo(const BlockSink& take);

protected:
    // `largest` bounds what the stream may claim to hold, and `highestRatio` how well one past kLargestAtAnyRatio
    // may pack.
    StreamArchiver(ArchiveKey key, std::uint64_t largest, std::uint64_t highestRatio = kHighestPackingRatio);
    bool Write(const QString& fileName, QByteArrayView stream) const;
    // The same with the stream that `write` makes into the device, packed as it comes, so that it is never held whole.
    bool Write(const QString& fileName, const StreamWriter& write) const;

    QString m_fileName;
    QByteArray m_header; // as last read; zeros before

private:
    ArchiveKey m_kind;
    QByteArray m_key;
    std::uint64_t m_largest;
    std::uint64_t m_highestRatio;
};

// A report template (.zrt).
class TReportArchiver : public StreamArchiver
{
public:
    TReportArchiver();
    // Keeps the header, and with it the template's properties.
    bool SaveFromStream(QByteArrayView stream);
};

// A block of bills, or a library of blocks.
class TKvCommonStreamArchiver : public StreamArchiver
{
public:
    TKvCommonStreamArchiver();
    bool SaveToFile(QByteArrayView stream, const QString& fileName);
    bool SaveToFile(const StreamWriter& write, const QString& fileName);
    bool Save(QByteArrayView stream) { return SaveToFile(stream, m_fileName); }
};

// The bills wizard's data, which is only read.
class TBillsFairyExtractor : public StreamArchiver
{
public:
    TBillsFairyExtractor();
    // Takes the name even of a missing file.
    bool SetFileName(const QString& fileName);
};

// Throws FileError for a stream larger than its kind's reader takes: written, it would be lost to its user.
void RequireReadableSize(QByteArrayView stream, std::uint64_t largest);
void RequireReadableSize(std::uint64_t size, std::uint64_t largest);

// Writes the magic and the versions of a common stream archive into a header.
void StampCommonStreamHeader(QByteArray& header);

// The name=value lines, divided by CR LF, by which the catalogue lists a report template. Throws FileError.
QString ReadReportProperties(const QString& fileName);
// False when they do not fit.
bool SetReportProperties(QByteArray& header, const QString& properties);

} // namespace kovalt
