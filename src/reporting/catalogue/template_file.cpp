/*
 * Reads report templates: the properties in their header and the XML in their body. ReportEntry
 * needs just the properties, which it keeps as text and interprets on request, while
 * ReadReportTemplate returns the content, unpacking it if necessary.
 */
#include "reporting/catalogue/template_file.h"

#include "data/archive/archive_body.h"
#include "data/archive/stream_archivers.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>

namespace kovalt {
namespace {

constexpr QStringView kYes = u"是";

// XML starts with an angle bracket or with the UTF-8 byte order mark.
bool IsBareXml(const QByteArray& content)
{
    return content.startsWith('<') || content.startsWith("\xEF\xBB\xBF");
}

} // namespace

ReportEntry::ReportEntry(QString fileName)
    : m_fileName(std::move(fileName))
    , m_values{{u"编号格式"_s, u"标准编号"_s}, {u"价差期号"_s, u"0"_s}, {u"价差汇总"_s, u"否"_s}}
{
    const QString properties = ReadReportProperties(m_fileName);
    m_hasProperties = !properties.isEmpty();
    for (const QString& line : properties.split(u"\r\n"_s)) {
        // The first equals sign divides the line, so "名称=A=B" gives the value "A=B". Lines without
        // a sign or without a name are skipped.
        if (const auto sign = line.indexOf(u'='); sign > 0)
            m_values.insert(line.left(sign), line.mid(sign + 1));
    }
}

QString ReportEntry::Name() const
{
    return m_values.value(u"名称"_s, TemplateFileTitle(m_fileName));
}

bool ReportEntry::IsPriceDiffGather() const
{
    return GetValue(u"价差汇总"_s) == kYes;
}

int ReportEntry::GetPriceDiffPeriod() const
{
    // 0, also the result for a text that is no number, means that the entry belongs to no period.
    return StrToIntDef(GetValue(u"价差期号"_s), 0);
}

bool ReportEntry::KeepsFormat() const
{
    return GetValue(u"格式固化"_s) == kYes;
}

bool ReportEntry::IsByBill() const
{
    return GetValue(u"清单分类"_s) == kYes;
}

QString ReportsFolder()
{
    return GetAppPath() + u"KovaltReports/"_s;
}

QString TemplateFileTitle(const QString& fileName)
{
    return ChangeFileExt(ExtractFileName(fileName), {});
}

QByteArray ReadReportTemplate(const QString& fileName)
{
    const QByteArray content = ReadFile(fileName);
    // Bare XML returns before the key is fetched, so it can be read without a usable one.
    if (IsBareXml(content))
        return content;
    const QByteArray key = GetArchiveKey(ArchiveKey::ReportTemplate);
    RequireUsableKey(key, ArchiveKey::ReportTemplate);
    try {
        return UnpackBody(content.mid(kStreamHeaderSize), key, kLargestReportTemplate);
    } catch (const FileError& error) {
        // The unpacking error is thrown again with the file's name, which UnpackBody is not given.
        throw FileError(NamingFile(error.Message(), fileName));
    }
}

std::optional<QString> GetEmptyReportFileName(const QString& templateFile)
{
    // The title is cut at its first "(", so variants share a blank form: both "A(1).zrt" and
    // "A(2).zrt" lead to "A(空表).zrt".
    const QString path = ReportsFolder() + u"EmptyReports/"_s + TemplateFileTitle(templateFile).section(u'(', 0, 0) +
                         u"(空表)"_s + kReportTemplateExtension;
    return QFile::exists(path) ? std::optional(path) : std::nullopt;
}

} // namespace kovalt
