#include "platform/zip.h"

#include "platform/compression.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <algorithm>

#include <zip.h>

namespace kovalt {
namespace {

// Guards memory against an entry that unpacks without end.
constexpr qsizetype kMaxEntryBytes = qsizetype{2} << 30;
constexpr qsizetype kChunkBytes = 1 << 18;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

// The bytes must outlive the source.
Source SourceOver(const QByteArray& bytes)
{
    Source source(zip_source_buffer_create(bytes.constData(), bytes.size(), 0, nullptr), zip_source_free);
    if (!source)
        throw std::bad_alloc();
    return source;
}

// The archive takes a reference of its own to the source.
zip_t* OpenArchive(const Source& source, int flags)
{
    zip_t* archive = zip_open_from_source(source.get(), flags, nullptr);
    if (archive)
        zip_source_keep(source.get());
    return archive;
}

// Nothing when reading fails.
template <typename ReadChunk>
std::optional<QByteArray> ReadToEnd(ReadChunk read, qsizetype maxBytes = kMaxEntryBytes)
{
    QByteArray content;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    while (const zip_int64_t count = read(chunk.data(), chunk.size())) {
        if (count < 0 || content.size() + count > maxBytes)
            return std::nullopt;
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
    constexpr qsizetype kEndRecordSize = 22;
    constexpr qsizetype kCommentLengthAt = 20;
    constexpr qsizetype kMaxComment = 0xFFFF;
    if (comment.isEmpty())
        return archive;
    const qsizetype endRecord = archive.size() - kEndRecordSize;
    if (endRecord < 0 || !archive.sliced(endRecord).startsWith("PK\5\6") || comment.size() > kMaxComment)
        ThrowCannotPack();
    archive[endRecord + kCommentLengthAt] = static_cast<char>(comment.size() & 0xFF);
    archive[endRecord + kCommentLengthAt + 1] = static_cast<char>(comment.size() >> 8);
    return archive + comment;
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

QByteArray ZipReader::Read(int index) const
{
    return Read(index, kMaxEntryBytes);
}

QByteArray ZipReader::Read(int index, qsizetype maxBytes) const
{
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), index, 0),
                                                                  zip_fclose);
    const auto readChunk = [&file](char* data, qsizetype size) { return zip_fread(file.get(), data, size); };
    const auto content = file ? ReadToEnd(readChunk, std::min(maxBytes, kMaxEntryBytes)) : std::nullopt;
    if (!content)
        throw FileError(u"无法读取压缩文件中的“%1”：内容已损坏、已加密或过大。"_s.arg(m_names.value(index)));
    return *content;
}

QByteArray ZipReader::Read(QStringView name) const
{
    const int index = IndexOf(name);
    if (index < 0)
        throw FileError(u"压缩文件中没有“%1”。"_s.arg(name));
    return Read(index);
}

QStringList ZipReader::ExtractAll(const QString& folder) const
{
    QStringList files;
    for (int index = 0; index < m_names.size(); ++index) {
        const QString path = ConfinedPath(folder, m_names[index]);
        if (m_names[index].endsWith(u'/')) {
            CreateFolder(path);
        } else {
            const QByteArray content = Read(index);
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
    const QString normalized = NormalizePath(name);
    std::erase_if(m_entries, [&normalized](const Entry& entry) { return entry.name == normalized; });
    m_entries.push_back({normalized, std::move(content), method, level});
}

QByteArray ZipWriter::ToBytes() const
{
    const bool utf8 = m_nameEncoding == NameEncoding::Utf8;
    const QByteArray comment = utf8 ? m_comment.toUtf8() : ToGbk(m_comment);
    // An archive without entries is its end record alone, which libzip declines to write.
    if (m_entries.empty())
        return WithComment(QByteArray("PK\5\6").leftJustified(22, '\0'), comment);

    const QByteArray nothing;
    const Source output = SourceOver(nothing);
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(OpenArchive(output, ZIP_TRUNCATE), zip_discard);
    if (!archive)
        ThrowCannotPack();

    for (const Entry& entry : m_entries) {
        const QByteArray name = utf8 ? entry.name.toUtf8() : ToGbk(entry.name);
        const Source content = SourceOver(entry.content);
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), content.get(), utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437);
        if (index < 0)
            ThrowCannotPack();
        zip_source_keep(content.get());
        zip_set_file_compression(archive.get(), index, entry.method == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(entry.level));
    }
    if (zip_close(archive.get()) != 0)
        ThrowCannotPack();
    // Closing has freed it.
    std::ignore = archive.release();

    const auto readChunk = [&output](char* data, qsizetype size) { return zip_source_read(output.get(), data, size); };
    const auto bytes = zip_source_open(output.get()) == 0 ? ReadToEnd(readChunk) : std::nullopt;
    if (!bytes)
        ThrowCannotPack();
    return WithComment(*bytes, comment);
}

void ZipWriter::Save(const QString& path) const
{
    ReplaceFile(path, ToBytes());
}

} // namespace kovalt
