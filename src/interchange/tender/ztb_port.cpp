/*
 * Builds the tender or bid document in memory, one top-level element after another, and reads a
 * single section of such a document back into a project. WriteNodes sets the order: project
 * information, tender or bid information, then the highway data with its sections and their
 * summary. The writers keep pointers to four elements that later steps still have to fill or read,
 * so those steps rely on the earlier ones having run. The check code comes last because it is
 * computed from finished elements. Import goes from the element through an intermediate content
 * record into the project.
 */
#include "interchange/tender/ztb_port.h"

#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "foundation/settings/product_texts.h"
#include "foundation/settings/version.h"
#include "interchange/tender/check_code.h"
#include "interchange/tender/section_export.h"
#include "interchange/tender/section_import.h"
#include "interchange/tender/section_records.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_catalogue.h"
#include "platform/machine_identity.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

/// `文件类型` and the name of the tender/bid element, by the kind's number.
struct KindNames
{
    QStringView fileType;
    QStringView element;
};

// NamesOf indexes this table with the number of the ExportKind and checks no bounds, so the rows
// must stand in the order of the enum's values and a new kind needs its row here. The file type is
// not the index: the second row carries 3 and the third 2.
constexpr KindNames kKindNames[] = {
    {u"1", u"招标信息"},
    {u"3", u"投标信息"},
    {u"2", u"招标控制价"},
};

const KindNames& NamesOf(ExportKind kind)
{
    return kKindNames[static_cast<int>(kind)];
}

/// `专业划分` by the road class.
QString RoadClassOf(const QString& roadLevel)
{
    static constexpr std::pair<QStringView, QStringView> kClasses[] = {
        {u"一级公路", u"2"}, {u"二级公路", u"3"}, {u"三级公路", u"4"}, {u"四级公路", u"5"}};
    // The level must match a listed text exactly: 二级公路 gives 3, while an empty or unlisted level
    // falls through to 1.
    for (const auto& [level, number] : kClasses) {
        if (roadLevel == level)
            return number.toString();
    }
    return u"1"_s;
}

const QString kPlaceholder = u"AAAAA"_s;

} // namespace

void TZTBXMLPort::WriteNodes()
{
    XmlElement& root = Root();
    StepProgress(10, u"正在生成工程信息..."_s);
    WriteProjectInfo(root);
    StepProgress(10, u"正在生成招投标信息..."_s);
    WriteTenderInfo(root);
    WriteHighwayData(root);
    // WriteBidInfo wrote this total as 0. It has to be replaced before the next step, because the
    // check code is computed over the tender element.
    if (GetExportKind() == ExportKind::Bid)
        m_tenderElement->SetAttribute(u"投标总价"_s, GrandTotal().ToString());
    m_projectInfo->SetAttribute(u"数据校验码"_s, ComputeCheckCode());
}

QString TZTBXMLPort::ComputeCheckCode() const
{
    // WriteTenderInfo and WriteSectionSummary set these pointers; until both have run the code is
    // empty. The call below needs its namespace prefix because this method hides the free function
    // of the same name.
    if (!m_tenderElement || !m_summaryTitle)
        return {};
    return kovalt::ComputeCheckCode(*m_tenderElement, *m_summaryTitle);
}

void TZTBXMLPort::WriteProjectInfo(XmlElement& root)
{
    const auto property = [this](const QString& key) { return GetBuildProjectProperty(key); };
    XmlElement& info = root.AddChild(u"工程信息"_s);
    // Kept so that WriteNodes can replace the placeholder of 数据校验码 once the elements under the
    // code are complete.
    m_projectInfo = &info;
    info.SetAttribute(u"项目编号"_s, property(u"ProjectNo"_s))
        .SetAttribute(u"项目名称"_s, HasProject() ? GetProjectProperty(u"BuildProjectName") : QString{})
        .SetAttribute(u"建设单位"_s, property(u"BuildUnit"_s))
        .SetAttribute(u"起始桩号"_s, property(u"StartCode"_s))
        .SetAttribute(u"终点桩号"_s, property(u"EndCode"_s))
        .SetAttribute(u"建设地址"_s, property(u"ProjectLocation"_s))
        .SetAttribute(u"项目概况"_s, property(u"ProjectSummary"_s))
        .SetAttribute(u"项目类型"_s, u"1"_s)
        .SetAttribute(u"专业划分"_s, RoadClassOf(property(u"RoadLevel"_s)))
        .SetAttribute(u"道路里程-公里"_s, property(u"RoadLength"_s))
        .SetAttribute(u"设计单位"_s, property(u"DesignUnit"_s))
        .SetAttribute(u"计税方式"_s, u"1"_s)
        .SetAttribute(u"文件类型"_s, NamesOf(GetExportKind()).fileType.toString())
        .SetAttribute(u"数据校验码"_s, kPlaceholder)
        .SetAttribute(u"软件校验码"_s, kPlaceholder)
        .SetAttribute(u"标准版本号"_s, u"1.0"_s)
        .SetAttribute(u"GUID"_s, HasProject() ? GetSectionGUID(true) : QString{});
}

void TZTBXMLPort::WriteTenderInfo(XmlElement& root)
{
    XmlElement& info = root.AddChild(u"招投标信息"_s).AddChild(NamesOf(GetExportKind()).element.toString());
    m_tenderElement = &info;
    switch (GetExportKind()) {
    case ExportKind::Tender:
        for (const auto& [attribute, key] : TenderInfoProperties()) {
            QString value = GetBuildProjectProperty(key.toString());
            // Ten characters hold the day of a value written as yyyy-mm-dd hh:mm; a shorter value
            // stays as it is.
            if (key == u"EditDate")
                value.truncate(10);
            info.SetAttribute(attribute.toString(), value);
        }
        break;
    case ExportKind::Bid:
        WriteBidInfo(info);
        break;
    // The element of a control price is still created and kept for the check code, but gets no
    // attributes here.
    case ExportKind::ControlPrice:
        break;
    }
}

void TZTBXMLPort::WriteBidInfo(XmlElement& info)
{
    const auto property = [this](const QString& key) { return GetBuildProjectProperty(key); };
    const MachineIdentity machine = CurrentMachineIdentity();
    info.SetAttribute(u"投标人"_s, property(u"TouBiaoRen"_s))
        .SetAttribute(u"投标人法人或其授权人"_s, property(u"TouBiaoRenRepresentative"_s))
        .SetAttribute(u"投标人资质证号"_s, property(u"TouBiaoRenCertificate"_s))
        .SetAttribute(u"总工期日历天"_s, property(u"TouBiaoCalendarDay"_s))
        .SetAttribute(u"投标总价"_s, u"0"_s)
        .SetAttribute(u"投标下浮率"_s, property(u"TouBiaoDownRate"_s))
        .SetAttribute(u"投标报价说明"_s, property(u"TouBiaoQuoteNote"_s))
        .SetAttribute(u"质量承诺"_s, property(u"TouBiaoQualityCommitment"_s))
        .SetAttribute(u"投标保证金"_s, property(u"TouBiaoDeposit"_s))
        .SetAttribute(u"项目经理或项目负责人"_s, property(u"TouBiaoProjectManager"_s))
        .SetAttribute(u"项目经理或项目负责人资格证号"_s, property(u"TouBiaoProjectManagerCertificate"_s))
        .SetAttribute(u"造价软件品牌"_s, ApplicationTitle())
        .SetAttribute(u"造价软件版本"_s, GetAppVersion(4))
        .SetAttribute(u"造价软件加密锁编号"_s, GetConfigInfo().GetCostSoftwareIdText())
        .SetAttribute(u"计算机硬件信息"_s, machine.processorId + machine.diskSerial + machine.macAddress)
        .SetAttribute(u"备注"_s, {});
}

void TZTBXMLPort::WriteHighwayData(XmlElement& root)
{
    XmlElement& data = root.AddChild(u"公路工程数据"_s);
    // ExportProjectStep hangs its section elements on this pointer, so it must be set before the
    // export of the projects starts. The summary is written afterwards and therefore follows the
    // sections.
    m_highwayData = &data;
    ExportProjects();
    WriteSectionSummary(data);
}

void TZTBXMLPort::WriteSectionSummary(XmlElement& data)
{
    XmlElement& title = data.AddChild(u"公路工程汇总"_s).AddChild(u"公路工程汇总标题"_s);
    m_summaryTitle = &title;
    // A tender document must not carry amounts, so its lines show 0; the bid and the control price
    // show the section's total.
    const bool priced = GetExportKind() != ExportKind::Tender;
    for (const SectionSummary& line : SummaryLines()) {
        title.AddChild(u"公路工程汇总明细"_s)
            .SetAttribute(u"序号"_s, QString::number(line.number))
            .SetAttribute(u"标段名称"_s, line.name)
            .SetAttribute(u"金额"_s, priced ? line.totalText : u"0"_s)
            .SetAttribute(u"唯一标识-Guid"_s, line.guid)
            .SetAttribute(u"备注"_s, {});
    }
}

void TZTBXMLPort::ExportProjectStep(int index)
{
    const SectionSummary& line = SummaryLines().at(index);
    const bool priced = GetExportKind() != ExportKind::Tender;
    XmlElement& section = m_highwayData->AddChild(u"公路标段工程"_s);
    // The index counts from zero and the document from one: index 0 becomes 序号 1.
    section.SetAttribute(u"序号"_s, QString::number(index + 1))
        .SetAttribute(u"标段名称"_s, line.name)
        .SetAttribute(u"金额"_s, priced ? GetGrandTotal() : u"0"_s)
        .SetAttribute(u"唯一标识-Guid"_s, GetSectionGUID(false));
    const Side side = UseTenderValues() ? Side::Tender : Side::Budget;
    // The writer holds only a pointer to this table, so the table must live until the last of the
    // four lists below is written.
    const BillFeeTable fees = RollUpFees(side);
    TenderSectionExport writer(Project(), {.kind = GetExportKind(),
                                           .side = side,
                                           .fees = &fees,
                                           .fallbackGuid = [](int id) { return MakeFallbackGUID(id); },
                                           .billWritten = [this](XmlElement& chapterRow) { SetAside(chapterRow); }});
    StepProgress(10, u"正在导出工程量清单表..."_s);
    writer.WriteBills(section.AddChild(u"工程量清单表"_s));
    StepProgress(10, u"正在导出计日工信息表..."_s);
    writer.WriteDayWork(section.AddChild(u"计日工信息表"_s));
    StepProgress(10, u"正在导出造价汇总表..."_s);
    writer.WriteCostSummary(section.AddChild(u"造价汇总表"_s));
    StepProgress(10, u"正在导出人材机汇总..."_s);
    writer.WriteResourceSummary(section.AddChild(u"人材机汇总"_s));
}

void TZTBXMLPort::ImportSection(TKvProject& project, const XmlElement& section)
{
    // The whole element is read before the project is touched. Reading and writing in one pass
    // could leave a section half filled when a later part of the element cannot be read.
    const TenderSectionContent content = ReadTenderSection(section);
    WriteTenderSection(project, content);
    project.Calculate();
}

} // namespace kovalt
