/*
 * Loads the classification tree of resources from a table and answers questions about it: filter
 * texts, category lists, and names and numbers of categories. Table, view and tree share the same
 * records; the tree serves questions about parents and children, the table those by name or
 * number, and the view is what the Locate methods move. Load has to run first, which
 * GetGLJTypeData does when the shared object is set up.
 */
#include "libraries/resources/glj_types.h"

#include "foundation/settings/config_info.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/paths.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kExpandedLevels = 4;

struct TypeNodeId
{
    ResourceType type;
    int nodeId;
};

// These are row IDs in the tree table, not values of ResourceType. A type that is missing here
// makes FindTypeNode return null.
constexpr TypeNodeId kTypeNodeIds[] = {
    {ResourceType::Labour, 1},     {ResourceType::SemiFinished, 5}, {ResourceType::Material, 4},
    {ResourceType::Equipment, 66}, {ResourceType::Machine, 80},     {ResourceType::RationBasePrice, 95},
};

QString CategoryFilter(int detailType)
{
    // The star makes it a prefix match: for 20 the text is DetailType Like '20*', which takes 20
    // as well as 2001.
    return u"DetailType Like '%1*'"_s.arg(detailType);
}

void AddCategory(std::vector<TGLJTypeData::Category>& categories, const GLJTypeNode& node)
{
    const TKvGLJTypeTreeRecord& record = *node.GetRecord();
    categories.push_back({u"%1 - %2"_s.arg(record.DetailType()).arg(record.Name()), record.DetailType()});
}

void AddCategoriesBelow(std::vector<TGLJTypeData::Category>& categories, const GLJTypeNode& node)
{
    for (const GLJTypeNode* child : node.Children())
        AddCategory(categories, *child);
}

} // namespace

TGLJTypeData::TGLJTypeData()
    : m_table(u"GLJTypeTree"_s)
    , m_view(m_table)
{
    m_tree.SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_tree.SetDataView(&m_view);
}

void TGLJTypeData::Load()
{
    // The tree is inactive while its table is refilled and goes active again only with all rows in
    // place; expanding comes after that.
    m_tree.SetActive(false);
    ReadLibraryTable(m_table, *ReadDatabaseFile(WithTrailingSlash(GetConfigInfo().DataFilePath()) + u"GLJTypes.dat"_s));
    m_tree.SetActive(true);
    m_tree.ExpandToLevel(kExpandedLevels);
}

QString TGLJTypeData::GetNodeFilter(int nodeId) const
{
    const GLJTypeNode* node = m_tree.FindNode(nodeId);
    if (!node || !node->GetRecord() || node == m_tree.FirstNode())
        return {};
    // Nodes on level 1 are the types and filter by Type; deeper ones are categories and filter by
    // the prefix of their number.
    return node->Level() == 1 ? u"Type = %1"_s.arg(node->GetRecord()->Type())
                              : CategoryFilter(node->GetRecord()->DetailType());
}

QString TGLJTypeData::GetDetailTypeFilter(int detailType) const
{
    const GLJTypeNode* node = FindCategoryNode(detailType);
    return node && node != m_tree.FirstNode() ? CategoryFilter(detailType) : QString();
}

bool TGLJTypeData::LocateType(int type)
{
    return LocateOrAll(u"Type", type);
}

bool TGLJTypeData::LocateDetailType(int detailType)
{
    return LocateOrAll(u"DetailType", detailType);
}

bool TGLJTypeData::LocateOrAll(QStringView field, int value)
{
    // An inactive view gives false. The value 0 is searched by the root's name, not as a number in
    // the field.
    return m_view.Active() && (value == 0 ? m_view.Locate(u"Name", u"全部") : m_view.Locate(field, value));
}

std::vector<TGLJTypeData::Category> TGLJTypeData::GetFirstLevelCodes() const
{
    std::vector<Category> categories;
    if (!m_tree.FirstNode())
        return categories;
    for (const GLJTypeNode* type : m_tree.FirstNode()->Children()) {
        // Materials and equipment are too broad for one entry, so their categories are listed in
        // their place; the other types stand for themselves.
        if (const QString& name = type->GetRecord()->Name(); name == u"材料" || name == u"设备")
            AddCategoriesBelow(categories, *type);
        else
            AddCategory(categories, *type);
    }
    return categories;
}

std::vector<TGLJTypeData::Category> TGLJTypeData::GetSecondLevelCodes(int detailType) const
{
    std::vector<Category> categories;
    if (const GLJTypeNode* node = FindCategoryNode(detailType))
        AddCategoriesBelow(categories, *node);
    return categories;
}

QString TGLJTypeData::GetDetailTypeName(int detailType) const
{
    // A closed table is treated like a number that is not found: the name comes back empty.
    const TKvGLJTypeTreeRecord* record = m_table.Active() ? m_table.Locate(u"DetailType", detailType) : nullptr;
    return record ? record->Name() : QString();
}

int TGLJTypeData::GetDetailTypeByName(const QString& name) const
{
    const TKvGLJTypeTreeRecord* record = m_table.Active() ? m_table.Locate(u"Name", name) : nullptr;
    return record ? record->DetailType() : -1;
}

int TGLJTypeData::GetDetailTypeByName(const QString& name, ResourceType type) const
{
    const TKvGLJTypeTreeRecord* record =
        m_table.Active() ? m_table.Locate(u"Name;Type", {name, static_cast<int>(type)}) : nullptr;
    // A name that this type lacks is searched again among all types, so the result can belong to
    // another type. It is -1 only if that search fails too.
    return record ? record->DetailType() : GetDetailTypeByName(name);
}

int TGLJTypeData::GetNodeType(const GLJTypeNode* node)
{
    return node && node->GetRecord() ? node->GetRecord()->Type() : -1;
}

GLJTypeNode* TGLJTypeData::FindTypeNode(ResourceType type) const
{
    const auto entry = std::ranges::find(kTypeNodeIds, type, &TypeNodeId::type);
    return entry == std::end(kTypeNodeIds) ? nullptr : m_tree.FindNode(entry->nodeId);
}

GLJTypeNode* TGLJTypeData::FindCategoryNode(int detailType) const
{
    // The nodes are searched one by one, and the first with the number wins. Nodes without a
    // record are passed over.
    for (GLJTypeNode* node : m_tree.Nodes()) {
        if (node->GetRecord() && node->GetRecord()->DetailType() == detailType)
            return node;
    }
    return nullptr;
}

TGLJTypeData& GetGLJTypeData()
{
    return Libraries::Current().Shared<TGLJTypeData>([](TGLJTypeData& types) { types.Load(); });
}

} // namespace kovalt
