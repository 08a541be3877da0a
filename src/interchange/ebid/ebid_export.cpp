#include "interchange/ebid/ebid_export.h"

#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/installation.h"
#include "foundation/settings/product_texts.h"
#include "interchange/ebid/bid_pdf.h"
#include "interchange/tender/ztb_port.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "projects/catalogue/manage_projects.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <span>

namespace kovalt {
namespace {

const QString kRootName = u"浙江交通建设工程"_s;
const QString kSchemaName = u"浙江公路工程计价成果文件数据标准.xsd"_s;
const QString kStampToolName = u"bidseal"_s;
constexpr int kStampTimeoutMs = 120'000;
// The export's own gauge runs to 100 in five equal steps; the port shows its own while it writes.
constexpr int kProgressMaximum = 100;
constexpr int kProgressStep = 20;

/// A required property: its key and the caption that the hint names.
struct Required
{
    QStringView key;
    QStringView caption;
};

constexpr Required kTenderRequired[] = {
    {u"ProjectNo", u"项目编号"},
    {u"BuildUnit", u"建设单位"},
    {u"EditDate", u"编制日期"},
    {u"RoadLevel", u"公路技术等级"},
    {u"ZhaoBiaoRen", u"招标人"},
    {u"ZhaoBiaoAgent", u"招标代理机构"},
    {u"ZhaoBiaoCalendarDay", u"总工期日历天"},
};
constexpr Required kBidRequired[] = {
    {u"ProjectNo", u"项目编号"},
    {u"BuildUnit", u"建设单位"},
    {u"RoadLevel", u"公路技术等级"},
    {u"TouBiaoRen", u"投标人"},
};

std::span<const Required> RequiredOf(ExportKind kind)
{
    return kind == ExportKind::Bid ? std::span<const Required>(kBidRequired)
                                   : std::span<const Required>(kTenderRequired);
}

bool IsUnfilled(const QString& value)
{
    // An edit date that was never given is stored as "0".
    const QString text = value.trimmed();
    return text.isEmpty() || text == u"0";
}

std::unique_ptr<QTemporaryDir> ScratchFolder()
{
    auto folder = std::make_unique<QTemporaryDir>(QDir(WorkingFolder()).filePath(u"ebid-XXXXXX"_s));
    if (!folder->isValid())
        throw FileError(folder->errorString());
    return folder;
}

std::vector<PortSection> SectionsOf(const TManageProjects& catalogue, int buildProjectId)
{
    std::vector<PortSection> sections;
    for (const TKvProjManagerRecord* record : catalogue.ListBuildProjectFiles(buildProjectId))
        sections.push_back({.fileName = record->FileName(), .buildProjectId = buildProjectId, .title = record->Name()});
    return sections;
}

QString ValidationFailure(const QString& reason)
{
    QStringList contacts;
    if (const QString phone = GetServicePhone(); !phone.isEmpty())
        contacts << u"客服电话：%1"_s.arg(phone);
    if (const QString qq = ProductText(ProductKey::QQ); !qq.isEmpty())
        contacts << u"QQ：%1"_s.arg(qq);
    return u"自检校验不通过，请联系Tarnex客服，%1。\r\n错误信息如下：\r\n%2"_s.arg(contacts.join(u"，"_s), reason);
}

/// Why the document is not valid against the standard; empty when it is.
QString CheckAgainstSchema(const QString& xmlFile, const QString& schemaFile)
{
    if (!QFileInfo::exists(schemaFile))
        return ValidationFailure(u"数据标准文件[%1]不存在。"_s.arg(QDir::toNativeSeparators(schemaFile)));
    const std::optional<QString> violation = FindSchemaViolation(ReadFile(xmlFile), ReadFile(schemaFile));
    return violation ? ValidationFailure(*violation) : QString();
}

QString EmptyPdfMessage(const TKvExportPDF_ZheJiang& pdf)
{
    const QStringList missing = pdf.MissingTemplates();
    if (missing.isEmpty())
        return u"电子标的报表没有内容，不能导出电子标。"_s;
    return u"缺少电子标的报表模板，不能导出电子标：\r\n%1"_s.arg(missing.join(u"\r\n"_s));
}

/// Runs the stamp tool on the package and waits for it. Empty when it stamped; otherwise why not.
QString Stamp(const QString& tool, const QString& package)
{
    if (tool.isEmpty())
        return u"未安装电子标校验工具%1，电子标没有软件校验码。"_s.arg(kStampToolName);
    QProcess process;
    process.setWorkingDirectory(ExtractFilePath(tool));
    process.start(tool, {package});
    if (!process.waitForStarted() || !process.waitForFinished(kStampTimeoutMs)) {
        process.kill();
        return u"电子标校验工具%1无法运行：%2"_s.arg(kStampToolName, process.errorString());
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString said = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return u"电子标校验失败（%1）：%2"_s.arg(process.exitCode()).arg(said);
}

/// Writes the document through the port, which holds its whole tree, and lets go of the port before anything
/// else is done. False when a section fails its check.
bool WriteDocument(TManageProjects& catalogue, const EBidRequest& request, const std::vector<PortSection>& sections,
                   const QString& xmlFile, TKvExportPDF_ZheJiang& pdf)
{
    const bool adjusted = request.kind == ExportKind::Bid && request.adjusted;
    TZTBXMLPort port;
    port.SetExportKind(request.kind);
    port.SetBuildProjectID(request.buildProjectId);
    for (const PortSection& section : sections)
        port.AddSection(section);
    port.SetRootName(kRootName);
    port.SetUseTenderValues(adjusted);
    port.SetCSDFeeProgressive(catalogue.GetSiteConstructType(request.buildProjectId) == 1);
    port.SetOECFeesProgressive(catalogue.GetGatherOtherFeeMode(request.buildProjectId) == 1);
    port.SetProgressiveFile(catalogue.GetProgressiveFileName(request.buildProjectId));
    port.SetFileName(xmlFile);
    // Any section that fails its check stops the export, whichever it is.
    bool allPassed = true;
    port.SetOnSectionExported([&](TKvProject& section) {
        pdf.RenderSection(section);
        if (request.kind == ExportKind::Tender && request.sectionPasses && !request.sectionPasses(section))
            allPassed = false;
    });
    StepProgress(kProgressStep, u"正在后台打开第 1 个项目..."_s);
    port.Export(false);
    return allPassed;
}

/// Writes the two entries of the package, and lets go of the report pages once they are in the PDF; the refusal
/// when the export must stop.
std::optional<EBidResult> WriteEntries(TManageProjects& catalogue, const EBidRequest& request,
                                       const std::vector<PortSection>& sections, const QString& xmlFile,
                                       const QString& pdfFile)
{
    const bool adjusted = request.kind == ExportKind::Bid && request.adjusted;
    TKvExportPDF_ZheJiang pdf(catalogue, request.buildProjectId, request.kind, adjusted);
    if (!WriteDocument(catalogue, request, sections, xmlFile, pdf))
        return EBidResult{.outcome = EBidResult::Outcome::Refused};
    StepProgress(kProgressStep, u"校验XML文件..."_s);
    if (const QString failure = CheckAgainstSchema(xmlFile, request.schemaFile); !failure.isEmpty())
        return EBidResult{.outcome = EBidResult::Outcome::Refused, .message = failure};
    if (pdf.PageCount() == 0)
        return EBidResult{.outcome = EBidResult::Outcome::Refused, .message = EmptyPdfMessage(pdf)};
    StepProgress(kProgressStep, u"生成PDF文件..."_s);
    pdf.SavePdf(pdfFile);
    return std::nullopt;
}

void WritePackage(const QString& package, const QString& xmlFile, const QString& pdfFile)
{
    ZipWriter writer;
    for (const QString& file : {xmlFile, pdfFile})
        writer.Add(ExtractFileName(file), ReadFile(file), ZipWriter::Method::Deflate, CompressionLevel::Default);
    writer.SaveAndClear(package);
}

} // namespace

QString EBidExtension(ExportKind kind)
{
    return kind == ExportKind::Bid ? u".tbjtgcl"_s : u".zbjtgcl"_s;
}

QString EBidPackageName(const QString& chosen, ExportKind kind)
{
    const QString extension = EBidExtension(kind);
    return HasExtension(chosen, extension) ? chosen : chosen + extension;
}

QString EBidEntryTitle(const QDateTime& localTime)
{
    constexpr qint64 kMsPerSecond = 1000;
    const qint64 clockMs = localTime.toMSecsSinceEpoch() + localTime.offsetFromUtc() * kMsPerSecond;
    return u"jt-%1"_s.arg((clockMs + kMsPerSecond / 2) / kMsPerSecond);
}

QStringList MissingEBidProperties(const ProjectCatalogue& catalogue, int buildProjectId, ExportKind kind)
{
    QStringList missing;
    for (const Required& property : RequiredOf(kind)) {
        if (IsUnfilled(catalogue.GetBuildProjectProperty(buildProjectId, property.key.toString())))
            missing << property.caption.toString();
    }
    return missing;
}

QString MissingEBidPropertiesHint(const QStringList& captions)
{
    return u"检测到建设项目属性（%1）未填写，请填写完再导出电子标。"_s.arg(captions.join(u"、"_s));
}

QString EBidSchemaFile()
{
    return WithTrailingSlash(GetConfigInfo().DataFilePath()) + kSchemaName;
}

QString FindBidseal()
{
    return QStandardPaths::findExecutable(kStampToolName, {ExecutableFolder()});
}

EBidResult ExportEBidPackage(TManageProjects& catalogue, const EBidRequest& request)
{
    if (const QStringList missing = MissingEBidProperties(catalogue, request.buildProjectId, request.kind);
        !missing.isEmpty())
        return {.outcome = EBidResult::Outcome::Refused, .message = MissingEBidPropertiesHint(missing)};
    const std::vector<PortSection> sections = SectionsOf(catalogue, request.buildProjectId);
    if (sections.empty())
        return {.outcome = EBidResult::Outcome::NoSections};

    const ProgressScope progress(kProgressMaximum, u"导出XML文件>>>"_s);
    const auto scratch = ScratchFolder();
    const QString title = EBidEntryTitle(request.exportTime);
    const QString xmlFile = scratch->filePath(title + u".xml"_s);
    const QString pdfFile = scratch->filePath(title + u".pdf"_s);
    if (std::optional<EBidResult> refused = WriteEntries(catalogue, request, sections, xmlFile, pdfFile))
        return *std::move(refused);
    StepProgress(kProgressStep, u"压缩电子标文件..."_s);
    const QString draft = scratch->filePath(ExtractFileName(request.packagePath));
    WritePackage(draft, xmlFile, pdfFile);
    StepProgress(kProgressStep, u"电子标文件校验..."_s);
    const QString stampProblem = Stamp(request.stampTool, draft);
    CreateFolder(ExtractFilePath(request.packagePath));
    CopyFileSafely(draft, request.packagePath);
    return {.outcome = EBidResult::Outcome::Written, .message = stampProblem, .stamped = stampProblem.isEmpty()};
}

} // namespace kovalt
