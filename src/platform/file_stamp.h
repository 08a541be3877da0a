#pragma once

#include <QByteArrayView>
#include <QString>

// Tells whether a file is still the one that was read or written.

namespace kovalt {

class FileStamp
{
public:
    FileStamp() = default;
    /// `content` is what the file holds now, as just read or written.
    FileStamp(const QString& path, QByteArrayView content);
    /// The same for a file whose content was hashed as it was written (Md5Stream).
    static FileStamp OfDigest(const QString& path, QString md5Hex);
    /// The file's size and time of writing, as a text to keep; empty when there is no such file. The same text later
    /// tells of a file that nobody has written since.
    static QString SizeAndTime(const QString& path);

    const QString& Path() const { return m_path; }
    /// Whether another program has written the file since. The size and time are looked at first, and the content
    /// only when they differ, so that a copy of the same bytes is no change. A file that is gone has not changed.
    bool HasChanged() const;
    /// Whether both tell of the same file holding the same bytes.
    bool SameFileAs(const FileStamp& other) const;

private:
    QString m_path;
    qint64 m_size = -1;
    qint64 m_modified = 0; // in nanoseconds
    QString m_digest;
};

} // namespace kovalt
