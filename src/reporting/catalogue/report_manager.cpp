/*
 * Picks the report templates that fit a project and gives them titles, folders and an order. Scan
 * reads the headers in the reports folder into m_entries. List then filters those entries by side
 * and works out each title from the project's properties, so it shows nothing until Scan has run
 * for the project's type.
 */
#include "reporting/catalogue/report_manager.h"

#include "foundation/codes/code_order.h"
#include "foundation/files/folders.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/installation.h"
#include "foundation/text/sorting.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/errors.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

// The enum's value is the position in the list. The empty word holds place 9, so that 估概预算 stays
// at 10.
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
    // A first period below 1 counts as 1. With a first period of 3 and an entry of period 2 this
    // gives 3 + 2 - 1 = 4, and the title starts with "04季" when the project names no unit.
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
        // The first level without a number ends the path, so a deeper level is ignored even if it
        // is filled in.
        if (entry.GetValue(number).isEmpty())
            break;
        folders.append(entry.GetValue(number) + u'.' + entry.GetValue(name));
    }
    return folders;
}

} // namespace

void TKvReportManager::Scan(ProjectType type)
{
    m_entries.clear();
    for (const QString& name : GetFileNames(ReportsFolder(), u'*' + kReportTemplateExtension)) {
        // Caught file by file, so that one unreadable template does not end the scan.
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
        // A template that lacks 调价前 is listed on neither side, while one that lacks 编号格式 passes,
        // because ReportEntry presets it.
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

} // namespace kovalt
