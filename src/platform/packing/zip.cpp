#include "platform/zip.h"

#include "platform/compression.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <numeric>
#include <variant>

#include <zip.h>

namespace kovalt {
namespace {

// Guards memory against an entry that unpacks without end.
constexpr qsizetype kMaxEntryBytes = qsizetype{2} << 30;
constexpr qsizetype kChunkBytes = 1 << 18;
constexpr qsizetype kMegabyte = 1 << 20;
constexpr qsizetype kEndRecordSize = 22;
// Real documents pack to between a fifth and a fiftieth of their size, but a long remark of one letter, or a text
// padded out with blanks, packs as well as deflate can, to about a thousandth. An entry of up to this size is taken at
// any ratio, as far as the caller's kind of entry allows; past it, a ratio that no real document reaches marks an entry
// made to fill memory.
constexpr qsizetype kHighestPackingRatio = 200;
constexpr qsizetype kLargestAtAnyRatio = qsizetype{256} << 20;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// The bytes must outlive the source.
Source SourceOver(const QByteArray& bytes)
{
    Source source(zip_source_buffer_create(bytes.constData(), bytes.size(), 0, nullptr), zip_source_free);
    if (!source)
        throw std::bad_alloc();
    return source;
}

// Hands libzip an entry's content block by block, in order, letting go of each block once it is read: a block that
// nothing else holds is freed while the archive is being packed. The content is therefore read only once.
class BlockSource
{
public:
    // Blocks that are already deflated go in as they stand, the archive taking their size and CRC from `unpacked`.
    BlockSource(std::vector<QByteArray>& blocks, std::optional<UnpackedSize> unpacked)
        : m_blocks(blocks)
        , m_size(std::accumulate(blocks.begin(), blocks.end(), qsizetype{0},
                                 [](qsizetype sum, const QByteArray& block) { return sum + block.size(); }))
        , m_unpacked(unpacked)
    {
        zip_error_init(&m_error);
    }
    ~BlockSource() { zip_error_fini(&m_error); }
    Q_DISABLE_COPY_MOVE(BlockSource)

    // The source reads through this object, which must outlive it.
    Source Create()
    {
        Source source(zip_source_function_create(&BlockSource::Command, this, nullptr), zip_source_free);
        if (!source)
            throw std::bad_alloc();
        return source;
    }

private:
    static zip_int64_t Command(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<BlockSource*>(state)->Run(data, length, command);
    }

    zip_int64_t Run(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            if (m_opened)
                return Refuse(ZIP_ER_INTERNAL);
            m_opened = true;
            m_block = 0;
            m_offset = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return Read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t))
                return Refuse(ZIP_ER_INVAL);
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = static_cast<zip_uint64_t>(m_size);
            stat->comp_size = stat->size;
            stat->comp_method = ZIP_CM_STORE;
            stat->encryption_method = ZIP_EM_NONE;
            stat->mtime = m_created;
            stat->valid =
                ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
            if (m_unpacked) {
                stat->size = m_unpacked->size;
                stat->crc = m_unpacked->crc;
                stat->comp_method = ZIP_CM_DEFLATE;
                stat->valid |= ZIP_STAT_CRC;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return Refuse(ZIP_ER_OPNOTSUPP);
        }
    }

    zip_int64_t Read(char* data, zip_uint64_t length)
    {
        zip_int64_t done = 0;
        while (length > 0 && m_block < m_blocks.size()) {
            QByteArray& block = m_blocks[m_block];
            const auto taken = static_cast<qsizetype>(
                std::min<zip_uint64_t>(length, static_cast<zip_uint64_t>(block.size() - m_offset)));
            std::memcpy(data + done, block.constData() + m_offset, taken);
            done += taken;
            length -= taken;
            m_offset += taken;
            if (m_offset == block.size()) {
                QByteArray().swap(block);
                ++m_block;
                m_offset = 0;
            }
        }
        return done;
    }

    zip_int64_t Refuse(int code)
    {
        zip_error_set(&m_error, code, 0);
        return -1;
    }

    std::vector<QByteArray>& m_blocks;
    qsizetype m_size;
    std::optional<UnpackedSize> m_unpacked;
    time_t m_created = std::time(nullptr);
    std::size_t m_block = 0;
    qsizetype m_offset = 0;
    bool m_opened = false;
    zip_error_t m_error;
};

// The archive takes a reference of its own to the source.
zip_t* OpenArchive(const Source& source, int flags)
{
    zip_t* archive = zip_open_from_source(source.get(), flags, nullptr);
    if (archive)
        zip_source_keep(source.get());
    return archive;
}

enum class ReadFailure { Unreadable, TooLarge };

// The failure when reading fails or the content would outgrow the bound.
// The room for what the entry claims, as far as the bound allows, is taken at once: growing towards a large bound would
// hold the old and the new buffer at once.
template <typename ReadChunk>
std::variant<QByteArray, ReadFailure> ReadToEnd(ReadChunk read, qsizetype maxBytes = kMaxEntryBytes,
                                                qsizetype claimed = 0)
{
    QByteArray content;
    content.reserve(std::min(claimed, maxBytes));
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    while (const zip_int64_t count = read(chunk.data(), chunk.size())) {
        if (count < 0)
            return ReadFailure::Unreadable;
        if (content.size() + count > maxBytes)
            return ReadFailure::TooLarge;
        content.append(chunk.constData(), count);
    }
    return content;
}

[[noreturn]] void ThrowCannotPack()
{
    throw FileError(u"无法生成压缩文件。"_s);
}

// libzip takes only comments in UTF-8, so a GBK one goes into the end record of the written archive, whose last field
// is the comment's length.
QByteArray WithComment(QByteArray archive, const QByteArray& comment)
{
    constexpr qsizetype kCommentLengthAt = 20;
    constexpr qsizetype kMaxComment = 0xFFFF;
    if (comment.isEmpty())
        return archive;
    const qsizetype endRecord = archive.size() - kEndRecordSize;
    if (endRecord < 0 || !archive.sliced(endRecord).startsWith("PK\5\6") || comment.size() > kMaxComment)
        ThrowCannotPack();
    archive[endRecord + kCommentLengthAt] = static_cast<char>(comment.size() & 0xFF);
    archive[endRecord + kCommentLengthAt + 1] = static_cast<char>(comment.size() >> 8);
    archive.append(comment);
    return archive;
}

} // namespace

void ZipReader::Closer::operator()(zip* archive) const
{
    zip_discard(archive);
}

ZipReader ZipReader::Open(const QString& path)
{
    QByteArray bytes = ReadFile(path);
    try {
        return FromBytes(std::move(bytes));
    } catch (const FileError&) {
        throw FileError(u"“%1”不是有效的压缩文件。"_s.arg(path));
    }
}

ZipReader ZipReader::FromBytes(QByteArray bytes)
{
    ZipReader reader;
    reader.m_bytes = std::move(bytes);
    if (!reader.m_bytes.isEmpty())
        reader.m_archive.reset(OpenArchive(SourceOver(reader.m_bytes), ZIP_RDONLY));
    if (!reader.m_archive)
        throw FileError(u"不是有效的压缩文件。"_s);

    const zip_int64_t count = zip_get_num_entries(reader.m_archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index)
        reader.m_names += NormalizePath(DecodeText(zip_get_name(reader.m_archive.get(), index, ZIP_FL_ENC_RAW)));
    int commentLength = 0;
    if (const char* comment = zip_get_archive_comment(reader.m_archive.get(), &commentLength, ZIP_FL_ENC_RAW))
        reader.m_comment = DecodeText(QByteArrayView(comment, commentLength));
    return reader;
}

int ZipReader::IndexOf(QStringView name) const
{
    if (const qsizetype exact = m_names.indexOf(name); exact >= 0)
        return static_cast<int>(exact);
    const auto found = std::ranges::find_if(m_names, [name](const QString& other) { return SameText(other, name); });
    return found != m_names.end() ? static_cast<int>(found - m_names.begin()) : -1;
}

// What the entry's packed bytes could hold, as far as the ratio goes, and never less than what is taken at any ratio.
// The recorded packed size may lie, but never beyond the archive.
qsizetype ZipReader::RatioBound(int index, const ZipEntryBounds& bounds) const
{
    zip_stat_t stat{};
    if (zip_stat_index(m_archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_COMP_SIZE))
        return bounds.atAnyRatio;
    const auto packed = static_cast<qsizetype>(std::min<zip_uint64_t>(stat.comp_size, m_bytes.size()));
    return std::max(packed * bounds.highestRatio, bounds.atAnyRatio);
}

QByteArray ZipReader::Read(int index, qsizetype maxBytes) const
{
    return Read(index, {.most = maxBytes, .atAnyRatio = kLargestAtAnyRatio, .highestRatio = kHighestPackingRatio});
}

QByteArray ZipReader::Read(int index, const ZipEntryBounds& bounds) const
{
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), index, 0),
                                                                  zip_fclose);
    const qsizetype kindBound = std::min(bounds.most, kMaxEntryBytes);
    const qsizetype ratioBound = RatioBound(index, bounds);
    const auto readChunk = [&file](char* data, qsizetype size) { return zip_fread(file.get(), data, size); };
    zip_stat_t stat{};
    const qsizetype claimed = zip_stat_index(m_archive.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
                                  ? static_cast<qsizetype>(std::min<zip_uint64_t>(stat.size, kMaxEntryBytes))
                                  : 0;
    auto content = file ? ReadToEnd(readChunk, std::min(kindBound, ratioBound), claimed) : ReadFailure::Unreadable;
    if (QByteArray* read = std::get_if<QByteArray>(&content))
        return std::move(*read);
    const QString& name = m_names.value(index);
    if (std::get<ReadFailure>(content) == ReadFailure::Unreadable)
        throw FileError(u"无法读取压缩文件中的“%1”：内容已损坏或已加密。"_s.arg(name));
    if (kindBound <= ratioBound) {
        throw FileError(u"压缩文件中的“%1”解压后超过%2 MB，远大于此类文件，已拒绝读入。"_s.arg(
            name, QString::number(kindBound / kMegabyte)));
    }
    throw FileError(u"压缩文件中的“%1”解压后超过压缩数据的%2倍，不是正常的文件，已拒绝读入。"_s.arg(
        name, QString::number(bounds.highestRatio)));
}

QByteArray ZipReader::Read(int index) const
{
    return Read(index, kMaxEntryBytes);
}

QByteArray ZipReader::Read(QStringView name) const
{
    return Read(name, kMaxEntryBytes);
}

QByteArray ZipReader::Read(QStringView name, qsizetype maxBytes) const
{
    return Read(name, {.most = maxBytes, .atAnyRatio = kLargestAtAnyRatio, .highestRatio = kHighestPackingRatio});
}

QByteArray ZipReader::Read(QStringView name, const ZipEntryBounds& bounds) const
{
    const int index = IndexOf(name);
    if (index < 0)
        throw FileError(u"压缩文件中没有“%1”。"_s.arg(name));
    return Read(index, bounds);
}

QStringList ZipReader::ExtractAll(const QString& folder) const
{
    QStringList files;
    for (int index = 0; index < m_names.size(); ++index) {
        const QString path = ConfinedPath(folder, m_names[index]);
        if (m_names[index].endsWith(u'/')) {
            CreateFolder(path);
        } else {
            const QByteArray content = Read(index, kMaxEntryBytes);
            MakeWritable(path);
            ReplaceFile(path, content);
            files += path;
        }
    }
    return files;
}

ZipWriter::ZipWriter(NameEncoding names)
    : m_nameEncoding(names)
{
}

void ZipWriter::Add(const QString& name, QByteArray content, Method method, CompressionLevel level)
{
    std::vector<QByteArray> blocks;
    blocks.push_back(std::move(content));
    AddBlocks(name, std::move(blocks), method, level);
}

void ZipWriter::AddBlocks(const QString& name, std::vector<QByteArray> blocks, Method method, CompressionLevel level)
{
    AddEntry({.name = name, .blocks = std::move(blocks), .method = method, .level = level});
}

void ZipWriter::AddDeflated(const QString& name, DeflatedContent content)
{
    AddEntry({.name = name,
              .blocks = std::move(content.blocks),
              .method = Method::Deflate,
              .level = CompressionLevel::Default,
              .deflated = content.unpacked});
}

void ZipWriter::AddEntry(Entry entry)
{
    entry.name = NormalizePath(entry.name);
    std::erase_if(m_entries, [&entry](const Entry& other) { return other.name == entry.name; });
    m_entries.push_back(std::move(entry));
}

QByteArray ZipWriter::ToBytes() const
{
    // The copies share the blocks, which stay with the writer.
    std::vector<Entry> entries = m_entries;
    const Source archive = Pack(entries);
    QByteArray bytes;
    zip_stat_t written{};
    if (zip_source_stat(archive.get(), &written) == 0 && (written.valid & ZIP_STAT_SIZE))
        bytes.reserve(static_cast<qsizetype>(written.size) + Comment().size());
    HandOver(archive, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

void ZipWriter::Save(const QString& path) const
{
    std::vector<Entry> entries = m_entries;
    const Source archive = Pack(entries);
    ReplaceFileInPieces(path, [&](const PieceSink& write) { HandOver(archive, write); });
}

void ZipWriter::SaveAndClear(const QString& path)
{
    std::vector<Entry> entries = std::exchange(m_entries, {});
    const Source archive = Pack(entries);
    ReplaceFileInPieces(path, [&](const PieceSink& write) { HandOver(archive, write); });
}

QByteArray ZipWriter::Comment() const
{
    return m_nameEncoding == NameEncoding::Utf8 ? m_comment.toUtf8() : ToGbk(m_comment);
}

Source ZipWriter::Pack(std::vector<Entry>& entries) const
{
    // An archive without entries is its end record alone, which libzip declines to write.
    static const QByteArray kEmptyArchive = QByteArray("PK\5\6").leftJustified(kEndRecordSize, '\0');
    if (entries.empty())
        return SourceOver(kEmptyArchive);

    // The archive, which may call on them until it is gone, is made after them.
    std::vector<std::unique_ptr<BlockSource>> contents;
    Source output(zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    if (!output)
        throw std::bad_alloc();
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(OpenArchive(output, ZIP_TRUNCATE), zip_discard);
    if (!archive)
        ThrowCannotPack();

    const bool utf8 = m_nameEncoding == NameEncoding::Utf8;
    for (Entry& entry : entries) {
        const QByteArray name = utf8 ? entry.name.toUtf8() : ToGbk(entry.name);
        const Source content =
            contents.emplace_back(std::make_unique<BlockSource>(entry.blocks, entry.deflated))->Create();
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), content.get(), utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437);
        if (index < 0)
            ThrowCannotPack();
        zip_source_keep(content.get());
        // Deflated content keeps the method that its source tells, and is copied rather than packed again.
        if (!entry.deflated) {
            zip_set_file_compression(archive.get(), index,
                                     entry.method == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(entry.level));
        }
    }
    if (zip_close(archive.get()) != 0)
        ThrowCannotPack();
    // Closing has freed it.
    std::ignore = archive.release();
    return output;
}

void ZipWriter::HandOver(const Source& archive, const PieceSink& write) const
{
    if (zip_source_open(archive.get()) != 0)
        ThrowCannotPack();
    const auto close = qScopeGuard([&archive] { zip_source_close(archive.get()); });
    // The end record, which says how long the comment is, is held back until the archive has ended.
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    QByteArray held;
    while (const zip_int64_t count = zip_source_read(archive.get(), chunk.data(), chunk.size())) {
        if (count < 0)
            ThrowCannotPack();
        held.append(chunk.constData(), count);
        if (held.size() > kEndRecordSize) {
            write(QByteArrayView(held).chopped(kEndRecordSize));
            held.remove(0, held.size() - kEndRecordSize);
        }
    }
    write(WithComment(held, Comment()));
}

} // namespace kovalt
