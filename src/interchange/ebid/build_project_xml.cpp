/*
 * Imports e-bid, national and Kunming XML files into the catalogue as construction projects with
 * their sections, and exports a construction project as national XML. In each import a port loads
 * the file, the construction project is found or created, and ImportedSections adds the sections
 * that the port then fills. Register comes last, so an exception during filling leaves before it
 * is reached. The Zhejiang and national imports then close their sections, while the Kunming
 * import returns its section open.
 */
#include "interchange/ebid/build_project_xml.h"

#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/cities/kunming_port.h"
#include "interchange/ebid/imported_sections.h"
#include "interchange/tender/stated_totals.h"
#include "interchange/tender/tender_rules.h"
#include "interchange/tender/ztb_port.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/xml.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"

#include <QFileInfo>

namespace kovalt {
namespace {

const QString kSectionElement = u"公路标段工程"_s;

/// Attributes of 工程信息 and the keyed properties that take them.
constexpr std::pair<QStringView, QStringView> kProjectInfo[] = {
    {u"项目编号", u"ProjectNo"},         {u"建设单位", u"BuildUnit"},
    {u"起始桩号", u"StartCode"},         {u"终点桩号", u"EndCode"},
    {u"建设地址", u"ProjectLocation"},   {u"项目概况", u"ProjectSummary"},
    {u"道路里程-公里", u"RoadLength"},   {u"设计单位", u"DesignUnit"},
    {u"标准版本号", u"StandardVersion"}, {u"GUID", u"GUID"},
};

/// `专业划分` back to the road class; empty for anything else.
QString RoadLevelOf(const QString& code)
{
    static constexpr QStringView kLevels[] = {u"高速公路", u"一级公路", u"二级公路", u"三级公路", u"四级公路"};
    bool ok = false;
    // Codes count from 1: `2` gives index 1, `一级公路`. `0`, `6` or a text that is no number gives an
    // empty result.
    const int index = code.toInt(&ok) - 1;
    return ok && index >= 0 && index < static_cast<int>(std::size(kLevels)) ? kLevels[index].toString() : QString();
}

QString FullName(const QString& folder, const QString& name)
{
    // The catalogue writes a path with a backslash, `Folder\Name`; an empty folder means the top
    // level.
    return folder.isEmpty() ? name : folder + u'\\' + name;
}

// The message speaks of a Zhejiang e-tender file, so this suits that reader only. The reference
// points into the parent's tree and lasts no longer than it.
const XmlElement& Required(const XmlElement& parent, QStringView name)
{
    const XmlElement* child = parent.FindChild(name);
    if (!child)
        throw XmlError(u"文件中没有[%1]，不是浙江电子招标文件。"_s.arg(name));
    return *child;
}

/// The Zhejiang reader takes the plain XML, which an e-bid package holds beside its PDF.
void RefuseArchive(const QString& xmlFile)
{
    const std::optional<QString> kind = ArchiveKindOf(xmlFile);
    if (!kind)
        return;
    throw FileError(u"“%1”是%2，不是电子招标文件。导入电子标接口(浙江)读的是电子招标文件（*.xml）："
                    "电子标文件请先解压，再选择其中的 XML 文件。"_s.arg(QFileInfo(xmlFile).fileName(), *kind));
}

} // namespace

TKvXMLToBuildProject::TKvXMLToBuildProject(Workspace& workspace)
    : m_workspace(workspace)
    , m_catalogue(workspace.Catalogue())
{
}

// Gives nothing when the user cancels or enters a blank name, and callers must then stop. Without
// a folder the name serves as one: `G1` becomes `G1\G1`. If a construction project `G1` already
// stands at the top, the folder is dropped, `G1` itself collides, and the user is asked for
// another name.
std::optional<int> TKvXMLToBuildProject::CreateBuildProject(const QString& name, const QString& folderName)
{
    QString folder = folderName.isEmpty() ? name : folderName;
    // A construction project holds no folders: beside one of the folder's name, the new one stands at the top.
    if (m_catalogue.FindBuildProjectByName(folder))
        folder.clear();
    QString current = name;
    // Each answer is tested again together with the folder, so the loop ends only with a free
    // name.
    while (m_catalogue.FindBuildProjectByName(FullName(folder, current))) {
        const std::optional<QString> answer =
            InputQueryDialog(u"重命名"_s, u"建设项目[%1]已存在，请重新命名"_s.arg(current), current);
        if (!answer)
            return std::nullopt;
        if (answer->trimmed().isEmpty()) {
            ShowWarningMessage(u"建设项目名不可为空。"_s);
            return std::nullopt;
        }
        current = answer->trimmed();
    }
    // The name is free by now, so this creates a new construction project and never merges into an
    // old one.
    const int id = m_catalogue.FindOrCreateBuildProject(FullName(folder, current)).ID();
    m_catalogue.SelectNode(id);
    return id;
}

void TKvXMLToBuildProject::TakeOverProperties(int buildProjectId, const XmlElement& root)
{
    const auto take = [&](const XmlElement& element, std::span<const std::pair<QStringView, QStringView>> map) {
        for (const auto& [attribute, key] : map)
            m_catalogue.SetBuildProjectProperty(buildProjectId, key.toString(), element.Attribute(attribute));
    };
    const XmlElement& info = Required(root, u"工程信息");
    take(info, kProjectInfo);
    // Kept out of kProjectInfo because the code has to be translated into the name of the road
    // class first.
    m_catalogue.SetBuildProjectProperty(buildProjectId, u"RoadLevel"_s, RoadLevelOf(info.Attribute(u"专业划分")));
    // The bidding information is optional and skipped when absent, whereas a missing `工程信息`
    // throws.
    if (const XmlElement* bidding = root.FindChild(u"招投标信息")) {
        if (const XmlElement* tender = bidding->FindChild(u"招标信息"))
            take(*tender, TenderInfoProperties());
    }
}

std::optional<int> TKvXMLToBuildProject::ImportZheJiang(const QString& xmlFile, const QString& folderName)
{
    RefuseArchive(xmlFile);
    TZTBXMLPort port;
    port.SetFileName(xmlFile);
    port.Import();
    const XmlElement& root = port.Root();
    // The required elements are looked up before anything is created, so a file of another kind
    // fails with the catalogue unchanged.
    const XmlElement& data = Required(root, u"公路工程数据");
    const QString name =
        FieldAttribute(Required(root, u"工程信息"), u"项目名称", u"建设项目名称", kCatalogueNameWidth).trimmed();
    ImportedSections sections(m_workspace);
    const std::optional<int> id = CreateBuildProject(name, folderName);
    if (!id)
        return std::nullopt;
    TakeOverProperties(*id, root);
    StatedTotals totals(root);
    for (const XmlElement* element : data.ChildrenNamed(kSectionElement)) {
        TKvProject& section = sections.Add(*id, FieldAttribute(*element, u"标段名称", u"标段名称", kCatalogueNameWidth),
                                           ProjectType::Bills);
        section.Property().SetGUID(element->Attribute(u"唯一标识-Guid"));
        port.ImportSection(section, *element);
        // Has to follow ImportSection, since the grand total compared with the stated one comes
        // from the bills just imported.
        totals.CheckSection(*element, section.BillsModule().GetGrandTotal());
    }
    totals.CheckBidTotal();
    CloseAll(sections.Register());
    // Reported after the sections are registered and closed, so differing totals inform the user
    // without holding back the import.
    totals.Report();
    return id;
}

std::optional<int> TKvXMLToBuildProject::ImportNational(const QString& xmlFile, const QString& folderName)
{
    TQGXMLPort port;
    port.SetFileName(xmlFile);
    port.Import();
    const XmlElement& root = port.Root();
    const std::vector<NationalSection> read = NationalSections(root);
    if (read.empty()) {
        ShowWarningMessage(u"文件中没有完整的分段（Rate、Pract、EprjInfo），没有导入任何内容。"_s);
        return std::nullopt;
    }
    // Goes through the whole file before the first section is created; an exception for the last
    // section thus leaves no half-imported project.
    for (const NationalSection& section : read)
        port.CheckSection(section);
    ImportedSections sections(m_workspace);
    const std::optional<int> id = CreateBuildProject(
        FieldAttribute(root, u"CprjName", u"建设项目名称", kCatalogueNameWidth).trimmed(), folderName);
    if (!id)
        return std::nullopt;
    // The type stands once on the root element and applies to all sections of the file.
    const ProjectType type = ProjTypeOfCprjType(root.Attribute(u"CprjType"));
    for (const NationalSection& elements : read) {
        TKvProject& section =
            sections.Add(*id, FieldAttribute(*elements.eprjInfo, u"Name", u"标段名称", kCatalogueNameWidth), type);
        port.ImportProject(section, elements);
    }
    CloseAll(sections.Register());
    return id;
}

void TKvXMLToBuildProject::CloseAll(const std::vector<TKvProject*>& sections)
{
    for (TKvProject* section : sections)
        m_workspace.Close(*section);
}

// Returns the new section still open, or null when the construction project already has a section
// of that name. Unlike the other imports, it joins an existing construction project of the same
// name without asking.
TKvProject* ImportKunmingFile(Workspace& workspace, const QString& fileName)
{
    TkmXMLPort port;
    port.SetFileName(fileName);
    port.Load();
    const QString sectionName = port.SectionName();
    TManageProjects& catalogue = workspace.Catalogue();
    ImportedSections sections(workspace);
    const int buildProjectId =
        catalogue
            .FindOrCreateBuildProject(
                FieldAttribute(port.Root(), u"Name", u"建设项目名称", kCatalogueNameWidth).trimmed())
            .ID();
    catalogue.SelectNode(buildProjectId);
    if (catalogue.FindChildRecord(buildProjectId, sectionName)) {
        ShowHintMessage(u"已存在同名的项目！"_s);
        return nullptr;
    }
    TKvProject& section = sections.Add(buildProjectId, sectionName, ProjectType::Bills);
    // The port needs its target before ImportIntoSection can fill it.
    port.SetProject(section);
    port.ImportIntoSection();
    sections.Register();
    return &section;
}

// Returns the path of the written file, or an empty text when the construction project has no
// sections. All sections go into one file.
QString ExportNationalBuildProject(TManageProjects& catalogue, int buildProjectId, const QString& chosen)
{
    const std::vector<TProjChapterSum> sections = catalogue.ListSectionSums(buildProjectId);
    if (sections.empty())
        return {};
    TQGXMLPort port;
    for (const TProjChapterSum& section : sections)
        port.AddSection({.fileName = section.fileName, .buildProjectId = buildProjectId, .title = section.name});
    port.SetBuildProjectID(buildProjectId);
    port.SetExportKind(ExportKind::Bid);
    // Mode 1 stands for progressive rates, here and in the next call; any other value turns them
    // off.
    port.SetCSDFeeProgressive(catalogue.GetSiteConstructType(buildProjectId) == 1);
    port.SetOECFeesProgressive(catalogue.GetGatherOtherFeeMode(buildProjectId) == 1);
    port.SetProgressiveFile(catalogue.GetProgressiveFileName(buildProjectId));
    // The extension follows the type of the first section, which exists because an empty list has
    // already returned. The path can therefore differ from `chosen`, and the caller gets the
    // port's own.
    port.SetFileName(WithNationalExtension(chosen, sections.front().projectType));
    port.Export(true);
    return port.FileName();
}

} // namespace kovalt
