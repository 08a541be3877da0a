#pragma once

#include "data/archive/archive_keys.h"
#include "data/archive/file_header.h"
#include "platform/compression.h"
#include "platform/file_stamp.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace kovalt {

class HeldFile;

enum class CheckNotes { No, Yes };
enum class BackupCopy { None, Make };

// One open data file: its header in memory and its content in a private working file. A failure is shown to the user
// and gives false; only a file that cannot be read at all throws FileError.
class TKvFileArchiver
{
public:
    explicit TKvFileArchiver(ArchiveKey key);
    virtual ~TKvFileArchiver();
    Q_DISABLE_COPY_MOVE(TKvFileArchiver)

    // Makes the file writable if it can. For a missing file: a warning, false, and the old name stays.
    bool SetFileName(const QString& fileName);
    const QString& FileName() const { return m_fileName; }
    bool IsOpen() const { return !m_workingFile.isEmpty(); }

    // Open, plus a backup copy beside the file and an entry in the manager, both until Close.
    bool OpenFile(CheckNotes checkNotes = CheckNotes::Yes, BackupCopy backup = BackupCopy::Make);
    // For a file that stays open while nobody uses it: the backup copy and the entry in the manager go, as with
    // Close, and the working file stays.
    void StandBy();
    // Takes up a file left standing by as OpenFile would open it again: false, and nothing done, when it is gone or
    // has changed on disk since it was last read or written, so that it must be read again.
    bool Resume(BackupCopy backup = BackupCopy::Make);
    // Leaves no trace outside the working folder: the way to take a quick look.
    bool Open(CheckNotes checkNotes = CheckNotes::Yes);
    virtual bool Close();
    // Reads the file again; what was not saved is lost.
    virtual bool Refresh();
    // Whether the file on disk is no longer the one that this archiver last read or wrote.
    bool HasChangedOnDisk() const;
    /// The file as this archiver last read or wrote it.
    const FileStamp& Stamp() const { return m_stamp; }

    // The old file stays until the new one has been read back and found sound. When the content cannot even be
    // packed, Abort is thrown after the warning. A file that has changed on disk since it was opened or last saved is
    // overwritten only with the user's leave; without it, Abort is thrown.
    bool Save();
    // Tries once more when the reading back fails.
    bool SaveChecked();
    // When the save fails, the archiver keeps its old name.
    bool SaveAs(const QString& fileName);
    // For a file made from a template: the next save draws a salt of its own.
    void MarkFirstSave() { m_firstSave = true; }

    // Changes reach the file with the next save.
    TKvFileHeader& Header() { return m_header; }
    const TKvFileHeader& Header() const { return m_header; }
    // Writes the header now, except the fields that describe the body. Throws FileError.
    void WriteHeaderInPlace();

    QString GetFileVersion() const { return m_header.FileVersion(); }
    void SetFileVersion(const QString& version);
    int GetNewFileFlag() const { return IsOpen() ? m_header.NewFileFlag() : 0; }
    void SetNewFileFlag(int flag);
    int GetRevision() const { return m_header.Revision(); }
    void IncRevision();
    QString GetTitle() const { return m_header.Title(); }
    // A title that differs only in case is no change.
    void SetTitle(const QString& title);
    std::function<void()> OnTitleChanged;
    void SetDataVersion(const QString& version) { m_header.SetDataVersion(version); }
    void SetFixedBillsID(const QString& id) { m_header.SetFixedBillsID(id); }
    bool IsMachineStamped() const;
    void StampMachineID();

    // A password only guards the opening, through CheckDataFilePassword.
    void SetPassword(const QString& password) { m_header.SetPassword(password); }
    bool ChangePassword();
    void ClearPassword() { SetPassword({}); }

    // "<versions> <message>": a program older than those versions asks before it opens the project.
    void AddCompatibilityNote(const QString& note);

    // The copy made by OpenFile; empty when there is none.
    const QString& BackupFileName() const { return m_backupFile; }

protected:
    const QString& WorkingFile() const { return m_workingFile; }
    const QStringList& CompatibilityNotes() const { return m_notes; }

    // Whether a file with this header may be opened; says why not.
    virtual bool AcceptHeader(const TKvFileHeader& header, CheckNotes checkNotes);
    virtual void WriteCompatibilityNotes(TKvFileHeader& header) const;
    // Starts to use the working file just extracted.
    virtual bool ConnectDatabase();
    // Whether there is something fit to be saved; says why not.
    virtual bool BeforeSave();
    // What a save is to pack, open for reading. Throws on failure.
    virtual std::unique_ptr<QIODevice> CurrentContent();
    // Takes over the content of a freshly extracted file. Throws on failure.
    virtual void ReplaceContent(const QString& extractedFile);

private:
    // Gives the name of a new working file, or nothing after a warning.
    QString Extract(const TKvFileHeader& header, QByteArray fileBytes) const;
    TKvFileHeader CorrectedHeader(QByteArrayView fileBytes) const;
    TKvFileHeader HeaderToSave() const;
    bool SaveWithAttempts(int attempts);
    void ConfirmOverwrite() const;
    void MakeBackupCopy();
    void DeleteBackupCopy();

    ArchiveKey m_kind;
    QByteArray m_key;
    QString m_fileName;
    QString m_workingFile;
    QString m_backupFile;
    std::unique_ptr<HeldFile> m_backupHold; // tells the start of another program that the copy is in use
    TKvFileHeader m_header;
    QStringList m_notes;
    // The file as it was when this archiver last read or wrote it.
    FileStamp m_stamp;
    BlockCompressor m_compressor;
    bool m_firstSave = false;
};

// Makes an existing file writable if that is possible; for a missing one it warns and gives false.
bool PrepareArchiveFile(const QString& fileName);

// Removes the hidden copies of files as they were opened that a killed program has left in the folder; those of
// programs that still work on their files stay.
void RemoveAbandonedBackupCopies(const QString& folder);

} // namespace kovalt
