/*
 * Keeps the saved haul routes in an in-memory table and moves them between that table, XML files
 * and transport rows. One table of attributes drives both reading and writing of the XML, and one
 * table of column pairs drives copying to and from a row, so a new column has to be entered there.
 * Files are read completely into plain values before any record changes. The table must be active
 * before files are loaded or written. LoadUserFile notes whether the user's file was damaged, and
 * WriteUserFile acts on that.
 */
#include "model/materials/transport_routes.h"

#include "data/provider/custom_provider.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/xml.h"

#include <QFileInfo>

namespace kovalt {

namespace {

using Col = RouteRecord::Col;
using RowCol = TKvMaterialTransPriceRecord::Col;

const QString kXmlFilter = u"XML文件(*.xml)|*.xml"_s;

struct RouteAttribute
{
    QStringView name;
    ColumnId column;
};

// The order here is the order in which attributes are set on writing. RouteValues takes its size
// from this list but is indexed by column, so the list must name each route column exactly once.
constexpr RouteAttribute kAttributes[] = {
    {u"建设项目", Col::FileName},           {u"起讫地点名称", Col::Locations},
    {u"运输方式代码", Col::ConveyanceCode}, {u"运输方式名称", Col::ConveyanceName},
    {u"t·km运价", Col::UnitPrice},          {u"km运距", Col::Length},
    {u"装卸费单价", Col::ZXPrice},          {u"装卸次数", Col::ZXCount},
    {u"其他费用", Col::OtherPrice},         {u"运费增加", Col::AddRate},
    {u"计算方式", Col::CalculateType},      {u"材料类型", Col::MaterialType},
};

/// The columns that a route and a transport row have in common.
constexpr std::pair<ColumnId, ColumnId> kSharedColumns[] = {
    {Col::Locations, RowCol::Locations},
    {Col::ConveyanceCode, RowCol::Conveyance},
    {Col::UnitPrice, RowCol::UnitPrice},
    {Col::Length, RowCol::Length},
    {Col::ZXPrice, RowCol::ZXPrice},
    {Col::ZXCount, RowCol::ZXCount},
    {Col::OtherPrice, RowCol::OtherPrice},
    {Col::AddRate, RowCol::AddRate},
    {Col::CalculateType, RowCol::CalculateType},
    {Col::MaterialType, RowCol::MaterialType},
};

/// A route's values, by column.
using RouteValues = std::array<Variant, std::size(kAttributes)>;

// Must mirror WriteRouteFile. An empty or absent number reads as 0, but an absent material type
// reads as null, because 0 would turn "not given" into a value.
Variant ReadAttribute(const XmlElement& element, const RouteAttribute& attribute)
{
    const QString text = element.Attribute(attribute.name);
    // The type comes from the record's own column definition, so conversion follows the
    // declaration in the header.
    const FieldType type = RouteRecord::kFields[attribute.column].type;
    if (IsTextType(type))
        return text;
    if (text.isEmpty())
        return attribute.column == Col::MaterialType ? Variant() : Variant(0);
    return IsMoneyType(type) ? Variant(Currency::Parse(text)) : Variant(StrToInt(text));
}

std::vector<RouteValues> ReadRoutes(const QString& fileName)
{
    const XmlDocument document = XmlDocument::Load(fileName);
    std::vector<RouteValues> routes;
    for (const XmlElement& element : document.Root().Children()) {
        RouteValues& values = routes.emplace_back();
        for (const RouteAttribute& attribute : kAttributes)
            values[attribute.column] = ReadAttribute(element, attribute);
    }
    return routes;
}

void Fill(RouteRecord& route, const RouteValues& values)
{
    for (const RouteAttribute& attribute : kAttributes) {
        // A null leaves the column as it was, which keeps the material type of a new record null.
        if (const Variant& value = values[attribute.column]; !value.IsNull())
            route.GetValue(attribute.column).SetAsVariant(value);
    }
}

} // namespace

void RouteRecord::CopyTo(TKvMaterialTransPriceRecord& row) const
{
    // The construction project and the conveyance's name are not among the shared columns; the row
    // gets the conveyance as a code only.
    for (const auto& [routeColumn, rowColumn] : kSharedColumns)
        row.GetValue(rowColumn).SetAsVariant(GetValue(routeColumn).GetAsVariant());
}

TransportRoutes::TransportRoutes(const TKvProject& project)
    : m_project(project)
{
}

void TransportRoutes::SetActive(bool active)
{
    if (!active) {
        m_routes.Close();
    } else if (!m_routes.Active()) {
        // The table has to be open first, since LoadUserFile does nothing on an inactive one.
        // Activating an active table reloads nothing and so keeps its unwritten edits.
        OpenInMemory(m_routes);
        LoadUserFile();
    }
}

QString TransportRoutes::UserFileName()
{
    return WithTrailingSlash(GetConfigInfo().TransPricePath()) + u"材料运费起讫地点.xml"_s;
}

void TransportRoutes::LoadRouteFile(const QString& fileName)
{
    if (!m_routes.Active() || !QFileInfo::exists(fileName))
        return;
    // Reading comes before Refresh because a damaged file throws here, while the old routes are
    // still in place.
    const std::vector<RouteValues> routes = ReadRoutes(fileName);
    m_routes.Refresh();
    const LoadScope loading(m_routes);
    for (const RouteValues& values : routes)
        Fill(static_cast<RouteRecord&>(m_routes.AppendStoredRecord()), values);
}

void TransportRoutes::WriteRouteFile(const QString& fileName) const
{
    if (!m_routes.Active())
        return;
    XmlDocument document(u"材料运输供应地点数据"_s);
    for (const RouteRecord& route : m_routes.Records()) {
        XmlElement& element = document.Root().AddChild(u"供应地点"_s);
        for (const auto& [name, column] : kAttributes) {
            const TlmValue value = route.GetValue(column);
            // A null number is written as "0", except for the material type, whose attribute is
            // omitted so that ReadAttribute gives null again.
            if (!value.GetIsNull() || value.GetField().IsText())
                element.SetAttribute(name.toString(), value.GetAsString());
            else if (column != Col::MaterialType)
                element.SetAttribute(name.toString(), u"0"_s);
        }
    }
    document.Save(fileName);
}

void TransportRoutes::LoadUserFile()
{
    if (!m_routes.Active())
        return;
    // LoadRouteFile refreshes too, but not if the file is missing or damaged. Without this call
    // the old routes would stay in those two cases.
    m_routes.Refresh();
    m_userFileIsDamaged = false;
    try {
        LoadRouteFile(UserFileName());
    } catch (const Error& error) {
        m_userFileIsDamaged = true;
        LogError(UserFileName() + u": "_s + error.Message());
    }
}

void TransportRoutes::WriteUserFile()
{
    if (!m_routes.Active())
        return;
    const QString fileName = UserFileName();
    CreateFolder(ExtractFilePath(fileName));
    // The damaged file is copied before it is overwritten, as the table holds nothing of what
    // could not be read from it.
    if (m_userFileIsDamaged && QFileInfo::exists(fileName))
        CopyFileSafely(fileName, fileName + u".bak"_s);
    WriteRouteFile(fileName);
    // Cleared only after the write. If writing throws, the flag stays set and the table is not
    // marked as saved.
    m_userFileIsDamaged = false;
    m_routes.Save();
}

RouteRecord* TransportRoutes::FindRoute(const QString& name) const
{
    if (!m_routes.Active() || name.isEmpty())
        return nullptr;
    // A route is identified by construction project and name together, so two construction
    // projects may each have a route of the same name.
    return m_routes.Locate(u"FileName;Locations", {m_project.GetBuildProjectName(), name});
}

QStringList TransportRoutes::ListRouteNames()
{
    // This also drops routes that were added or changed in the table but not yet written.
    LoadUserFile();
    const QString buildProject = m_project.GetBuildProjectName();
    QStringList names;
    for (const RouteRecord& route : m_routes.Records()) {
        // If the construction project has no name, nothing is listed, even if some routes have an
        // empty FileName.
        if (!route.FileName().isEmpty() && route.FileName() == buildProject)
            names.append(route.Locations());
    }
    return names;
}

void TransportRoutes::SaveRowAsRoute(const TKvMaterialTransPriceRecord& row, const QString& conveyanceName)
{
    if (row.Locations().isEmpty())
        return;
    // A route of the same name is overwritten in place, so saving a row twice leaves one route. A
    // new route gets its name below, since Locations is one of the shared columns.
    RouteRecord* route = FindRoute(row.Locations());
    if (!route)
        route = m_routes.AddRecord();
    const RecordEdit edit(*route);
    route->SetFileName(m_project.GetBuildProjectName());
    route->SetConveyanceName(conveyanceName);
    for (const auto& [routeColumn, rowColumn] : kSharedColumns)
        route->GetValue(routeColumn).SetAsVariant(row.GetValue(rowColumn).GetAsVariant());
}

void TransportRoutes::ImportRoutes()
{
    const auto choice = ChooseFileToOpen({.folder = GetAppPath(), .filter = kXmlFilter});
    if (!choice || !QFileInfo::exists(choice->Path()))
        return;
    // The whole file is read before the first question, so one that cannot be read changes
    // nothing.
    const std::vector<RouteValues> routes = ReadRoutes(choice->Path());
    const HistorySuspension unrecorded(m_routes);
    for (const RouteValues& values : routes) {
        const QString name = values[Col::Locations].ToString();
        RouteRecord* route = FindRoute(name);
        // FindRoute sees only the current construction project, so the route is also sought under
        // the one named in the file. Routes added by this loop are found as well: a route that
        // occurs twice in the file brings up the question at its second turn.
        if (!route)
            route = m_routes.Locate(u"FileName;Locations", {values[Col::FileName], name});
        // Declining skips this one route and the import goes on.
        if (route && !ConfirmOkCancel(u"“%1”已存在，是否覆盖？"_s.arg(name), u"询问"_s))
            continue;
        Fill(route ? *route : *m_routes.AddRecord(), values);
    }
}

void TransportRoutes::ExportRoutes() const
{
    const auto choice = ChooseFileToSave({.folder = GetAppPath(), .fileName = u"起讫地点"_s, .filter = kXmlFilter});
    if (!choice)
        return;
    QString fileName = choice->Path();
    // The extension is completed before the test for an existing file, so for a typed "a" the
    // question concerns "a.xml", the file that is really written.
    if (!HasExtension(fileName, u".xml"))
        fileName += u".xml"_s;
    if (!QFileInfo::exists(fileName) || AskYesNo(u"文件已存在，是否覆盖？"_s))
        WriteRouteFile(fileName);
}

} // namespace kovalt
