/*
 * Opens an archive by extracting its body to a working file, and saves by packing the current
 * content behind a fresh header. Subclasses hook into this through AcceptHeader, ConnectDatabase,
 * BeforeSave, CurrentContent and ReplaceContent. The header in memory and the stamp of the file on
 * disk change together, after an open, refresh or save has succeeded, so a failure leaves the
 * earlier state in force. The stamp then tells whether another program has changed the file since.
 * Files opened with OpenFile are also listed with the manager and may have a backup copy beside
 * them.
 */
#include "data/archive/file_archiver.h"

#include "data/archive/archive_body.h"
#include "data/archive/archiver_manager.h"
#include "data/archive/file_probes.h"
#include "data/archive/save_failures.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/installation.h"
#include "platform/digests.h"
#include "platform/files.h"
#include "platform/held_file.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>

#include <limits>
#include <optional>

namespace kovalt {

namespace {

// The dot hides the copy, from the user and from every list of libraries.
constexpr QStringView kBackupPrefix = u".【S】";

void WarnOfFailedSave(const TKvFileArchiver& archiver, const std::exception& cause)
{
    LogError(MessageOf(cause));
    const QString title = archiver.GetTitle().isEmpty() ? ExtractFileTitle(archiver.FileName()) : archiver.GetTitle();
    // The message box appears only when SaveFailures::Note returns false.
    if (!SaveFailures::Note(archiver.Header().FileKind(), title, MessageOf(cause)))
        ShowWarningMessage(u"保存文件出错！\n"_s + MessageOf(cause));
}

// The working folder takes the whole database, so no entry may claim more than it has room for.
std::uint64_t RoomFor(const QString& workingFile)
{
    const qint64 free = QStorageInfo(ExtractFilePath(workingFile)).bytesAvailable();
    // bytesAvailable gives -1 when the volume cannot be queried; cast unchecked, that would become
    // an enormous limit.
    return free < 0 ? kLargestEntry : static_cast<std::uint64_t>(free);
}

} // namespace

bool PrepareArchiveFile(const QString& fileName)
{
    const QString path = NormalizePath(fileName);
    if (!QFileInfo(path).isFile()) {
        ShowWarningMessage(u"文件[%1]不存在！"_s.arg(fileName));
        return false;
    }
    try {
        MakeWritable(path);
    } catch (const FileError&) {
        // It can still be read, and a save will say that it cannot be written.
    }
    return true;
}

// The key is read once, here, so a setting changed later does not reach this archiver. An empty
// key is not reported until Extract or a save calls RequireUsableKey.
TKvFileArchiver::TKvFileArchiver(ArchiveKey key)
    : m_kind(key)
    , m_key(GetArchiveKey(key))
    , m_compressor(KeptBlocks::OnDisk)
{
}

// The members of a derived class, such as a database connection, are gone by now, so nothing of
// this object still uses the working file.
TKvFileArchiver::~TKvFileArchiver()
{
    GetFileArchiverManager().Unregister(*this);
    DeleteBackupCopy();
    if (IsOpen())
        QFile::remove(m_workingFile);
}

bool TKvFileArchiver::SetFileName(const QString& fileName)
{
    if (!PrepareArchiveFile(fileName))
        return false;
    m_fileName = NormalizePath(fileName);
    return true;
}

// Registration comes last, so a file that failed to open is never listed. Called again while open,
// this makes no second backup: the archiver's own copy then counts as in use.
bool TKvFileArchiver::OpenFile(CheckNotes checkNotes, BackupCopy backup)
{
    if (!Open(checkNotes))
        return false;
    if (backup == BackupCopy::Make)
        MakeBackupCopy();
    GetFileArchiverManager().Register(*this);
    return true;
}

// Leaves the working file, header and stamp in place, so that Resume can carry on without
// extracting again.
void TKvFileArchiver::StandBy()
{
    DeleteBackupCopy();
    GetFileArchiverManager().Unregister(*this);
}

bool TKvFileArchiver::Resume(BackupCopy backup)
{
    // A changed file must be read anew, because the working copy no longer matches it.
    if (!IsOpen() || !QFileInfo(m_fileName).isFile() || HasChangedOnDisk())
        return false;
    // Opening makes the file writable again, as it does when the file is read anew.
    if (!PrepareArchiveFile(m_fileName))
        return false;
    if (backup == BackupCopy::Make)
        MakeBackupCopy();
    GetFileArchiverManager().Register(*this);
    return true;
}

bool TKvFileArchiver::Open(CheckNotes checkNotes)
{
    if (IsOpen())
        return true;
    if (m_fileName.isEmpty())
        return false;

    QByteArray bytes = ReadFile(m_fileName);
    const TKvFileHeader header = CorrectedHeader(bytes);
    if (!AcceptHeader(header, checkNotes))
        return false;
    // The stamp describes the very bytes that are extracted, and has to be made before they are
    // moved away.
    FileStamp stamp(m_fileName, bytes);
    // Set before ConnectDatabase, which opens the working file by this name. An empty name means
    // that Extract has already warned the user.
    m_workingFile = Extract(header, std::move(bytes));
    if (!IsOpen())
        return false;
    if (!ConnectDatabase()) {
        QFile::remove(std::exchange(m_workingFile, {}));
        return false;
    }
    m_header = header;
    m_stamp = std::move(stamp);
    return true;
}

bool TKvFileArchiver::Close()
{
    if (!IsOpen())
        return true;
    // A database subclass drops its connection before calling this, as an open file may refuse
    // removal. On failure nothing has been reset yet, so the archiver stays open and Close can be
    // tried again. A working file that is already missing is no failure.
    if (QFile::exists(m_workingFile) && !QFile::remove(m_workingFile)) {
        ShowErrorMessage(u"关闭文件时发生错误！"_s);
        return false;
    }
    DeleteBackupCopy();
    m_workingFile.clear();
    m_stamp = {};
    m_notes.clear();
    m_firstSave = false;
    m_compressor.Clear();
    GetFileArchiverManager().Unregister(*this);
    return true;
}

bool TKvFileArchiver::Refresh()
{
    if (!IsOpen())
        return false;

    QByteArray bytes = ReadFile(m_fileName);
    const TKvFileHeader header = CorrectedHeader(bytes);
    FileStamp stamp(m_fileName, bytes);
    // Extracted beside the working file, not over it: a damaged file on disk then leaves the
    // current content untouched, and a database subclass can copy the new content in through its
    // live connection.
    const QString extracted = Extract(header, std::move(bytes));
    if (extracted.isEmpty())
        return false;
    const auto removeExtracted = qScopeGuard([&] { QFile::remove(extracted); });
    try {
        ReplaceContent(extracted);
    } catch (const Error& error) {
        LogError(error.Message());
        ShowErrorMessage(u"刷新文件失败！"_s);
        return false;
    }
    m_header = header;
    m_stamp = std::move(stamp);
    return true;
}

TKvFileHeader TKvFileArchiver::CorrectedHeader(QByteArrayView fileBytes) const
{
    TKvFileHeader header(fileBytes);
    header.CorrectOldFields(ExtractFileTitle(m_fileName));
    return header;
}

// Returns an empty name after warning about a body that cannot be read, but throws FileError when
// the working file cannot be written. The first is a matter of the archive, the second of the
// working folder.
QString TKvFileArchiver::Extract(const TKvFileHeader& header, QByteArray fileBytes) const
{
    QFile file(GetUniqueTempFileName());
    auto discard = qScopeGuard([&file] { file.remove(); });
    bool written = file.open(QFile::WriteOnly | QFile::Unbuffered);
    try {
        RequireUsableKey(m_key, m_kind);
        fileBytes.remove(0, header.Bytes().size());
        const auto write = [&](QByteArrayView block) {
            // A failed open or a short write only clears the flag; later blocks are skipped and
            // the failure is reported once unpacking ends.
            written = written && file.write(block.data(), block.size()) == block.size();
        };
        // The free space serves as the upper bound: a plausible entry that claims 3 GB with 2 GB
        // free is refused before anything is inflated.
        UnpackBody(std::move(fileBytes), BodyKey(header, m_key), write, RoomFor(file.fileName()));
    } catch (const EntryTooLarge&) {
        throw FileError(u"无法写入文件“%1”：磁盘空间不足。"_s.arg(file.fileName()));
    } catch (const FileError& error) {
        ShowWarningMessage(NamingFile(error.Message(), m_fileName) +
                           (m_key.isEmpty() ? QString() : ArchiveKeyNote(m_kind)));
        return {};
    }
    if (!written) {
        const QString reason =
            IsShortOfSpace(file.fileName(), 0) ? u"工作文件夹所在的磁盘空间不足"_s : file.errorString();
        throw FileError(u"无法写入工作文件“%1”：%2。"_s.arg(file.fileName(), reason));
    }
    // Up to here every way out, thrown or returned, deletes the unfinished file.
    discard.dismiss();
    return file.fileName();
}

bool TKvFileArchiver::Save()
{
    return SaveWithAttempts(1);
}

bool TKvFileArchiver::SaveChecked()
{
    return SaveWithAttempts(2);
}

bool TKvFileArchiver::SaveAs(const QString& fileName)
{
    // The new name must be in place while saving, since the save writes to m_fileName. The guard
    // restores the old one on a false return and also when Abort is thrown.
    auto keepOldName = qScopeGuard([this, oldName = m_fileName] { m_fileName = oldName; });
    m_fileName = NormalizePath(fileName);
    if (!SaveChecked())
        return false;
    keepOldName.dismiss();
    return true;
}

TKvFileHeader TKvFileArchiver::HeaderToSave() const
{
    // A copy, so that a failed save leaves m_header as it was.
    TKvFileHeader header = m_header;
    header.StampForSave();
    if (m_firstSave) {
        const bool salted = header.GetKeyBinding() != KeyBinding::BuiltIn;
        // The salt is drawn at the first save and kept by later ones, so the file's key stays the
        // same from then on.
        header.SetSalt(salted ? RandomHeaderBytes(TKvFileHeader::kSaltSize) : QByteArray());
    }
    WriteCompatibilityNotes(header);
    return header;
}

// Packs the content once, then writes it up to `attempts` times. Returns false when the save is
// refused or the file cannot be written, and throws Abort when the user declines to overwrite or
// when packing fails.
bool TKvFileArchiver::SaveWithAttempts(int attempts)
{
    if (!BeforeSave() || m_fileName.isEmpty())
        return false;
    ConfirmOverwrite();

    const TKvFileHeader header = HeaderToSave();
    const QByteArray headerBytes = header.Bytes();
    const QByteArray key = BodyKey(header, m_key);
    // Declared before the body, which reads from it while writing: locals are destroyed in reverse
    // order, so the content outlives the body.
    std::unique_ptr<QIODevice> content;
    std::optional<PackedBody> body;
    try {
        RequireUsableKey(m_key, m_kind);
        content = CurrentContent();
        body.emplace(kDatabaseEntryName, *content, key, m_compressor);
    } catch (const std::exception& exception) {
        WarnOfFailedSave(*this, exception);
        throw Abort();
    }

    // The file goes to disk as it is enciphered, and is hashed on the way for the stamp.
    QString digest;
    const auto writeFile = [&](const PieceSink& write) {
        // Created anew for each attempt, so the digest covers just the bytes of the last one.
        Md5Stream md5;
        const auto take = [&](QByteArrayView piece) {
            md5.Add(piece);
            write(piece);
        };
        take(headerBytes);
        body->Write(take);
        digest = md5.Hex();
    };
    for (int attempt = 1;; ++attempt) {
        bool misread = false;
        try {
            ReplaceFileInPieces(m_fileName, writeFile, [&](const QString& sibling) {
                // Reads the written file back and compares it with the content. If FileHolds
                // throws instead, `misread` stays false and no further attempt is made.
                misread = !FileHolds(sibling, headerBytes, *content, key);
                return !misread;
            });
            break;
        } catch (const Error& error) {
            // Only a file that reads back wrongly is worth writing again. With one attempt the
            // first misreading is final; with two, the second is.
            if (!misread || attempt == attempts) {
                m_compressor.Clear();
                WarnOfFailedSave(*this, error);
                return false;
            }
        } catch (const std::exception& exception) {
            // Such as memory running out while the file is enciphered: the old file stays, as it does when packing
            // fails.
            m_compressor.Clear();
            WarnOfFailedSave(*this, exception);
            throw Abort();
        }
    }
    m_header = header;
    // Uses the digest gathered while writing, which spares reading the file again.
    m_stamp = FileStamp::OfDigest(m_fileName, digest);
    m_firstSave = false;
    return true;
}

bool TKvFileArchiver::HasChangedOnDisk() const
{
    // A stamp of another path, or the blank one left by Close, says nothing about this file, so it
    // counts as changed.
    return !SamePath(m_stamp.Path(), m_fileName) || m_stamp.HasChanged();
}

void TKvFileArchiver::ConfirmOverwrite() const
{
    // Unlike HasChangedOnDisk, a stamp of another path asks nothing: under SaveAs the question
    // about changes since opening does not apply.
    if (!SamePath(m_stamp.Path(), m_fileName) || !m_stamp.HasChanged())
        return;
    const QString question = u"文件[%1]在打开之后已被其他程序修改。\n\n保存将覆盖那些修改。是否仍然保存到这个文件？"
                             u"\n选择“否”则不保存，您可以另存为其他文件。"_s.arg(ExtractFileName(m_fileName));
    if (QuestionMessageBox(question, u"询问"_s, Buttons::YesNo, Answer::No) != Answer::Yes)
        throw Abort();
}

void TKvFileArchiver::WriteHeaderInPlace()
{
    UpdateDataFileHeader(m_fileName, [this](TKvFileHeader& stored) {
        // An upgrade raises the version of the working database; the body on disk has not had it yet.
        TKvFileHeader header = m_header;
        header.SetFileVersion(stored.FileVersion());
        header.SetDataVersion(stored.DataVersion());
        // Binding and salt decide the key of the body, which stays on disk as it is; with others
        // it could no longer be deciphered.
        header.SetKeyBinding(stored.GetKeyBinding());
        header.SetSalt(stored.Salt());
        stored = header;
    });
    // Without a new stamp, this program's own change would look like another program's at the next
    // save.
    if (SamePath(m_stamp.Path(), m_fileName))
        m_stamp = FileStamp(m_fileName, ReadFile(m_fileName));
}

void TKvFileArchiver::SetFileVersion(const QString& version)
{
    m_header.SetFileVersion(version);
    // Until the first save the origin version follows the file version; after that it stays fixed.
    if (m_firstSave)
        m_header.SetOriginVersion(version);
}

void TKvFileArchiver::SetNewFileFlag(int flag)
{
    if (IsOpen())
        m_header.SetNewFileFlag(flag);
}

void TKvFileArchiver::IncRevision()
{
    // Stops at the largest int, as going past it would overflow.
    if (GetRevision() < std::numeric_limits<int>::max())
        m_header.SetRevision(GetRevision() + 1);
}

void TKvFileArchiver::SetTitle(const QString& title)
{
    if (m_header.IsLegacy() || SameText(title, GetTitle()))
        return;
    m_header.SetTitle(title);
    if (OnTitleChanged)
        OnTitleChanged();
}

bool TKvFileArchiver::IsMachineStamped() const
{
    return IsLocalID(m_header.MachineID());
}

void TKvFileArchiver::StampMachineID()
{
    m_header.SetMachineID(GetLocalID());
}

bool TKvFileArchiver::ChangePassword()
{
    if (!IsOpen()) {
        ShowWarningMessage(u"文件尚未打开，无法设置密码！"_s);
        return false;
    }
    const std::optional<QString> password = AskNewFilePassword();
    if (password)
        SetPassword(*password);
    // An empty password still counts as an answer; false means that the dialog gave none.
    return password.has_value();
}

void TKvFileArchiver::AddCompatibilityNote(const QString& note)
{
    if (!m_notes.contains(note))
        m_notes << note;
}

// Accepts any header by default; project files override this with their version checks.
bool TKvFileArchiver::AcceptHeader(const TKvFileHeader&, CheckNotes)
{
    return true;
}

void TKvFileArchiver::WriteCompatibilityNotes(TKvFileHeader&) const {}

bool TKvFileArchiver::ConnectDatabase()
{
    return true;
}

bool TKvFileArchiver::BeforeSave()
{
    return IsOpen();
}

std::unique_ptr<QIODevice> TKvFileArchiver::CurrentContent()
{
    auto file = std::make_unique<QFile>(m_workingFile);
    if (!file->open(QFile::ReadOnly | QFile::Unbuffered))
        throw FileError(u"无法读取文件“%1”：%2。"_s.arg(m_workingFile, file->errorString()));
    return file;
}

void TKvFileArchiver::ReplaceContent(const QString& extractedFile)
{
    CopyFileSafely(extractedFile, m_workingFile);
}

void TKvFileArchiver::MakeBackupCopy()
{
    const QString backup = ExtractFilePath(m_fileName) + kBackupPrefix.toString() + ExtractFileName(m_fileName);
    // Another archiver has this file open and its copy is still needed, so it must not be
    // replaced.
    if (GetFileArchiverManager().IsBackupInUse(backup))
        return;
    QFile::remove(backup);
    try {
        // A copy of what the file held when it was opened, gone again when it closes: it need not reach the disk.
        CopyScratchFile(m_fileName, backup);
        QFile::setPermissions(backup, QFile::ReadOwner);
        m_backupHold = std::make_unique<HeldFile>(backup);
        // Recorded only once the copy exists and is held, because IsBackupInUse and
        // DeleteBackupCopy go by this name.
        m_backupFile = backup;
        return;
    } catch (const FileError& error) {
        LogError(u"无法建立备份副本“%1”：%2"_s.arg(backup, error.Message()));
    }
    // A folder that cannot be written is no news to the user; a full disk is, since saving will fail too.
    if (IsShortOfSpace(backup, QFileInfo(m_fileName).size()))
        ShowWarningMessage(u"磁盘空间不足，无法在文件[%1]旁边建立它打开时的备份副本。\n文件照常打开，但请尽快腾出空间，"
                           u"否则保存也会失败。"_s.arg(ExtractFileName(m_fileName)));
}

void TKvFileArchiver::DeleteBackupCopy()
{
    // Emptying the name makes a second call harmless, as when the destructor follows Close.
    if (!m_backupFile.isEmpty())
        QFile::remove(std::exchange(m_backupFile, {}));
    m_backupHold.reset();
}

void RemoveAbandonedBackupCopies(const QString& folder)
{
    // Copies that are still held, by HeldFile as in MakeBackupCopy, belong to open files and stay.
    RemoveUnheldFiles(folder, kBackupPrefix.toString() + u'*');
}

} // namespace kovalt
