/*
 * Holds the reference tables of land compensation in memory and answers look-ups in them. The
 * constructor reads four tables, releases the database and builds a tree over the areas; the
 * look-ups after that change nothing. FindRegion cuts a region text into names and searches the
 * tree for a node whose own name and those above it match.
 */
#include "model/details/land_fee_lib.h"

#include "data/provider/table_provider.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {

namespace {

constexpr qsizetype kCityLength = 3;
const QString kSpecialZone = u"深汕特别合作区"_s;

bool HasNoDistricts(const QString& region)
{
    // In these regions the area class stands directly below the city, so FindRegion searches with
    // two names instead of three.
    return region.contains(u"东莞市") || region.contains(u"中山市") || region.contains(kSpecialZone);
}

const LandAreaRecord* AreaOf(const TlmIDTreeNode* node)
{
    return node ? static_cast<const LandAreaRecord*>(node->GetRecord()) : nullptr;
}

bool HasNames(const TlmIDTreeNode* node, const QStringList& names)
{
    // Each name is compared one level higher than the last. A node with too few levels above it
    // runs into null and does not match.
    for (const QString& name : names) {
        if (!AreaOf(node) || AreaOf(node)->Name() != name)
            return false;
        node = node->Parent();
    }
    return true;
}

} // namespace

QString TGCFeeLib::FileName()
{
    return GetAppPath() + u"Data/征地补偿保护标准.dat"_s;
}

TGCFeeLib::TGCFeeLib(const QString& fileName)
    : m_areaCursor(&m_areas, u"ID"_s)
{
    SqlDatabase database(fileName, SqlDatabase::Mode::ReadOnly);
    const auto load = [&](TlmDataSet& table, const QString& name) {
        TlmADOProvider& provider = BindTable(table, database, name);
        table.Open();
        // The database is a local of the constructor, so no provider may keep its connection
        // beyond it.
        provider.SetConnection(nullptr);
    };
    load(m_kinds, u"GroundKind"_s);
    load(m_fees, u"GroundCompFee"_s);
    load(m_forestFees, u"ForestRecoverFee"_s);
    load(m_areas, u"Area"_s);

    m_areaTree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_areaTree.SetDataSet(&m_areaCursor);
    m_areaTree.SetActive(true);
}

int TGCFeeLib::GetGroundKindID(const QString& name) const
{
    const Variant id = m_kinds.Lookup(u"Name", name, u"ID");
    return id.IsNull() ? -1 : id.ToInt();
}

CompensationFees TGCFeeLib::GetCompensationFees(int groundKindId, int areaCategoryId) const
{
    const TlmDataRecord* fees = m_fees.Locate(u"GroundKindID;AreaCategoryID", {groundKindId, areaCategoryId});
    if (!fees)
        return {};
    return {fees->ValueByName(u"FeeValue").GetAsFloat(), fees->ValueByName(u"Resettle").GetAsFloat()};
}

double TGCFeeLib::GetForestRecoverFee(int forestClassId) const
{
    return m_forestFees.Lookup(u"ID", forestClassId, u"FeeValue").ToDouble();
}

const LandAreaRecord* TGCFeeLib::FindArea(int id) const
{
    return AreaOf(m_areaTree.FindNode(id));
}

std::optional<LandRegion> TGCFeeLib::FindRegion(const QString& region) const
{
    // "一天河区广州市" gives the category 一, the city 广州市 and the district 天河区. The names are searched in
    // the order 一, 天河区, 广州市, and the area name becomes 广州市天河区.
    const QString category = region.left(1);
    const QString place = region.mid(1);
    QString city = place.right(kCityLength);
    QString district = place.chopped(city.size());
    QStringList names{category, district, city};
    if (HasNoDistricts(region)) {
        // Here the city is read from the front, so "一东莞市" gives 东莞市 and text after it is ignored.
        // The special zone has seven characters and is taken whole, as a cut to three would match
        // nothing.
        city = region.contains(kSpecialZone) ? kSpecialZone : place.left(kCityLength);
        district.clear();
        names = {category, city};
    }
    const LandAreaRecord* area = FindAreaByNames(names);
    if (!area)
        return std::nullopt;
    return LandRegion{area->ID(), city + district, category, area->AreaCategoryID()};
}

const LandAreaRecord* TGCFeeLib::FindAreaByNames(const QStringList& names) const
{
    for (const TlmIDTreeNode* node : m_areaTree.Nodes()) {
        if (HasNames(node, names))
            return AreaOf(node);
    }
    return nullptr;
}

} // namespace kovalt
