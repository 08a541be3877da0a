#include "bidseal/stamp.h"

#include "platform/digests.h"
#include "platform/files.h"
#include "platform/xml.h"
#include "platform/zip.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace kovalt {

using namespace Qt::StringLiterals;

namespace {

const QString kInfoElement = u"工程信息"_s;
const QString kStampAttribute = u"软件校验码"_s;
const QString kStampSeparator = u"@"_s;
constexpr int kPackageEntries = 2;
// The bid document of a 5,000-bill project holds some 40 MiB, and what comes beside it tens. Past these lie only
// packages made to fill memory. The document is held with its tree and written out twice, so the entries together
// are bounded as well.
constexpr qsizetype kLargestXmlEntry = qsizetype{64} << 20;
constexpr qsizetype kLargestOtherEntry = qsizetype{64} << 20;
constexpr qsizetype kLargestPackage = qsizetype{96} << 20;

struct Entry
{
    QString name;
    QByteArray content;
};

bool IsXmlEntry(const QString& name)
{
    return name.toLower().endsWith(u".xml"_s);
}

StampResult Refuse(StampOutcome outcome, QString message)
{
    return {.outcome = outcome, .message = std::move(message), .stamp = {}};
}

StampResult InvalidFile(const QString& path)
{
    return Refuse(StampOutcome::InvalidFile, u"无效文件："_s + path);
}

std::optional<ZipReader> OpenPackage(const QString& path)
{
    try {
        return ZipReader::Open(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The XML entry's text with the new stamp in place.
QByteArray StampedXml(const QByteArray& xml, const QString& digest, QString& stamp)
{
    XmlDocument document = XmlDocument::Parse(xml);
    ClearStampAttribute(document);
    stamp = BidCodeText(document.ToBytes()) + kStampSeparator + digest;
    WriteStampAttribute(document, stamp);
    return document.ToBytes();
}

} // namespace

void WriteStampAttribute(XmlDocument& document, const QString& value)
{
    XmlElement* info = document.Root().FindChild(kInfoElement);
    if (!info)
        info = &document.Root().AddChild(kInfoElement);
    info->SetAttribute(kStampAttribute, value);
}

void ClearStampAttribute(XmlDocument& document)
{
    WriteStampAttribute(document, {});
}

QString BidCodeText(const QByteArray& emptiedXml)
{
    return Md5Hex(emptiedXml).toUpper();
}

StampResult StampBidFile(const QString& packagePath)
{
    if (!QFileInfo(packagePath).isFile())
        return InvalidFile(packagePath);
    const std::optional<ZipReader> package = OpenPackage(packagePath);
    if (!package)
        return InvalidFile(packagePath);
    const QStringList& names = package->Names();
    if (names.size() != kPackageEntries)
        return Refuse(
            StampOutcome::WrongEntryCount,
            u"招投标文件应当只含一个XML文件和一个其他文件，此文件含有%1个：%2"_s.arg(names.size()).arg(packagePath));

    try {
        std::optional<Entry> xml;
        std::optional<Entry> other;
        qsizetype room = kLargestPackage;
        for (int index = 0; index < kPackageEntries; ++index) {
            std::optional<Entry>& slot = IsXmlEntry(names[index]) ? xml : other;
            if (slot)
                return InvalidFile(packagePath);
            const bool isXml = &slot == &xml;
            slot = Entry{names[index],
                         package->Read(index, std::min(room, isXml ? kLargestXmlEntry : kLargestOtherEntry))};
            room -= slot->content.size();
        }

        StampResult result{.outcome = StampOutcome::Stamped, .message = {}, .stamp = {}};
        const QByteArray stampedXml = StampedXml(xml->content, Md5Hex(other->content), result.stamp);

        // The XML entry goes back after the other one.
        ZipWriter writer;
        writer.Add(other->name, other->content);
        writer.Add(xml->name, stampedXml);
        writer.Save(packagePath);
        return result;
    } catch (const Error& error) {
        return Refuse(StampOutcome::Failed, u"无法校验文件%1：%2"_s.arg(packagePath, error.Message()));
    }
}

} // namespace kovalt
