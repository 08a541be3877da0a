/*
 * Reads and writes the package: a header, a marker block, one record for each file and a trailer
 * with the settings. To write, a caller fills the saver through AddFile and the setters and then
 * calls SaveToFile; to read, it calls CheckPackage, Open and Extract in that order. CheckPackage
 * takes most settings from the trailer, Open remembers the path, and Extract unpacks the records
 * and reads the keyed properties. Both directions share the member lists of files, so Extract
 * empties them first. Unpacked files live in a temporary folder that goes with the saver.
 */
#include "projects/packages/build_project_saver.h"

#include "data/archive/file_probes.h"
#include "foundation/constants.h"
#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/files/packed_blocks.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/version.h"
#include "libraries/resources/custom_data_merge.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/property_map.h"
#include "projects/packages/unpack_names.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace kovalt {
namespace {

// The package header.
constexpr int kHeaderSize = 319;
// The offsets follow from the field sizes, a short string taking its capacity and one length byte:
// 0 + 51 = 51, 51 + 256 = 307, then three 32-bit numbers at 307, 311 and 315 end the header at
// 319. They are fixed by existing packages and must not move.
constexpr int kHeaderName = 0;
constexpr int kNameCapacity = 50;
constexpr int kHeaderFolder = 51;
constexpr int kFolderCapacity = 255;
constexpr int kHeaderCode = 307;
constexpr int kWrittenCode = 255;
constexpr int kHeaderAreaSize = 311;
constexpr int kHeaderFileCount = 315;

// The marker block that follows it.
constexpr int kMarkerSize = 106;
// Laid out like the header: 51 bytes of title, 4 of format, 27 of product and 24 of version make
// 106.
constexpr int kMarkerTitle = 0;
constexpr int kMarkerFormat = 51;
constexpr int kCurrentFormat = 2;
constexpr int kMarkerProduct = 55;
constexpr int kProductCapacity = 26;
constexpr int kMarkerVersion = 82;
constexpr int kVersionCapacity = 23;
constexpr auto kMarkerText = "Kovalt Build Project"_L1;
constexpr auto kProductWord = "Kovalt"_L1;

// A record of the current layout, and one of the older layout.
constexpr int kRecordHeaderSize = 520;
// The name takes bytes 0 to 255; the bytes from there to this offset stay zero.
constexpr int kRecordKind = 512;
constexpr int kRecordSize = 516;
constexpr int kOldRecordHeaderSize = 315;
constexpr int kOldRecordSize = 311;

// The trailer.
constexpr int kTrailerSize = 2048;
constexpr int kPersonCapacity = 20;
// Four short strings of 21 bytes lead to 84, the mode to 88, the scale name to 139, the 8-byte
// coefficient to 147 and the site type to 151. Two single bytes and 32 bytes of flags then lead to
// the properties at 185.
constexpr int kTrailerRegion = 0;
constexpr int kTrailerAuthor = 21;
constexpr int kTrailerAuditor = 42;
constexpr int kTrailerPrincipal = 63;
constexpr int kTrailerGatherMode = 84;
constexpr int kTrailerProgressive = 88;
constexpr int kTrailerCoefficient = 139;
constexpr int kTrailerSiteType = 147;
constexpr int kTrailerHasFlags = 151;
constexpr int kTrailerFlagCount = 152;
constexpr int kTrailerFlags = 153;
constexpr int kFlagBytes = 32;
constexpr int kTrailerProperties = 185;
constexpr int kPropertiesBlockSize = 1000;
// The whole block, tag and length included, stays within this.
constexpr int kPropertiesLimit = 999;
constexpr auto kPropertiesTag = u"KvVar01";
// Behind it, in what older writers leave zero, the keys of the settings that were too long to travel, so that the
// receiving user hears of them too.
constexpr int kTrailerLeftBehind = kTrailerProperties + kPropertiesBlockSize;
// The rest of the trailer: 2048 - 185 - 1000 = 863 bytes.
constexpr int kLeftBehindBlockSize = kTrailerSize - kTrailerLeftBehind;
constexpr auto kLeftBehindTag = u"KvCut01";
// The tag with its zero, and the length.
constexpr int kPropertiesHead = 10;
// The length byte and the zero of an entry.
constexpr int kEntryOverhead = 2;
constexpr int kMaxEntryBytes = 255;

constexpr qint64 kCopyChunk = 1 << 20;

constexpr int kFirstDataKind = 0;
constexpr int kLastDataKind = 3;
constexpr int kFixedBillsKindIndex = 7;

void PutInt32(QByteArray& block, int offset, qint32 value)
{
    qToLittleEndian(value, block.data() + offset);
}

qint32 GetInt32(QByteArrayView block, int offset)
{
    return qFromLittleEndian<qint32>(block.data() + offset);
}

void PutShortString(QByteArray& block, int offset, const QString& text, int capacity)
{
    // QByteArray::replace moves what follows when the lengths differ, so the converted text must
    // be exactly capacity + 1 bytes long, or the later fields would leave their offsets.
    block.replace(offset, capacity + 1, ToShortString(text, capacity));
}

QString GetShortString(QByteArrayView block, int offset, int capacity)
{
    return FromShortString(block.sliced(offset, capacity + 1));
}

bool IsStandardLibraryName(const QString& fileName)
{
    const QString name = ExtractFileName(fileName);
    return name.contains(u"部颁") || name.contains(u"系统");
}

// The kind index of a data file, -1 for any other file.
int RecordKindOf(const QString& fileName)
{
    // The file's header is tested first, so a file that is not a known data file is stored as a
    // plain one whatever kind index it would get.
    if (!IsKnownDataFileMagic(ReadDataFileHeader(fileName).Magic()))
        return TKvBuildProjectSaver::kPlainFile;
    const int index = GetDataFileKindIndex(fileName);
    const bool known = (index >= kFirstDataKind && index <= kLastDataKind) || index == kFixedBillsKindIndex;
    return known ? index : TKvBuildProjectSaver::kPlainFile;
}

// Data files are stored under the title they hold inside, since their names on disk may be
// generated ones; VerifyPackage finds the original by that title. Kinds 0 and 7 get the tender or
// the budget extension according to the file. Any other file keeps its own name.
QString StoredNameOf(const QString& fileName, int kind)
{
    QString extension;
    switch (kind) {
    case 0:
    case kFixedBillsKindIndex:
        extension = IsTenderProjectFile(fileName) ? u".zvp"_s : u".zvb"_s;
        break;
    case 1:
        extension = u".zvr"_s;
        break;
    case 2:
        extension = u".zvf"_s;
        break;
    case 3:
        extension = u".zvu"_s;
        break;
    default:
        return ExtractFileName(fileName);
    }
    return SanitizeFileName(GetTitleFromFile(fileName) + extension);
}

QByteArray RecordHeader(const QString& storedName, int kind, qint64 size)
{
    QByteArray header(kRecordHeaderSize, '\0');
    PutShortString(header, 0, storedName, kFolderCapacity);
    PutInt32(header, kRecordKind, kind);
    PutInt32(header, kRecordSize, static_cast<qint32>(size));
    return header;
}

void CopyFileInto(QFile& target, const QString& source, qint64 size)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法读取文件：%1"_s.arg(source));
    qint64 copied = 0;
    while (copied < size) {
        const QByteArray chunk = file.read(std::min(kCopyChunk, size - copied));
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            break;
        copied += chunk.size();
    }
    // The size is already in the record header and in the area size, so the file must still have
    // exactly that length. One that has shrunk ends the loop early; one that has grown is not at
    // its end here.
    if (copied != size || !file.atEnd())
        throw FileError(u"文件在打包时被改动：%1"_s.arg(source));
}

// Keeps every value on its key: a value that would carry the block past its bound travels empty.
QStringList FitKeyedProperties(const QStringList& values, QStringList& leftBehind)
{
    const auto map = BuildProjectPropertyMap();
    QStringList fitted;
    qsizetype used = kPropertiesHead;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Room is kept for the empty entries of the values still to come, so that each of them can
        // at least travel empty and keep its position.
        const qsizetype laterEmpties = (values.size() - 1 - i) * kEntryOverhead;
        const qsizetype entry = GbkLength(values[i]) + kEntryOverhead;
        // The length byte counts the text and its zero, so a text may have 254 bytes. Of four such
        // values, three fit and bring the block from 10 to 778 bytes; the fourth would make it
        // 1034, over 999, so it travels empty, adds 2 bytes and its key is noted.
        if (entry - 1 <= kMaxEntryBytes && used + entry + laterEmpties <= kPropertiesLimit) {
            fitted += values[i];
            used += entry;
            continue;
        }
        fitted += QString();
        used += kEntryOverhead;
        leftBehind += i < qsizetype(map.size()) ? map[i].key.toString() : QString::number(i + 1);
    }
    return fitted;
}

// What the user knows the settings by: the property grid's captions, and the catalogue's columns for the people.
QStringList LeftBehindCaptions(const QStringList& keys)
{
    static const QHash<QString, QString> people{
        {u"Author"_s, u"编制"_s}, {u"Auditor"_s, u"审核"_s}, {u"Principal"_s, u"负责"_s}};
    QStringList captions;
    for (const QString& key : keys) {
        QString caption = people.value(key);
        for (const TKvPropertyFieldNameMap& property : BuildProjectPropertyMap()) {
            // The first match wins, and the people's captions come before those of the grid. A key
            // with no caption at all is shown as it is.
            if (caption.isEmpty() && property.key == key)
                caption = property.caption.toString();
        }
        captions += caption.isEmpty() ? key : caption;
    }
    return captions;
}

QByteArray EncodeSectionFlags(std::span<const std::uint8_t> flags)
{
    QByteArray bytes(kFlagBytes, '\0');
    for (size_t i = 0; i < flags.size() && i < size_t(kFlagBytes * 8); ++i) {
        // Eight flags share a byte: flag 10 goes to byte 1 at position 2. ReadTrailerSettings must
        // split the index in the same way.
        auto& byte = reinterpret_cast<std::uint8_t&>(bytes[qsizetype(i / 8)]);
        byte = SetBitMSB(byte, int(i % 8), flags[i] != 0 ? 1 : 0);
    }
    return bytes;
}

// Gives an empty text on success and the problem otherwise, so callers test for isEmpty. A short
// read counts as a failure, though bytes then holds what was read.
QString ReadPackageBytes(QFile& file, qint64 offset, qint64 count, QByteArray& bytes)
{
    if (!file.seek(offset))
        return u"无法读取"_s;
    bytes = file.read(count);
    return bytes.size() == count ? QString() : u"文件不完整"_s;
}

const QString kCustomMachineFile = u"MachineCalcData.dat"_s;
const QString kCustomConcreteFile = u"ConcreteData.dat"_s;

} // namespace

TKvBuildProjectSaver::TKvBuildProjectSaver() = default;
TKvBuildProjectSaver::~TKvBuildProjectSaver() = default;

// Gives the position in the list of its kind, or -1 when the file is not taken: an unknown kind, a
// plain file with a standard library's name, a path already listed, or one without a file. Plain
// and extra files are counted separately.
int TKvBuildProjectSaver::AddFile(const QString& fileName, int kind)
{
    QStringList* list = nullptr;
    if (kind == kPlainFile && !IsStandardLibraryName(fileName))
        list = &m_files;
    else if (kind == kExtraDataFile)
        list = &m_extraFiles;
    if (list == nullptr || list->contains(fileName) || !QFileInfo(fileName).isFile())
        return -1;
    list->append(fileName);
    return int(list->size() - 1);
}

void TKvBuildProjectSaver::SetSectionFlags(std::span<const std::uint8_t> flags)
{
    // Clearing first keeps flags of a longer earlier list from remaining behind a shorter new one.
    m_sectionFlags.fill(0);
    m_sectionFlagCount = int(std::min<size_t>(flags.size(), kMaxSectionFlags));
    std::copy_n(flags.begin(), m_sectionFlagCount, m_sectionFlags.begin());
}

int TKvBuildProjectSaver::NextSectionFlag()
{
    // Past the last flag the answer is 0, so surplus sections come out as not selected, and the
    // cursor stays where it is.
    if (m_sectionFlagCursor >= m_sectionFlagCount)
        return 0;
    return m_sectionFlags[size_t(m_sectionFlagCursor++)];
}

QStringList TKvBuildProjectSaver::SaveToFile(int buildProjectID, const QString& name, const QString& fileName)
{
    m_buildProjectID = buildProjectID;

    struct Entry
    {
        QString path;
        QString storedName;
        int kind;
        qint64 size;
    };
    QList<Entry> entries;
    // Names, kinds and sizes are fixed before anything is written, because the header in front
    // needs the size of the whole area behind it.
    for (const QString& path : std::as_const(m_files)) {
        const int kind = RecordKindOf(path);
        entries += {path, StoredNameOf(path, kind), kind, QFileInfo(path).size()};
    }
    for (const QString& path : std::as_const(m_extraFiles))
        entries += {path, SanitizeFileName(ExtractFileName(path)), kExtraDataFile, QFileInfo(path).size()};

    qint64 areaSize = 0;
    for (const Entry& entry : std::as_const(entries)) {
        // Sizes are stored as signed 32-bit numbers. Each file is checked alone and then the sum
        // with the 520 bytes of each record header, before an existing package is touched.
        if (entry.size > std::numeric_limits<qint32>::max())
            throw FileError(u"文件过大，无法打包：%1"_s.arg(entry.path));
        areaSize += kRecordHeaderSize + entry.size;
    }
    if (areaSize > std::numeric_limits<qint32>::max())
        throw FileError(u"建设项目的文件过大，无法打包。"_s);

    QByteArray header(kHeaderSize, '\0');
    PutShortString(header, kHeaderName, name, kNameCapacity);
    PutInt32(header, kHeaderCode, kWrittenCode);
    PutInt32(header, kHeaderAreaSize, static_cast<qint32>(areaSize));
    // Counts the plain files without the extra ones. Extract does not use it; it walks the records
    // by their sizes.
    PutInt32(header, kHeaderFileCount, static_cast<qint32>(m_files.size()));

    QByteArray marker(kMarkerSize, '\0');
    PutShortString(marker, kMarkerTitle, kMarkerText, kNameCapacity);
    PutInt32(marker, kMarkerFormat, kCurrentFormat);
    PutShortString(marker, kMarkerProduct, kProductWord + GetAppVersion(1), kProductCapacity);
    PutShortString(marker, kMarkerVersion, GetAppVersion(4), kVersionCapacity);

    QStringList leftBehind;
    for (const auto& [key, text] : {std::pair{u"Author"_s, m_author}, std::pair{u"Auditor"_s, m_auditor},
                                    std::pair{u"Principal"_s, m_principal}}) {
        // Measured in GBK bytes, two for a Chinese character: ten such characters fill the 20
        // bytes, eleven are reported to the user.
        if (GbkLength(text) > kPersonCapacity)
            leftBehind += key;
    }
    QByteArray trailer(kTrailerSize, '\0');
    PutShortString(trailer, kTrailerRegion, GetNationwideRegionName(), kPersonCapacity);
    PutShortString(trailer, kTrailerAuthor, m_author, kPersonCapacity);
    PutShortString(trailer, kTrailerAuditor, m_auditor, kPersonCapacity);
    PutShortString(trailer, kTrailerPrincipal, m_principal, kPersonCapacity);
    PutInt32(trailer, kTrailerGatherMode, m_gatherOtherFeeMode);
    PutShortString(trailer, kTrailerProgressive, m_progressiveName, kNameCapacity);
    qToLittleEndian(m_gatherCoe, trailer.data() + kTrailerCoefficient);
    PutInt32(trailer, kTrailerSiteType, m_siteConstructType);
    trailer[kTrailerHasFlags] = 1;
    trailer[kTrailerFlagCount] = static_cast<char>(m_sectionFlagCount);
    // The new bytes have the length of those they replace, which keeps the trailer at 2048 bytes;
    // readers find it by counting back from the end of the file.
    trailer.replace(kTrailerFlags, kFlagBytes,
                    EncodeSectionFlags(std::span(m_sectionFlags).first(size_t(m_sectionFlagCount))));
    const QByteArray properties =
        PackStringListBlock(FitKeyedProperties(m_properties, leftBehind), QStringView(kPropertiesTag));
    trailer.replace(kTrailerProperties, properties.size(), properties);
    const QByteArray leftBehindBlock = PackStringListBlock(leftBehind, QStringView(kLeftBehindTag));
    trailer.replace(kTrailerLeftBehind, leftBehindBlock.size(), leftBehindBlock);

    // The content is written to the sibling path. An exception from a file that cannot be read or
    // has changed leaves this function before the sibling is complete.
    ReplaceFileWith(fileName, [&](const QString& siblingPath) {
        QFile target(siblingPath);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FileError(u"无法写入文件：%1"_s.arg(fileName));
        target.write(header);
        target.write(marker);
        for (const Entry& entry : std::as_const(entries)) {
            target.write(RecordHeader(entry.storedName, entry.kind, entry.size));
            CopyFileInto(target, entry.path, entry.size);
        }
        if (target.write(trailer) != trailer.size() || !target.flush())
            throw FileError(u"无法写入文件：%1"_s.arg(fileName));
    });
    return LeftBehindCaptions(leftBehind);
}

// False means a package of another version or region, with both names filled in for the message; a
// file that cannot be read or is cut short throws. Settings are read here as a side effect, so an
// import has to call this before it uses them.
bool TKvBuildProjectSaver::CheckPackage(const QString& fileName, QString& fileRegion, QString& programRegion)
{
    const QString programVersion = GetAppVersion(1);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法打开文件：%1"_s.arg(fileName));
    QByteArray marker;
    if (!ReadPackageBytes(file, kHeaderSize, kMarkerSize, marker).isEmpty())
        throw FileError(u"文件不完整：%1"_s.arg(fileName));
    // The older format is accepted without further tests. Its trailer is not read, and both region
    // texts stay as the caller gave them.
    if (GetInt32(marker, kMarkerFormat) < kCurrentFormat)
        return true;

    const QString product = GetShortString(marker, kMarkerProduct, kProductCapacity);
    if (!product.startsWith(kProductWord)) {
        fileRegion = u"V10以前"_s;
        programRegion = u"V"_s + programVersion;
        return false;
    }
    const QString major = product.mid(kProductWord.size());
    bool isNumber = false;
    // The comparison runs first and sets isNumber. Text that is no number gives 0, and the second
    // test turns it down even if the program's version should give 0 as well.
    if (major.toInt(&isNumber) != programVersion.toInt() || !isNumber) {
        fileRegion = u"V"_s + major;
        programRegion = u"V"_s + programVersion;
        return false;
    }

    QByteArray trailer;
    // Header, marker and trailer alone take 319 + 106 + 2048 = 2473 bytes; in a shorter file the
    // trailer would overlap the parts before it.
    if (file.size() < kHeaderSize + kMarkerSize + kTrailerSize ||
        !ReadPackageBytes(file, file.size() - kTrailerSize, kTrailerSize, trailer).isEmpty())
        throw FileError(u"文件不完整：%1"_s.arg(fileName));
    fileRegion = RegionNameOfKey(GetShortString(trailer, kTrailerRegion, kPersonCapacity));
    programRegion = GetNationwideRegionName();
    ReadTrailerSettings(trailer);
    // A package that names no region fits everywhere. The settings have been read even when the
    // answer is false.
    return fileRegion.isEmpty() || SameText(fileRegion, programRegion);
}

void TKvBuildProjectSaver::ReadTrailerSettings(QByteArrayView trailer)
{
    m_author = GetShortString(trailer, kTrailerAuthor, kPersonCapacity);
    m_auditor = GetShortString(trailer, kTrailerAuditor, kPersonCapacity);
    m_principal = GetShortString(trailer, kTrailerPrincipal, kPersonCapacity);
    m_gatherOtherFeeMode = GetInt32(trailer, kTrailerGatherMode);
    m_progressiveName = GetShortString(trailer, kTrailerProgressive, kNameCapacity);
    m_gatherCoe = qFromLittleEndian<double>(trailer.data() + kTrailerCoefficient);
    m_siteConstructType = GetInt32(trailer, kTrailerSiteType);
    m_hasSectionFlags = trailer[kTrailerHasFlags] != 0;
    // Without flags the caller must go by HasSectionFlags; the flag list and its cursor are left
    // untouched.
    if (!m_hasSectionFlags)
        return;
    m_sectionFlags.fill(0);
    // The byte is read as unsigned, since a count above 127 would come out negative from a signed
    // char.
    m_sectionFlagCount = static_cast<quint8>(trailer[kTrailerFlagCount]);
    for (int i = 0; i < m_sectionFlagCount; ++i)
        m_sectionFlags[size_t(i)] =
            std::uint8_t(GetBitMSB(static_cast<std::uint8_t>(trailer[kTrailerFlags + i / 8]), i % 8));
    m_sectionFlagCursor = 0;
}

void TKvBuildProjectSaver::ReadKeyedProperties(QByteArrayView trailer)
{
    QStringList list;
    const int size = UnpackStringListBlock(trailer.sliced(kTrailerProperties, kPropertiesBlockSize), list,
                                           kPropertiesBlockSize, QStringView(kPropertiesTag));
    // Without a block under the tag the earlier properties stay and HasKeyedProperties is false,
    // so an import leaves the keyed settings alone.
    m_hasProperties = size > 0;
    if (m_hasProperties)
        m_properties = list;
    m_leftBehind.clear();
    UnpackStringListBlock(trailer.sliced(kTrailerLeftBehind, kLeftBehindBlockSize), m_leftBehind, kLeftBehindBlockSize,
                          QStringView(kLeftBehindTag));
}

QStringList TKvBuildProjectSaver::LeftBehind() const
{
    return LeftBehindCaptions(m_leftBehind);
}

bool TKvBuildProjectSaver::Open(const QString& fileName)
{
    m_packageFileName = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法打开文件：%1"_s.arg(fileName));
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize)
        throw FileError(u"文件不完整：%1"_s.arg(fileName));

    const QString folder = GetShortString(header, kHeaderFolder, kFolderCapacity);
    const QString name = GetShortString(header, kHeaderName, kNameCapacity);
    const QString projects = GetConfigInfo().GetProjectsPath();
    // A folder in the header comes first, then the name, then the package's own file name.
    // SaveToFile leaves the folder empty, so its packages go by the name. Extract later sets
    // m_unpackFolder anew; the choice here only yields the construction project's name.
    if (!folder.isEmpty())
        m_unpackFolder = folder;
    else if (!name.isEmpty())
        m_unpackFolder = projects + name + u'/';
    else
        m_unpackFolder = projects + ExtractFileTitle(fileName) + u'/';
    m_buildProjectName = ExtractFileTitle(ExcludeTrailingBackslashText(NormalizePath(m_unpackFolder)));
    return true;
}

QString TKvBuildProjectSaver::PrivateFolder()
{
    // Made on first use and kept for later calls. QTemporaryDir deletes its folder when it is
    // destroyed, so the paths in Files() hold only while the saver lives.
    if (!m_privateFolder) {
        m_privateFolder = std::make_unique<QTemporaryDir>(WorkingFolder() + u"package-XXXXXX"_s);
        if (!m_privateFolder->isValid())
            throw FileError(u"无法建立临时文件夹：%1"_s.arg(WorkingFolder()));
    }
    return WithTrailingSlash(m_privateFolder->path());
}

// Unpacks the records one after another. False means that the user cancelled, which passes
// silently, or that the package is damaged, which is told to the user; both leave the file lists
// empty. A progressUpTo of 0 neither shows progress nor looks for a cancel.
bool TKvBuildProjectSaver::Extract(const QString& subFolder, int progressUpTo)
{
    m_files.clear();
    m_extraFiles.clear();
    m_unpackFolder = subFolder.isEmpty() ? PrivateFolder() : ConfinedPath(PrivateFolder(), subFolder);
    m_unpackFolder = WithTrailingSlash(m_unpackFolder);
    CreateFolder(m_unpackFolder);

    QFile file(m_packageFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"无法打开文件：%1"_s.arg(m_packageFileName));
    const qint64 fileSize = file.size();

    QByteArray marker;
    // The marker's title tells the layouts apart. Without it the records begin right behind the
    // header, have shorter headers with no kind, and run to the end of the file, as there is no
    // trailer to hold back.
    const bool current = fileSize >= kHeaderSize + kMarkerSize + kTrailerSize &&
                         ReadPackageBytes(file, kHeaderSize, kMarkerSize, marker).isEmpty() &&
                         GetShortString(marker, kMarkerTitle, kNameCapacity) == kMarkerText;
    const qint64 areaEnd = current ? fileSize - kTrailerSize : fileSize;
    const int recordHeaderSize = current ? kRecordHeaderSize : kOldRecordHeaderSize;
    qint64 position = current ? kHeaderSize + kMarkerSize : kHeaderSize;

    const auto fail = [&](const QString& problem) {
        m_files.clear();
        m_extraFiles.clear();
        ShowWarningMessage(u"建设项目包已损坏，无法导入：%1\n%2"_s.arg(m_packageFileName, problem));
        return false;
    };

    int records = 0;
    UnpackNames names(m_unpackFolder);
    while (position < areaEnd) {
        if (progressUpTo > 0) {
            if (IsProgressCancelled()) {
                m_files.clear();
                m_extraFiles.clear();
                return false;
            }
            // The position in the file gives the progress: halfway through the area with a limit
            // of 60 it shows 30.
            SetProgress(int(progressUpTo * position / areaEnd), {});
        }
        QByteArray recordHeader;
        if (areaEnd - position < recordHeaderSize ||
            !ReadPackageBytes(file, position, recordHeaderSize, recordHeader).isEmpty())
            return fail(u"第%1个文件的记录不完整。"_s.arg(records + 1));
        position += recordHeaderSize;
        const qint64 size = GetInt32(recordHeader, current ? kRecordSize : kOldRecordSize);
        const int kind = current ? GetInt32(recordHeader, kRecordKind) : kPlainFile;
        const QString storedName = GetShortString(recordHeader, 0, kFolderCapacity);
        // The position is already past the record header, so the size is held against what is left
        // of the area. This runs before the content is read, so a damaged size neither asks for
        // memory nor reaches into the trailer.
        if (size < 0 || size > areaEnd - position)
            return fail(u"文件[%1]的长度（%2字节）超出了包的范围。"_s.arg(storedName).arg(size));
        ++records;
        // An empty file leaves nothing on disk and is not listed, but its record counts, so the
        // package is not reported as having no files.
        if (size == 0)
            continue;

        const QString target = names.Claim(storedName);
        QByteArray content;
        if (!ReadPackageBytes(file, position, size, content).isEmpty())
            return fail(u"无法读取文件[%1]。"_s.arg(storedName));
        WriteScratchFile(target, content);
        position += size;
        (kind == kExtraDataFile ? m_extraFiles : m_files) += target;
    }
    if (records == 0)
        return fail(u"包中没有文件。"_s);

    // Reached only when all records were unpacked, so a damaged or cancelled package changes
    // nothing in the user's own data. The same holds for the tax files below.
    if (GetConfigInfo().GetImportUserGLJOnProject()) {
        MergeCustomMachineFile(m_unpackFolder + kCustomMachineFile);
        MergeCustomConcreteFile(m_unpackFolder + kCustomConcreteFile);
    }

    const QString taxFolder = WithTrailingSlash(GetConfigInfo().GetFeeTaxFilePath());
    for (const QString& extra : std::as_const(m_extraFiles)) {
        const QString installed = taxFolder + ExtractFileName(extra);
        // The user is asked only when a file of that name exists with different content. Identical
        // files are passed over, and a refusal keeps the installed one.
        if (QFileInfo::exists(installed) &&
            (SameFileContents(extra, installed) ||
             !AskYesNo(u"车船税标准文件[%1]已存在，内容与包中的不同。\n要用包中的文件替换它吗？"_s.arg(installed))))
            continue;
        CopyFileSafely(extra, installed);
    }

    if (current) {
        QByteArray trailer;
        // A trailer that cannot be read does not fail the unpacking; the keyed properties then
        // stay as they were.
        if (ReadPackageBytes(file, fileSize - kTrailerSize, kTrailerSize, trailer).isEmpty())
            ReadKeyedProperties(trailer);
    }
    return true;
}

} // namespace kovalt
