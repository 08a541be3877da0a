#pragma once

#include "platform/compression.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct zip;
struct zip_source;

namespace kovalt {

// What one kind of entry may unpack to: never more than `most` bytes, and past `atAnyRatio` bytes never more than
// `highestRatio` times its packed bytes.
struct ZipEntryBounds
{
    qsizetype most = 0;
    qsizetype atAnyRatio = 0;
    qsizetype highestRatio = 0;
};

// Reads a zip archive. Names that are not UTF-8 are read as GBK. Every failure is a FileError.
class ZipReader
{
public:
    static ZipReader Open(const QString& path);
    static ZipReader FromBytes(QByteArray bytes);

    // In archive order, with "/" between levels; a folder's name ends with one.
    const QStringList& Names() const { return m_names; }
    // The archive's comment, read as names are; empty when it has none.
    const QString& Comment() const { return m_comment; }
    // The exact name if there is one, else in any case; -1 when there is none.
    int IndexOf(QStringView name) const;
    bool Contains(QStringView name) const { return IndexOf(name) >= 0; }
    // Stops with a FileError, which tells which bound it met, once the content grows past the most that the caller's
    // kind of entry may hold, or, past 256 MiB, past what its packed bytes could plausibly hold: the sizes that an
    // archive records may lie, and a few kilobytes can unpack to gigabytes. Up to that, an entry may pack at any ratio.
    QByteArray Read(int index, qsizetype maxBytes) const;
    QByteArray Read(QStringView name, qsizetype maxBytes) const;
    // The same with the bounds of a kind whose honest entries are large, and which therefore packs no better than
    // honest documents of it do once it is past what is taken at any ratio.
    QByteArray Read(QStringView name, const ZipEntryBounds& bounds) const;
    // The same with no bound of a kind: for archives that this program wrote.
    QByteArray Read(int index) const;
    QByteArray Read(QStringView name) const;
    // Writes every entry below the folder, whatever its name says, replacing existing files. Returns the files' paths.
    QStringList ExtractAll(const QString& folder) const;

private:
    struct Closer
    {
        void operator()(zip* archive) const;
    };

    ZipReader() = default;
    QByteArray Read(int index, const ZipEntryBounds& bounds) const;
    qsizetype RatioBound(int index, const ZipEntryBounds& bounds) const;

    QByteArray m_bytes;
    std::unique_ptr<zip, Closer> m_archive;
    QStringList m_names;
    QString m_comment;
};

// Collects entries and writes them, in the order added, as a zip archive.
class ZipWriter
{
public:
    enum class Method { Deflate, Store };
    enum class NameEncoding { Utf8, Gbk };

    explicit ZipWriter(NameEncoding names = NameEncoding::Utf8);

    // Written in the encoding of the names; empty for none.
    void SetComment(const QString& comment) { m_comment = comment; }
    // An earlier entry of the same name is dropped.
    void Add(const QString& name, QByteArray content, Method method = Method::Deflate,
             CompressionLevel level = CompressionLevel::Default);
    // The same for content made in blocks, such as a document of hundreds of megabytes, which is never joined.
    void AddBlocks(const QString& name, std::vector<QByteArray> blocks, Method method = Method::Deflate,
                   CompressionLevel level = CompressionLevel::Default);
    // The same for content deflated as it was made (PackingDevice::TakeDeflated), which goes in as it stands.
    void AddDeflated(const QString& name, DeflatedContent content);
    QByteArray ToBytes() const;
    // Through ReplaceFile, the archive going into the file a piece at a time, so that it is never held twice.
    void Save(const QString& path) const;
    // The same, letting go of each block of content as soon as it is packed, so that a large document is never held
    // beside its packed bytes. The writer is empty afterwards.
    void SaveAndClear(const QString& path);

private:
    struct Entry
    {
        QString name;
        std::vector<QByteArray> blocks;
        Method method;
        CompressionLevel level;
        std::optional<UnpackedSize> deflated; // set where the blocks are deflated already
    };

    void AddEntry(Entry entry);

    using Source = std::unique_ptr<zip_source, void (*)(zip_source*)>;

    QByteArray Comment() const;
    // The archive, without its comment. Lets go of the entries' blocks as they are packed.
    Source Pack(std::vector<Entry>& entries) const;
    // The archive a piece at a time, with its comment.
    void HandOver(const Source& archive, const std::function<void(QByteArrayView piece)>& write) const;

    NameEncoding m_nameEncoding;
    QString m_comment;
    std::vector<Entry> m_entries;
};

} // namespace kovalt
