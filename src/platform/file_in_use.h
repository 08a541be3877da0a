#pragma once

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <memory>

// Who works on a file, told to every program that opens it, on this computer or another.

namespace kovalt {

struct FileUser
{
    QString user; // the login name; empty when the mark could not be read
    QString host;
    qint64 process = 0;
    QDateTime since;
};

/// The hidden mark beside a file that one program has open for work: `.~lock.<file name>`, a few lines of text that
/// name the user, the computer, the process and the time. It is removed with the object, unless another program has
/// taken it over in the meantime.
///
/// An owner is gone when its lock on the mark is free and, on this computer, when its process has ended; a program on
/// another computer counts as gone once it has not refreshed the mark for an hour, since locks may not reach that far.
class FileInUseMark
{
public:
    /// Takes the mark when nobody has it or its owner is gone. Otherwise gives null, and `holder` says who has the
    /// file. Where no mark can be made, as in a folder that cannot be written, the file is taken without one.
    static std::unique_ptr<FileInUseMark> Take(const QString& path, FileUser* holder = nullptr);

    ~FileInUseMark();
    Q_DISABLE_COPY_MOVE(FileInUseMark)

    static QString MarkPath(const QString& path);
    /// This program, as it writes itself into a mark.
    static FileUser Myself();

    /// How often the mark is refreshed, and how long a mark of another computer lasts without that.
    static constexpr int kRefreshSeconds = 10 * 60;
    static constexpr int kStaleSeconds = 60 * 60;

private:
    FileInUseMark(QString markPath, int descriptor, QByteArray content);
    void Refresh() const;

    QString m_markPath;
    int m_descriptor; // holds the lock; -1 when there is no mark
    QByteArray m_content;
    QTimer m_refresh;
};

/// Removes the marks in the folder whose owners are gone, by the rule by which an opening takes one over. The marks of
/// programs that still have their files stay, this one's among them.
void RemoveAbandonedMarks(const QString& folder);

/// "用户 jack 于 2026-12-28 19:30 在计算机 pc-01 上", or "另一个用户" when nothing is known.
QString DescribeFileUser(const FileUser& user);

} // namespace kovalt
