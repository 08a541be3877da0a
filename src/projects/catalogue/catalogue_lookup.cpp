/*
 * Resolves IDs, file names, node names and paths to nodes, records or texts of the catalogue,
 * without changing it. Larger lookups are chained from smaller ones, and a miss travels along the
 * chain as a null pointer, kNoNode or an empty text, so a caller needs to test only the final
 * result. File names are compared by SameFileName, and a path consists of node names joined by
 * backslashes from the top level down. Open files come from the global project list instead of the
 * tree.
 */
#include "projects/catalogue/manage_projects.h"

#include "data/archive/file_probes.h"
#include "foundation/text/text_helpers.h"
#include "model/project/project_base_data.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

#include <QFile>

#include <algorithm>

namespace kovalt {
namespace {

using Node = TManageProjects::Node;

bool IsOpenSection(const Node* node)
{
    // An entry in the project list is enough. IsOpen() is not asked, so a section that is listed
    // but not open also keeps DeleteNode from going ahead.
    return node->IsProjectFile() && !node->FileName().isEmpty() && GetProjList().FindByFileName(node->FileName());
}

} // namespace

TKvProjManagerRecord* TManageProjects::FindProjectByID(int id) const
{
    const Node* node = FindNode(id);
    return node ? node->GetRecord() : nullptr;
}

TKvProjManagerRecord* TManageProjects::FindProjectByFileName(const QString& fileName) const
{
    // The first match wins, even if a file has nodes in several construction projects. An empty
    // name finds nothing, since SameFileName refuses it.
    for (TKvProjManagerRecord& record : m_projects.Records()) {
        if (SameFileName(record.FileName(), fileName))
            return &record;
    }
    return nullptr;
}

int TManageProjects::GetProjectID(const QString& fileName) const
{
    const TKvProjManagerRecord* record = FindProjectByFileName(fileName);
    // Callers pass kNoNode straight on to FindNode, which relies on no node having that ID.
    return record ? record->ID() : kNoNode;
}

Node* TManageProjects::FindNodeByFileName(const QString& fileName) const
{
    return FindNode(GetProjectID(fileName));
}

Node* TManageProjects::GetParentNode(int id) const
{
    const Node* node = FindNode(id);
    return node ? node->Parent() : nullptr;
}

Node* TManageProjects::FindBuildProject(int id) const
{
    // This doubles as a type check: the ID of a folder or section gives null, like an unknown one.
    Node* node = FindNode(id);
    return node && node->IsBuildProject() ? node : nullptr;
}

Node* TManageProjects::FindBuildProjectOfFile(const QString& fileName) const
{
    return GetParentNode(GetProjectID(fileName));
}

Node* TManageProjects::FindChildNode(int parentId, const QString& name) const
{
    const Node* parent = FindNode(parentId);
    return parent ? FindChildByName(parent, name) : nullptr;
}

int TManageProjects::FindChildID(int parentId, const QString& name) const
{
    return Node::IdOf(FindChildNode(parentId, name));
}

TKvProjManagerRecord* TManageProjects::FindChildRecord(int parentId, const QString& name) const
{
    return FindProjectByID(FindChildID(parentId, name));
}

QString TManageProjects::GetChildFileName(int parentId, const QString& name) const
{
    const Node* child = FindChildNode(parentId, name);
    return child ? child->FileName() : QString();
}

QString TManageProjects::GetNodePath(const Node* node)
{
    // A section "Lot 1" of project "Ring" in folder "Roads" gives "Roads\Ring\Lot 1". A null node
    // gives an empty path.
    QStringList names;
    for (; node; node = node->Parent())
        names.prepend(node->Name());
    return names.join(u'\\');
}

QString TManageProjects::GetProjectName(int id) const
{
    const Node* node = FindNode(id);
    return node ? node->Name() : QString();
}

std::vector<BuildProjectEntry> TManageProjects::ListBuildProjects() const
{
    std::vector<BuildProjectEntry> entries;
    for (const Node* node : m_tree.Nodes()) {
        if (node->IsBuildProject())
            entries.push_back({node->ID(), GetNodePath(node)});
    }
    return entries;
}

Node* TManageProjects::FindBuildProjectByName(const QString& path) const
{
    const QString wanted = Trim(path);
    for (Node* node : m_tree.Nodes()) {
        // The whole path is compared, so a bare project name matches only at the top level.
        if (node->IsBuildProject() && SameText(GetNodePath(node), wanted))
            return node;
    }
    return nullptr;
}

QString TManageProjects::GetSectionFileName(const QString& buildProjectPath, const QString& sectionName) const
{
    return GetChildFileName(Node::IdOf(FindBuildProjectByName(buildProjectPath)), sectionName);
}

QString TManageProjects::GetBuildProjectNameOfFile(const QString& fileName) const
{
    return GetProjectName(GetParentID(GetProjectID(fileName)));
}

Node* TManageProjects::FindBuildProjectInSelection(const QString& name) const
{
    return FindChildByName(m_tree.GetSelectedFolder(), Trim(name));
}

Node* TManageProjects::FindDeepestNodeByPath(const QString& path) const
{
    // Null stands for the top level, where the search for the first name begins. If "Roads\Ring"
    // exists but has no "Lot 9", the path "Roads\Ring\Lot 9" ends at Ring. Null comes back if even
    // the first name is missing.
    Node* reached = nullptr;
    for (const QString& name : path.split(u'\\')) {
        Node* child = FindChildByName(reached, Trim(name));
        if (!child)
            break;
        reached = child;
    }
    return reached;
}

Node* TManageProjects::FindNodeByPath(const QString& path) const
{
    Node* deepest = FindDeepestNodeByPath(path);
    // The path was followed to its end only if the level, counted from 0, equals the number of
    // backslashes. For "Roads\Ring\Lot 9" that is 2, so stopping at Ring, on level 1, gives null.
    return deepest && deepest->Level() == path.count(u'\\') ? deepest : nullptr;
}

Node* TManageProjects::FindSectionByPath(const QString& path) const
{
    Node* node = FindNodeByPath(path);
    return node && node->Parent() && node->Parent()->IsBuildProject() ? node : nullptr;
}

Node* TManageProjects::FindSectionOfFile(int buildProjectId, const QString& fileName) const
{
    // Searching inside one construction project matters because the same file may also have a node
    // in another, which FindProjectByFileName might return first.
    for (const TKvProjManagerRecord* section : ListBuildProjectFiles(buildProjectId)) {
        if (SameFileName(section->FileName(), fileName))
            return FindNode(section->ID());
    }
    return nullptr;
}

std::vector<TKvProjManagerRecord*> TManageProjects::ListBuildProjectFiles(int buildProjectId) const
{
    std::vector<TKvProjManagerRecord*> sections;
    // An ID of anything but a construction project gives an empty list. The records remain the
    // catalogue's own.
    if (const Node* buildProject = FindBuildProject(buildProjectId)) {
        for (const Node* child : buildProject->Children())
            sections.push_back(child->GetRecord());
    }
    return sections;
}

std::vector<TProjChapterSum> TManageProjects::ListSectionSums(int buildProjectId) const
{
    std::vector<TProjChapterSum> entries;
    for (const TKvProjManagerRecord* section : ListBuildProjectFiles(buildProjectId)) {
        entries.push_back({section->ID(), section->Name(), section->FileName(), section->Selected(),
                           static_cast<ProjectType>(section->ProjectType())});
    }
    return entries;
}

bool TManageProjects::HasOpenSections(const Node& buildProject) const
{
    // Only direct children are looked at here, whereas HasOpenFiles covers the whole branch with
    // the node itself and so suits folders and single sections too.
    return std::ranges::any_of(buildProject.Children(), IsOpenSection);
}

bool TManageProjects::HasOpenFiles(Node& node) const
{
    return std::ranges::any_of(node.Branch(), IsOpenSection);
}

std::vector<TKvProjBaseData*> TManageProjects::OpenSectionsOf(int buildProjectId)
{
    std::vector<TKvProjBaseData*> files;
    for (int i = 0; i < GetProjList().Count(); ++i) {
        TKvProjBaseData& file = GetProjList().GetItem(i);
        // Membership goes by the ID that the open file holds, not by the tree.
        if (file.IsOpen() && file.BuildProjectID() == buildProjectId)
            files.push_back(&file);
    }
    return files;
}

bool TManageProjects::IsCatalogueCopy(const QString& fileName) const
{
    const Node* buildProject = FindBuildProjectOfFile(fileName);
    if (!buildProject || !QFile::exists(fileName))
        return false;
    const TKvFileHeader header = ReadDataFileHeader(fileName);
    // Without the test for an empty ID, two files that both lack one would pass as related.
    if (header.FixedBillsID().isEmpty() || !SameText(Trim(header.BuildProjectName()), Trim(buildProject->Name())))
        return false;
    // The section name in the header leads to a file of the same construction project, and equal
    // FixedBillsIDs in both headers decide.
    const QString origin = GetChildFileName(buildProject->ID(), header.SectionName());
    return QFile::exists(origin) && SameText(ReadDataFileHeader(origin).FixedBillsID(), header.FixedBillsID());
}

QStringList TManageProjects::SectionFiles() const
{
    QStringList files;
    for (const TKvProjManagerRecord& record : m_projects.Records()) {
        if (!record.FileName().isEmpty())
            files << NormalizePath(record.FileName());
    }
    return files;
}

} // namespace kovalt
