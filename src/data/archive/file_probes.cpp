/*
 * Answers questions about a data file from the header at its start: its kind, sub-kind, versions,
 * title and password. Most probes go through HeaderOrEmpty, which turns an unreadable file into a
 * header built from no bytes, and then through KindOf, which wants a known magic before it
 * believes the stored kind. ReadDataFileHeader lets FileError out to its callers instead. Changes
 * take the opposite way through UpdateDataFileHeader, which reads the whole file and replaces it.
 */
#include "data/archive/file_probes.h"

#include "data/archive/archive_body.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/version.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace kovalt {

namespace {

bool IsCurrentMagic(QStringView text)
{
    return SameText(text, u"Kovalt10") || SameText(text, u"ListsWriter");
}

QByteArray StartOrNothing(const QString& fileName, int count)
{
    try {
        return ReadFileStart(fileName, count);
    } catch (const FileError&) {
        return {};
    }
}

TKvFileHeader HeaderOrEmpty(const QString& fileName)
{
    return TKvFileHeader(StartOrNothing(fileName, TKvFileHeader::kSize));
}

DataFileKind KindOf(const TKvFileHeader& header)
{
    // The sub-kind matters for projects alone. A project whose sub-kind lies outside Bills to
    // BillsBudget gives None, while a fee-rate file with the same stored value is still FeeRate.
    const bool knownSubKind =
        header.SubKind() >= ProjectSubKind::Bills && header.SubKind() <= ProjectSubKind::BillsBudget;
    if (!IsKnownDataFileMagic(header.Magic()) || (header.FileKind() == DataFileKind::Project && !knownSubKind))
        return DataFileKind::None;
    return header.FileKind();
}

bool IsDataFile(const TKvFileHeader& header)
{
    return KindOf(header) > DataFileKind::None;
}

bool CanTakeTitle(const TKvFileHeader& header)
{
    return IsDataFile(header) && !header.IsLegacy() && CompareVersionText(header.FileVersion(), u"8.0.0.0") >= 0;
}

ProjectSubKind SubKindOfProject(const TKvFileHeader& header)
{
    return KindOf(header) == DataFileKind::Project ? header.SubKind() : ProjectSubKind::None;
}

void WriteTitle(const QString& fileName, const QString& title)
{
    UpdateDataFileHeader(fileName, [&](TKvFileHeader& header) { header.StampTitle(title); });
}

} // namespace

// A file shorter than `count` gives fewer bytes and does not throw, so callers must check or pad
// the result. An empty name throws like a file that cannot be opened.
QByteArray ReadFileStart(const QString& fileName, int count)
{
    QFile file(NormalizePath(fileName));
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw FileError(u"无法打开文件[%1]！"_s.arg(fileName));
    return file.read(count);
}

TKvFileHeader ReadDataFileHeader(const QString& fileName)
{
    return TKvFileHeader(ReadFileStart(fileName, TKvFileHeader::kSize));
}

void UpdateDataFileHeader(const QString& fileName, const std::function<void(TKvFileHeader&)>& change)
{
    const QString path = NormalizePath(fileName);
    QByteArray bytes = ReadFile(path);
    TKvFileHeader header(bytes);
    // Taken before `change` runs, because the rest of the file follows the header directly: a
    // header that came back longer or shorter would shift it. The check comes after `change`,
    // which has therefore already run when a file too short for a header is refused.
    const qsizetype size = header.Bytes().size();
    change(header);
    if (bytes.size() < size || header.Bytes().size() != size)
        throw FileError(NamingFile(u"读取文件出错！"_s, path));
    // A change that alters nothing leaves the file on disk untouched.
    if (!bytes.startsWith(header.Bytes()))
        ReplaceFile(path, bytes.replace(0, size, header.Bytes()));
}

bool IsKnownDataFileMagic(QStringView text)
{
    return IsCurrentMagic(text) || SameText(text, u"Kovalt") || SameText(text, u"Kovalt9");
}

// Looks at the magic alone, so it can be true for a file whose kind GetDataFileKind gives as None.
bool IsCurrentDataFile(const QString& fileName)
{
    return IsCurrentMagic(HeaderOrEmpty(fileName).Magic());
}

DataFileKind GetDataFileKind(const QString& fileName)
{
    return KindOf(HeaderOrEmpty(fileName));
}

ProjectSubKind GetDataFileSubKind(const QString& fileName)
{
    const TKvFileHeader header = HeaderOrEmpty(fileName);
    // Fixed bills count as Bills here, whatever sub-kind they store. IsTenderProjectFile goes
    // through SubKindOfProject instead and is false for them.
    return KindOf(header) == DataFileKind::FixedBills ? ProjectSubKind::Bills : SubKindOfProject(header);
}

// Stored kinds 0 and 1 both give 0, so the index cannot tell a file without a kind from one of the
// first kind.
int GetDataFileKindIndex(const QString& fileName)
{
    const int kind = static_cast<int>(ReadDataFileHeader(fileName).FileKind());
    return kind > 0 ? kind - 1 : kind;
}

bool IsProjectFile(const QString& fileName)
{
    return GetDataFileKind(fileName) == DataFileKind::Project;
}

bool IsRationLibFile(const QString& fileName)
{
    return GetDataFileKind(fileName) == DataFileKind::RationLib;
}

bool IsFeeRateFile(const QString& fileName)
{
    return GetDataFileKind(fileName) == DataFileKind::FeeRate;
}

bool IsUnitPriceFile(const QString& fileName)
{
    return GetDataFileKind(fileName) == DataFileKind::UnitPrice;
}

bool IsFixedBillsFile(const QString& fileName)
{
    return GetDataFileKind(fileName) == DataFileKind::FixedBills;
}

bool IsTenderProjectFile(const QString& fileName)
{
    return SubKindOfProject(HeaderOrEmpty(fileName)) == ProjectSubKind::Bills;
}

bool IsBudgetProjectFile(const QString& fileName)
{
    return SubKindOfProject(HeaderOrEmpty(fileName)) == ProjectSubKind::Budget;
}

bool IsEstimateProjectFile(const QString& fileName)
{
    const ProjectSubKind kind = SubKindOfProject(HeaderOrEmpty(fileName));
    return kind == ProjectSubKind::FeasibilityEstimate || kind == ProjectSubKind::ProposalEstimate;
}

bool IsDamagedDataFile(const QString& fileName)
{
    const QFileInfo file(NormalizePath(fileName));
    // A missing file or a folder is not damaged. One that exists but cannot be read is, since its
    // kind comes out as None.
    return file.isFile() &&
           (!TKvFileHeader::StatesKind(file.size()) || GetDataFileKind(fileName) == DataFileKind::None);
}

bool IsFixedBillsTransferFile(const QString& fileName)
{
    // The length is given because the mark contains zero bytes; without it the array would end
    // after the first byte.
    const QByteArray mark("\x02\0\0\0", 4);
    return StartOrNothing(fileName, 4) == mark;
}

bool IsIncompatibleOldFile(const QString& fileName, QString& version)
{
    // Set whatever the answer is. A file that states no version, which includes an unreadable one,
    // counts as incompatible.
    version = HeaderOrEmpty(fileName).ProgramVersion();
    return version.isEmpty() || CompareVersionText(version, u"10.0.0.0", 3) < 0;
}

bool CheckDataFilePassword(const QString& fileName)
{
    const TKvFileHeader header = ReadDataFileHeader(fileName);
    if (!header.HasPassword())
        return true;
    // There is one attempt. Cancelling gives false without a message, a wrong password gives false
    // after one.
    const std::optional<QString> answer = AskFilePassword();
    if (!answer)
        return false;
    if (header.PasswordMatches(*answer))
        return true;
    ShowErrorMessage(u"密码错误！"_s);
    return false;
}

QString GetTitleFromFile(const QString& fileName)
{
    const TKvFileHeader header = HeaderOrEmpty(fileName);
    if (!IsDataFile(header))
        return {};
    const bool titled = header.HasTitleField() && !header.Title().isEmpty() && CanTakeTitle(header);
    return titled ? header.Title() : ExtractFileTitle(fileName);
}

void SetTitleInFile(const QString& fileName, const QString& title)
{
    // An unreadable file is passed over silently here, as its empty header can take no title.
    if (CanTakeTitle(HeaderOrEmpty(fileName)))
        WriteTitle(fileName, title);
}

void StampLegacyHeaderTitle(const QString& fileName, const QString& title)
{
    const TKvFileHeader header = HeaderOrEmpty(fileName);
    // An existing title field is left alone even when the title in it is empty.
    if (CanTakeTitle(header) && !header.HasTitleField())
        WriteTitle(fileName, title.isEmpty() ? ExtractFileTitle(fileName) : title);
}

} // namespace kovalt
