/*
 * Reads and writes files that hold a header of kStreamHeaderSize bytes and one packed stream
 * behind it. SetFileName and a successful ExtractTo load m_header, and Write puts it in front of
 * the newly packed stream, so header bytes that nobody changes survive a save. The derived classes
 * choose the key and the limits on size and packing ratio. Write applies the same limits as
 * ExtractTo, so that data which could not be read back is refused while the user still has it.
 */
#include "data/archive/stream_archivers.h"

#include "data/archive/archive_body.h"
#include "data/archive/file_archiver.h"
#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {

namespace {

// What the program writes, it reads again, however well it packs; a block past this is checked as it is written.
static_assert(kLargestReportTemplate <= kLargestAtAnyRatio && kLargestBillsFairy <= kLargestAtAnyRatio);

constexpr int kPropertiesOffset = 123;
constexpr int kPropertiesSize = 256;

void PutText(QByteArray& header, int offset, int width, const QString& text)
{
    // The replacement has to fill exactly `width` bytes, or everything behind it in the header
    // would move. Offset 21 with width 5, for example, covers bytes 21 to 25.
    header.replace(offset, width, ToShortString(text, width - 1));
}

} // namespace

StreamArchiver::StreamArchiver(ArchiveKey key, std::uint64_t largest, std::uint64_t highestRatio)
    : m_header(kStreamHeaderSize, '\0')
    , m_kind(key)
    , m_key(GetArchiveKey(key))
    , m_largest(largest)
    , m_highestRatio(highestRatio)
{
}

bool StreamArchiver::SetFileName(const QString& fileName)
{
    // Comes first, so that a failure leaves both the old name and the old header in place.
    if (!PrepareArchiveFile(fileName))
        return false;
    m_fileName = NormalizePath(fileName);
    // So that a save without a reading before it does not wipe a template's properties.
    try {
        // A short file is padded to the full size: 300 bytes are followed by 1,815 zeros. Write
        // relies on this, as the packed stream must begin at kStreamHeaderSize.
        m_header = ReadFileStart(m_fileName, kStreamHeaderSize).leftJustified(kStreamHeaderSize, '\0');
    } catch (const FileError&) {
        m_header.fill('\0');
    }
    return true;
}

std::optional<QByteArray> StreamArchiver::ExtractToStream()
{
    QByteArray stream;
    if (!ExtractTo([&stream](QByteArrayView block) { stream += block; }))
        return std::nullopt;
    return stream;
}

bool StreamArchiver::ExtractTo(const BlockSink& take)
{
    QByteArray header;
    try {
        // Kept in a local until the stream has been unpacked, so that a failed reading does not
        // change the header a later save would write.
        header = ReadFileStart(m_fileName, kStreamHeaderSize);
    } catch (const FileError& error) {
        LogError(error.Message());
        return false;
    }
    try {
        RequireUsableKey(m_key, m_kind);
        UnpackFile(m_fileName, kStreamHeaderSize, m_key, take, m_largest, m_highestRatio);
        m_header = header.leftJustified(kStreamHeaderSize, '\0');
        return true;
    } catch (const FileError& error) {
        ShowWarningMessage(NamingFile(error.Message(), m_fileName) +
                           (m_key.isEmpty() ? QString() : ArchiveKeyNote(m_kind)));
        return false;
    }
}

bool StreamArchiver::Write(const QString& fileName, QByteArrayView stream) const
{
    // A stream too large for the kind stops the device, which the other form reports.
    return Write(fileName, [stream](QIODevice& device) { device.write(stream.data(), stream.size()); });
}

bool StreamArchiver::Write(const QString& fileName, const StreamWriter& write) const
{
    try {
        RequireUsableKey(m_key, m_kind);
        PackingDevice packed(m_largest);
        try {
            write(packed);
        } catch (const Error&) {
            // When the size limit stopped the writer, its error is dropped in favour of the
            // clearer message below. Other errors go on to the outer handler.
            if (!packed.Overflowed())
                throw;
        }
        if (packed.Overflowed())
            RequireReadableSize(m_largest + 1, m_largest);
        const qsizetype streamSize = packed.Finish();
        // Checked before the target is touched: a stream within the size limit can still pack too
        // well for the reader to accept.
        if (!UnpacksWithin(packed.DataSize(), static_cast<std::uint64_t>(streamSize), m_largest, m_highestRatio)) {
            throw FileError(u"要保存的数据有%1 MB，重复过多，此类文件读入时会当作损坏的文件拒绝。"_s.arg(
                QString::number(packed.DataSize() >> 20)));
        }
        const PackedBody body(kStreamEntryName, packed, m_key);
        ReplaceFileInPieces(
            NormalizePath(fileName),
            [&](const PieceSink& sink) {
                sink(m_header);
                body.Write(sink);
            },
            [&](const QString& sibling) {
                // Holds the newly written sibling file against the header, size and checksum of
                // what was packed.
                return FileHolds(sibling, m_header, packed.DataSize(), packed.DataChecksum(), m_key, m_largest);
            });
        return true;
    } catch (const Error& error) {
        LogError(error.Message());
        ShowWarningMessage(u"保存文件失败！\n"_s + error.Message());
        return false;
    }
}

TReportArchiver::TReportArchiver()
    : StreamArchiver(ArchiveKey::ReportTemplate, kLargestReportTemplate)
{
}

bool TReportArchiver::SaveFromStream(QByteArrayView stream)
{
    // Needs an earlier SetFileName, which supplies both the target name and the header to keep.
    return Write(m_fileName, stream);
}

TKvCommonStreamArchiver::TKvCommonStreamArchiver()
    : StreamArchiver(ArchiveKey::CommonData, kLargestBlock, kHighestBlockRatio)
{
}

bool TKvCommonStreamArchiver::SaveToFile(QByteArrayView stream, const QString& fileName)
{
    // Changes the archiver's own header. Bytes outside the stamped fields stay as last read and go
    // into the new file, even under another name.
    StampCommonStreamHeader(m_header);
    return Write(fileName, stream);
}

bool TKvCommonStreamArchiver::SaveToFile(const StreamWriter& write, const QString& fileName)
{
    StampCommonStreamHeader(m_header);
    return Write(fileName, write);
}

TBillsFairyExtractor::TBillsFairyExtractor()
    : StreamArchiver(ArchiveKey::BillsFairy, kLargestBillsFairy)
{
}

bool TBillsFairyExtractor::SetFileName(const QString& fileName)
{
    // Set before the base call, which would keep the old name for a missing file. The method is
    // not virtual, so a call through StreamArchiver does not come here.
    m_fileName = NormalizePath(fileName);
    return StreamArchiver::SetFileName(fileName);
}

void RequireReadableSize(QByteArrayView stream, std::uint64_t largest)
{
    RequireReadableSize(static_cast<std::uint64_t>(stream.size()), largest);
}

void RequireReadableSize(std::uint64_t size, std::uint64_t largest)
{
    constexpr std::uint64_t kMegabyte = 1 << 20;
    // A stream of exactly the limit passes.
    if (size > largest) {
        throw FileError(
            u"要保存的数据超过%1 MB，大于此类文件能读入的大小。"_s.arg(QString::number(largest / kMegabyte)));
    }
}

void StampCommonStreamHeader(QByteArray& header)
{
    PutText(header, 0, 10, u"Kovalt"_s);
    PutText(header, 21, 5, u"10.0"_s);
    PutText(header, 46, 8, u"1.0.0.1"_s);
}

QString ReadReportProperties(const QString& fileName)
{
    const QByteArray field = ReadFileStart(fileName, kPropertiesOffset + kPropertiesSize).mid(kPropertiesOffset);
    // Built from a plain pointer so that the text ends at the first zero byte and the padding is
    // left out.
    return FromGbk(QByteArrayView(field.constData()));
}

bool SetReportProperties(QByteArray& header, const QString& properties)
{
    const QByteArray bytes = ToGbk(properties);
    // One byte is kept for the closing zero, so 255 bytes fit and 256 do not. At two bytes each,
    // 127 Chinese characters fit and 128 are refused. The header is unchanged on refusal.
    if (bytes.size() >= kPropertiesSize)
        return false;
    header.replace(kPropertiesOffset, kPropertiesSize, bytes.leftJustified(kPropertiesSize, '\0'));
    return true;
}

} // namespace kovalt
