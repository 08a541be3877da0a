#include "reporting/catalogue/report_manager.h"

#include "foundation/codes/code_order.h"
#include "foundation/files/folders.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/installation.h"
#include "foundation/text/sorting.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFile>
#include <QRegularExpression>

#include <array>

namespace kovalt {
namespace {

constexpr QStringView kSolutions = u"SOLUTIONS";
constexpr QStringView kSolutionNames = u"SOLUTION_NAME";
constexpr QStringView kSelected = u"SELECTED";
constexpr QStringView kReportNames = u"REPORT_NAME_COLLECTION";

QString VersionWord(ProjectType type)
{
    static const QStringList kWords =
        u"招投标版,预算版,概算版,可行性估算版,建议估算版,清单预算,决算,旧可行性估算,旧建议估算,,估概预算"_s.split(u',');
    return kWords.value(static_cast<int>(type));
}

QString TitleOf(const ReportEntry& entry, const TKvProjProperty& property)
{
    if (entry.GetPriceDiffPeriod() == 0)
        return entry.Name();
    const int period = std::max(property.GetPeriodBeginNum(), 1) + entry.GetPriceDiffPeriod() - 1;
    const QString unit = property.GetPeriodUnit().isEmpty() ? u"季"_s : property.GetPeriodUnit();
    return QString::number(period).rightJustified(2, u'0') + unit + entry.Name();
}

QStringList FoldersOf(const ReportEntry& entry)
{
    static const std::pair<QString, QString> kLevels[] = {
        {u"分类"_s, u"分类名称"_s}, {u"子分类"_s, u"子分类名称"_s}, {u"子分类2"_s, u"子分类名称2"_s}};
    QStringList folders;
    for (const auto& [number, name] : kLevels) {
        if (entry.GetValue(number).isEmpty())
            break;
        folders.append(entry.GetValue(number) + u'.' + entry.GetValue(name));
    }
    return folders;
}

std::array<QString, 3> CopiesOf(const QString& file)
{
    const QString name = ExtractFileName(file);
    return {ReportsFolder() + name, ReportsFolder() + u"OriginalReports/"_s + name, ReservedTemplateFile(file)};
}

bool Confirm(const QString& question)
{
    return ConfirmOkCancel(question, u"询问"_s);
}

IniFile SolutionsFile()
{
    return IniFile(GetAppPath() + u"BatchSelectSolution.ini"_s);
}

IniFile SelectionFile()
{
    return IniFile(GetAppPath() + u"BatchSelect.ini"_s);
}

QString SectionOf(const QString& solution)
{
    return u"SOLUTIONS_"_s + solution;
}

QStringList ReadList(const IniFile& file, QStringView section, QStringView key)
{
    return file.ReadString(section, key).split(u';', Qt::SkipEmptyParts);
}

QString AsListItem(QString title)
{
    return title.replace(u';', u'；').trimmed();
}

} // namespace

void TKvReportManager::Scan(ProjectType type)
{
    m_entries.clear();
    for (const QString& name : GetFileNames(ReportsFolder(), u'*' + kReportTemplateExtension)) {
        try {
            ReportEntry entry(ReportsFolder() + name);
            if (entry.HasProperties() && entry.GetValue(u"主版本"_s) == VersionWord(type))
                m_entries.push_back(std::move(entry));
        } catch (const Error& error) {
            ShowHintMessage(u"报表文件[%1]无法打开，错误信息：\r\n%2.\r\n请与Tarnex软件客服中心联系：%3。"_s.arg(
                ReportsFolder() + name, error.Message(), GetServicePhone()));
        }
    }
}

std::vector<ListedReport> TKvReportManager::List(const TKvProject& project, Side side) const
{
    const QString beforeAdjustment = side == Side::Tender ? u"否"_s : u"是"_s;
    std::vector<ListedReport> reports;
    for (const ReportEntry& entry : m_entries) {
        if (entry.GetValue(u"调价前"_s) == beforeAdjustment && entry.GetValue(u"编号格式"_s) == u"标准编号")
            reports.push_back({entry, TitleOf(entry, project.Property()), FoldersOf(entry)});
    }
    SortListRange(reports, 0, std::ssize(reports) - 1,
                  [](const ListedReport& a, const ListedReport& b) { return CompareCodesNatural(a.title, b.title); });
    return reports;
}

bool HasTenderReports(ProjectType type)
{
    return type == ProjectType::Bills || type == ProjectType::BillsBudget;
}

QString ReservedTemplateFile(const QString& templateFile)
{
    return ReportsFolder() + u"Reserved/"_s + ExtractFileName(templateFile);
}

bool ImportTemplateFiles(const QStringList& files)
{
    bool any = false;
    bool all = true;
    for (const QString& file : files) {
        const auto copies = CopiesOf(file);
        if (std::ranges::any_of(copies, [](const QString& copy) { return QFile::exists(copy); }) &&
            !Confirm(u"已存在报表模板%1,是否覆盖原模板?"_s.arg(ExtractFileName(file))))
            continue;
        any = true;
        all &= RunGuarded([&] {
            const QByteArray content = ReadFile(file);
            if (!ReportEntry(file).HasProperties())
                throw FileError(u"“%1”不是有效的报表模板。"_s.arg(ExtractFileName(file)));
            ReadReportTemplate(file); // a damaged file must not replace a sound one
            for (const QString& copy : copies)
                ReplaceFile(copy, content);
        });
    }
    return any && all;
}

void CopyTemplatesToFolder(const QStringList& files, const QString& folder)
{
    for (const QString& file : files) {
        const QString name = ExtractFileName(file);
        const QString target = WithTrailingSlash(folder) + name;
        if (!QFile::exists(target) || Confirm(u"已存在%1,是否覆盖原文件?"_s.arg(name)))
            RunGuarded([&] { CopyFileSafely(file, target); });
    }
}

void DeleteTemplateFile(const QString& file)
{
    for (const QString& copy : CopiesOf(file)) {
        if (QFile::exists(copy) && !QFile::moveToTrash(copy))
            ShowErrorMessage(u"无法删除文件[%1]！"_s.arg(copy));
    }
}

QStringList ListReportSolutions()
{
    return ReadList(SolutionsFile(), kSolutions, kSolutionNames);
}

QStringList ReportsOfSolution(const QString& name)
{
    return ReadList(SolutionsFile(), SectionOf(name), kReportNames);
}

bool SaveReportSolution(const QStringList& titles, const QString& name)
{
    static const QRegularExpression kUnfit(uR"(^\s*$|^\s|\s$|[;\[\]"'\r\n])"_s);
    if (name.contains(kUnfit)) {
        ShowHintMessage(u"方案名称不能为空，也不能含有分号、方括号或引号！"_s);
        return false;
    }
    const QStringList names = ListReportSolutions();
    if (names.contains(name, Qt::CaseInsensitive)) {
        ShowHintMessage(u"请不要输入重复的方案名称！"_s);
        return false;
    }
    QStringList items;
    std::ranges::transform(titles, std::back_inserter(items), AsListItem);
    IniFile file = SolutionsFile();
    file.WriteString(kSolutions, kSolutionNames, (names + QStringList{name}).join(u';'));
    file.WriteString(SectionOf(name), kReportNames, items.join(u';'));
    file.Save();
    return true;
}

void DeleteReportSolution(const QString& name)
{
    QStringList names = ListReportSolutions();
    if (names.removeAll(name) == 0)
        return;
    IniFile file = SolutionsFile();
    file.WriteString(kSolutions, kSolutionNames, names.join(u';'));
    file.EraseSection(SectionOf(name));
    file.Save();
}

void ApplyReportSolution(const QString& name)
{
    if (!ListReportSolutions().contains(name))
        return;
    IniFile file = SelectionFile();
    file.WriteString(kSelected, kReportNames, ReportsOfSolution(name).join(u';'));
    file.Save();
}

QStringList LoadCheckedReports()
{
    return ReadList(SelectionFile(), kSelected, kReportNames);
}

bool ListHoldsReport(const QStringList& list, const QString& title)
{
    return list.contains(AsListItem(title));
}

} // namespace kovalt
