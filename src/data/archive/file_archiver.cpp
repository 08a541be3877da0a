#include "data/archive/file_archiver.h"

#include "data/archive/archive_body.h"
#include "data/archive/archiver_manager.h"
#include "data/archive/file_probes.h"
#include "data/archive/save_failures.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/installation.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <limits>

namespace kovalt {

namespace {

// The dot hides the copy, from the user and from every list of libraries.
constexpr QStringView kBackupPrefix = u".【S】";

void WarnOfFailedSave(const TKvFileArchiver& archiver, const std::exception& cause)
{
    LogError(MessageOf(cause));
    const QString title = archiver.GetTitle().isEmpty() ? ExtractFileTitle(archiver.FileName()) : archiver.GetTitle();
    if (!SaveFailures::Note(archiver.Header().FileKind(), title, MessageOf(cause)))
        ShowWarningMessage(u"保存文件出错！\n"_s + MessageOf(cause));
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

TKvFileArchiver::TKvFileArchiver(ArchiveKey key)
    : m_key(GetArchiveKey(key))
{
}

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

bool TKvFileArchiver::OpenFile(CheckNotes checkNotes)
{
    if (!Open(checkNotes))
        return false;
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
    m_workingFile = Extract(header, std::move(bytes));
    if (!IsOpen())
        return false;
    if (!ConnectDatabase()) {
        QFile::remove(std::exchange(m_workingFile, {}));
        return false;
    }
    m_header = header;
    return true;
}

bool TKvFileArchiver::Close()
{
    if (!IsOpen())
        return true;
    if (QFile::exists(m_workingFile) && !QFile::remove(m_workingFile)) {
        ShowErrorMessage(u"关闭文件时发生错误！"_s);
        return false;
    }
    DeleteBackupCopy();
    m_workingFile.clear();
    m_notes.clear();
    m_firstSave = false;
    m_compressor = {};
    GetFileArchiverManager().Unregister(*this);
    return true;
}

bool TKvFileArchiver::Refresh()
{
    if (!IsOpen())
        return false;

    QByteArray bytes = ReadFile(m_fileName);
    const TKvFileHeader header = CorrectedHeader(bytes);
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
    return true;
}

TKvFileHeader TKvFileArchiver::CorrectedHeader(QByteArrayView fileBytes) const
{
    TKvFileHeader header(fileBytes);
    header.CorrectOldFields(ExtractFileTitle(m_fileName));
    return header;
}

QString TKvFileArchiver::Extract(const TKvFileHeader& header, QByteArray fileBytes) const
{
    QFile file(GetUniqueTempFileName());
    auto discard = qScopeGuard([&file] { file.remove(); });
    bool written = file.open(QFile::WriteOnly | QFile::Unbuffered);
    try {
        fileBytes.remove(0, header.Bytes().size());
        UnpackBody(std::move(fileBytes), BodyKey(header, m_key), [&](QByteArrayView block) {
            written = written && file.write(block.data(), block.size()) == block.size();
        });
    } catch (const FileError& error) {
        ShowWarningMessage(error.Message());
        return {};
    }
    if (!written)
        throw FileError(u"无法写入文件“%1”：%2。"_s.arg(file.fileName(), file.errorString()));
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
    auto keepOldName = qScopeGuard([this, oldName = m_fileName] { m_fileName = oldName; });
    m_fileName = NormalizePath(fileName);
    if (!SaveChecked())
        return false;
    keepOldName.dismiss();
    return true;
}

TKvFileHeader TKvFileArchiver::HeaderToSave() const
{
    TKvFileHeader header = m_header;
    header.StampForSave();
    if (m_firstSave) {
        const bool salted = header.GetKeyBinding() != KeyBinding::BuiltIn;
        header.SetSalt(salted ? RandomHeaderBytes(TKvFileHeader::kSaltSize) : QByteArray());
    }
    WriteCompatibilityNotes(header);
    return header;
}

bool TKvFileArchiver::SaveWithAttempts(int attempts)
{
    if (!BeforeSave() || m_fileName.isEmpty())
        return false;

    const TKvFileHeader header = HeaderToSave();
    const QByteArray key = BodyKey(header, m_key);
    std::unique_ptr<QIODevice> content;
    QByteArray bytes = header.Bytes();
    try {
        content = CurrentContent();
        AppendBody(bytes, kDatabaseEntryName, *content, key, m_compressor);
    } catch (const std::exception& exception) {
        WarnOfFailedSave(*this, exception);
        throw Abort();
    }

    for (int attempt = 1;; ++attempt) {
        bool misread = false;
        try {
            ReplaceFile(m_fileName, bytes, [&](const QString& sibling) {
                misread = !FileHolds(sibling, header.Bytes(), *content, key);
                return !misread;
            });
            break;
        } catch (const Error& error) {
            if (!misread || attempt == attempts) {
                m_compressor = {};
                WarnOfFailedSave(*this, error);
                return false;
            }
        }
    }
    m_header = header;
    m_firstSave = false;
    return true;
}

void TKvFileArchiver::WriteHeaderInPlace()
{
    UpdateDataFileHeader(m_fileName, [this](TKvFileHeader& stored) {
        // An upgrade raises the version of the working database; the body on disk has not had it yet.
        TKvFileHeader header = m_header;
        header.SetFileVersion(stored.FileVersion());
        header.SetDataVersion(stored.DataVersion());
        header.SetKeyBinding(stored.GetKeyBinding());
        header.SetSalt(stored.Salt());
        stored = header;
    });
}

void TKvFileArchiver::SetFileVersion(const QString& version)
{
    m_header.SetFileVersion(version);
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
    return password.has_value();
}

void TKvFileArchiver::AddCompatibilityNote(const QString& note)
{
    if (!m_notes.contains(note))
        m_notes << note;
}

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
    if (GetFileArchiverManager().IsBackupInUse(backup))
        return;
    QFile::remove(backup);
    if (QFile::copy(m_fileName, backup)) {
        QFile::setPermissions(backup, QFile::ReadOwner);
        m_backupFile = backup;
    }
}

void TKvFileArchiver::DeleteBackupCopy()
{
    if (!m_backupFile.isEmpty())
        QFile::remove(std::exchange(m_backupFile, {}));
}

} // namespace kovalt
