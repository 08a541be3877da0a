#include "data/archive/file_header.h"

#include "foundation/settings/version.h"
#include "platform/digests.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QRandomGenerator>
#include <QtEndian>

namespace kovalt {

namespace {

constexpr Extended kFirstCurrentLayout = 8.0L;
constexpr Extended kFirstLayoutWithTitle = 8.7L;
constexpr int kFillSize = 95;

// No typed password begins with a control character.
constexpr QByteArrayView kVerifierMark = "\x01P";
constexpr int kPasswordSaltSize = 14;
constexpr int kPasswordDigestSize = 16;
constexpr int kPasswordIterations = 600'000;

QByteArray VerifierOf(const QString& password, QByteArrayView salt)
{
    return kVerifierMark.toByteArray() + salt.toByteArray() +
           Pbkdf2(password.toUtf8(), salt, kPasswordIterations, kPasswordDigestSize);
}

QByteArray FitTo(QByteArrayView bytes, qsizetype size)
{
    return bytes.first(std::min(bytes.size(), size)).toByteArray().leftJustified(size, '\0');
}

// A tolerance, so that the text "8.7" is never below the constant.
bool LayoutIsBelow(const QString& layoutVersion, Extended limit)
{
    return StrToFloatDef(layoutVersion.trimmed(), 0) < limit - 1e-9L;
}

} // namespace

QByteArray RandomHeaderBytes(int count)
{
    QByteArray bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(255));
    return bytes;
}

bool TKvFileHeader::StatesKind(qint64 fileSize)
{
    return fileSize >= kFileKind.offset + kFileKind.width;
}

QString HeaderFormOfTitle(const QString& title)
{
    TKvFileHeader header;
    header.SetTitle(title);
    return header.Title();
}

TKvFileHeader::TKvFileHeader()
    : m_bytes(kSize, '\0')
{
    SetText(kLayoutVersion, u"8.7"_s);
}

TKvFileHeader::TKvFileHeader(QByteArrayView bytes)
    : m_bytes(FitTo(bytes, kSize))
{
    if (LayoutIsBelow(LayoutVersion(), kFirstCurrentLayout))
        m_bytes.truncate(kLegacySize);
}

bool TKvFileHeader::HasTitleField() const
{
    return !LayoutIsBelow(LayoutVersion(), kFirstLayoutWithTitle);
}

void TKvFileHeader::StampTitle(const QString& title)
{
    // The body of a legacy file begins where the longer layout would still be header.
    if (IsLegacy())
        return;
    if (!HasTitleField())
        SetByte({kReservedText.offset, 1}, 0);
    SetText(kLayoutVersion, u"8.7"_s);
    SetTitle(title);
}

void TKvFileHeader::CorrectOldFields(const QString& fallbackTitle)
{
    if (IsLegacy())
        return;
    if (CompareVersionText(FileVersion(), u"8.7.0.0") < 0) {
        SetRevision(0);
        SetText(kProgramVersion, {});
        SetText(kCompatVersion, {});
    }
    if (!HasTitleField())
        StampTitle(fallbackTitle);
}

void TKvFileHeader::StampForSave()
{
    const QByteArray verifier = PasswordVerifier();
    if (verifier.isEmpty())
        SetByte(kHasPassword, 0);
    else if (!verifier.startsWith(kVerifierMark))
        SetPassword(HasPassword() ? FromGbk(verifier) : QString());

    const qsizetype zerosFrom = IsLegacy() ? kRevision.offset : kOldNotes.offset;
    const qsizetype zeroCount = m_bytes.size() - kFillSize - zerosFrom;
    m_bytes = m_bytes.first(zerosFrom) + QByteArray(zeroCount, '\0') + RandomHeaderBytes(kFillSize);
    if (IsLegacy())
        return;

    SetText(kMagic, u"Kovalt10"_s);
    SetText(kProgramVersion, GetAppVersion());
    SetText(kCompatVersion, u"10.1.3.321"_s);
    SetText(kRegion, u"全国"_s);
}

bool TKvFileHeader::HasPassword() const
{
    return Byte(kHasPassword) != 0 && !PasswordVerifier().isEmpty();
}

bool TKvFileHeader::PasswordMatches(const QString& password) const
{
    const QByteArray verifier = PasswordVerifier();
    if (!verifier.startsWith(kVerifierMark))
        return FromGbk(verifier) == password;
    return SameDigest(verifier, VerifierOf(password, verifier.mid(kVerifierMark.size(), kPasswordSaltSize)));
}

void TKvFileHeader::SetPassword(const QString& password)
{
    const QByteArray verifier =
        password.isEmpty() ? QByteArray() : VerifierOf(password, RandomBytes(kPasswordSaltSize));
    SetByte(kHasPassword, verifier.isEmpty() ? 0 : 1);
    SetRaw(kPassword, static_cast<char>(verifier.size()) + verifier);
}

QByteArray TKvFileHeader::PasswordVerifier() const
{
    return Raw(kPassword).mid(1, Byte(kPassword));
}

QString TKvFileHeader::DataVersion() const
{
    const QString version = Text(kDataVersion);
    return version.isEmpty() ? u"0.0.0.0"_s : version;
}

void TKvFileHeader::SetNotes(const QString& notes)
{
    SetByte(kNotesFlag, 0);
    SetText(kNotes, notes);
}

QString TKvFileHeader::OldNotes() const
{
    const QByteArray area = Raw(kOldNotes);
    return FromGbk(QByteArrayView(area.constData()));
}

QByteArray TKvFileHeader::Raw(Field field) const
{
    return Has(field) ? m_bytes.mid(field.offset, field.width) : QByteArray(field.width, '\0');
}

void TKvFileHeader::SetRaw(Field field, QByteArrayView bytes)
{
    if (Has(field))
        m_bytes.replace(field.offset, field.width, FitTo(bytes, field.width));
}

QString TKvFileHeader::Text(Field field) const
{
    return FromShortString(Raw(field));
}

void TKvFileHeader::SetText(Field field, const QString& text)
{
    SetRaw(field, ToShortString(text, field.width - 1));
}

int TKvFileHeader::Int32(Field field) const
{
    return qFromLittleEndian<qint32>(Raw(field).constData());
}

void TKvFileHeader::SetInt32(Field field, int value)
{
    QByteArray bytes(sizeof(qint32), '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    SetRaw(field, bytes);
}

int TKvFileHeader::Byte(Field field) const
{
    return static_cast<unsigned char>(Raw(field).at(0));
}

void TKvFileHeader::SetByte(Field field, int value)
{
    SetRaw(field, QByteArray(1, static_cast<char>(value)));
}

} // namespace kovalt
