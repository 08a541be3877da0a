#pragma once

#include "data/archive/archive_keys.h"

#include <QString>

#include <cstdint>

#include <optional>

// Files that hold one stream of bytes behind a short header.

namespace kovalt {

inline constexpr int kStreamHeaderSize = 2115;
// A report template is text and a few pictures. One that claims more is refused before it fills the memory.
inline constexpr std::uint64_t kLargestReportTemplate = std::uint64_t{64} << 20;
// A block of all 5,000 bills of a large project, with their rations, holds 122 MiB; bills guidance holds a norm book's
// worth of text. Its tree takes about twice what it reads, so twice that block still parses in under half a gigabyte.
inline constexpr std::uint64_t kLargestBlock = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kLargestBillsFairy = std::uint64_t{64} << 20;

// What the three kinds share. Failures are shown as warnings and leave the file as it was.
class StreamArchiver
{
public:
    // Makes the file writable if it can. For a missing file: a warning, false, and the old name stays.
    bool SetFileName(const QString& fileName);
    const QString& FileName() const { return m_fileName; }
    // Nothing when the file is damaged, or, without a warning, when it cannot be read at all.
    std::optional<QByteArray> ExtractToStream();

protected:
    // `largest` bounds what the stream may claim to hold.
    StreamArchiver(ArchiveKey key, std::uint64_t largest);
    bool Write(const QString& fileName, QByteArrayView stream) const;

    QString m_fileName;
    QByteArray m_header; // as last read; zeros before

private:
    ArchiveKey m_kind;
    QByteArray m_key;
    std::uint64_t m_largest;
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

// Writes the magic and the versions of a common stream archive into a header.
void StampCommonStreamHeader(QByteArray& header);

// The name=value lines, divided by CR LF, by which the catalogue lists a report template. Throws FileError.
QString ReadReportProperties(const QString& fileName);
// False when they do not fit.
bool SetReportProperties(QByteArray& header, const QString& properties);

} // namespace kovalt
