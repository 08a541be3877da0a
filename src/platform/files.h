#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Whole files in and out. Every failure is a FileError that names the file.

namespace kovalt {

QByteArray ReadFile(const QString& path);
// The same for a file from outside, refused before it is read when it is larger than its kind of file can be.
QByteArray ReadFile(const QString& path, qint64 maxBytes);
// UTF-8, else GB18030.
QString ReadTextFile(const QString& path);
// For scratch files only: it neither syncs nor protects what was there.
void WriteScratchFile(const QString& path, QByteArrayView content);
// The same for a copy, with the source's permissions: the target must not exist yet, its name holds only the whole
// copy, and nothing is left when the copy fails.
void CopyScratchFile(const QString& source, const QString& target);
// Creates the folder and those above it.
void CreateFolder(const QString& folder);
// Whether the disk that holds the path has less room left than it takes to write that many bytes more.
bool IsShortOfSpace(const QString& path, qint64 bytes);
// Lets the owner write the file, if there is one.
void MakeWritable(const QString& path);

// Both are handed the path of the new file while it is still a sibling of the old one, and may throw.
using FileWriter = std::function<void(const QString& siblingPath)>;
using FileVerifier = std::function<bool(const QString& siblingPath)>;

// The one way to replace or create a file that matters: write a sibling, sync, verify, rename. On any failure the old
// file is untouched and the sibling is gone. The sibling exists, empty, when the writer is called. Missing folders are
// created, permissions are kept, a link is followed, and a read-only file is refused.
void ReplaceFileWith(const QString& path, const FileWriter& write, const FileVerifier& verify = {});
// Removes the siblings that replacements in the folder have left behind when their program was killed. Those of a
// replacement that is still running stay, in this program or another.
void RemoveAbandonedSiblings(const QString& folder);
// Without a verifier, the bytes are read back and compared.
void ReplaceFile(const QString& path, QByteArrayView content, const FileVerifier& verify = {});
// The same with content that is made while it is written, a piece at a time, and made again for a further attempt.
using PieceSink = std::function<void(QByteArrayView piece)>;
using PieceMaker = std::function<void(const PieceSink& write)>;
void ReplaceFileInPieces(const QString& path, const PieceMaker& make, const FileVerifier& verify);
// The same, read back a piece at a time and checked against a digest of the pieces as they were written.
void ReplaceFileInPieces(const QString& path, const PieceMaker& make);
// Copies through ReplaceFileWith. The copy is writable even if the source is not.
void CopyFileSafely(const QString& source, const QString& target);

// Lock comes once the sibling exists, before its writer locks it against other programs' sweeps.
enum class ReplaceStep { Lock, Write, Sync, Verify, Rename };

// While it lives, its function runs before each step of every replacement. It may throw, or damage the sibling, to
// stand in for a failing disk.
class ReplaceObserver
{
public:
    using Function = std::function<void(ReplaceStep step, const QString& path, const QString& siblingPath)>;

    explicit ReplaceObserver(Function function);
    ~ReplaceObserver();
    Q_DISABLE_COPY_MOVE(ReplaceObserver)

private:
    Function m_previous;
};

} // namespace kovalt
