/*
 * Adds construction projects, folders and sections to the catalogue tree and fills sections from
 * their files. The import paths read a file's stamp and summary before they touch the tree, then
 * register the section, store the summary, note the stamp and set the project type. The small
 * steps such as RegisterSection and AddSectionFile leave saving and the change signal to their
 * callers; ImportFile and AddFiles do both at the end. Look-ups come before additions, so an
 * existing node is returned or reused instead of doubled.
 */
#include "projects/catalogue/manage_projects.h"

#include "data/archive/archiver_manager.h"
#include "data/archive/file_probes.h"
#include "foundation/constants.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/summary_reader.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <utility>

namespace kovalt {
namespace {

using Node = TManageProjects::Node;
using Col = TKvProjManagerRecord::Col;

QString BuildProjectNameFrom(const QString& text)
{
    QString name = Trim(text);
    while (name.endsWith(u'.') || name.endsWith(u'\\'))
        name = Trim(name.chopped(1));
    if (name.isEmpty())
        throw EManageProjects(u"必须输入建设项目名称。"_s);
    return name;
}

// The test relies on the order of the enumeration: any kind placed between these two counts as a
// section.
bool IsSectionFile(const QString& fileName)
{
    const ProjectSubKind kind = GetDataFileSubKind(fileName);
    return kind >= ProjectSubKind::Bills && kind <= ProjectSubKind::BillsBudget;
}

/// Empty for a file that this program can read.
QString ReasonAgainstFormat(const QString& fileName)
{
    // The first reason found is the one reported, and the header is read for its region only once
    // the file has proved to be of the current format.
    if (!IsCurrentDataFile(fileName))
        return u"导入失败：该文件为较早版本的文件，请用旧版本软件打开。"_s;
    const QString region = RegionNameOfKey(ReadDataFileHeader(fileName).Region());
    if (!IsRegionCompatible(GetNationwideRegionName(), region))
        return u"导入失败：该程序版本为[%1]，不支持导入[%2]文件。"_s.arg(GetNationwideRegionName(), region);
    if (!IsSectionFile(fileName))
        return u"[%1]不是一个有效的Kovalt%2项目文件，无法添加该文件。"_s.arg(fileName, ProductModuleName);
    return {};
}

void SetUnlessSame(TKvProjManagerRecord& record, TypedColumn<FieldType::WideString> column, const QString& text)
{
    if (!SameText(record.Get(column), text))
        record.Set(column, text);
}

} // namespace

// An existing project of that name in the selection is returned untouched. Without Defaults::Set a
// new node gets neither options nor an edit date and no change is signalled, so a caller that
// wants these must see to them.
Node& TManageProjects::NewBuildProject(const QString& name, Defaults defaults)
{
    const QString cleanName = BuildProjectNameFrom(name);
    if (Node* existing = FindBuildProjectInSelection(cleanName))
        return *existing;
    Node& node = m_tree.AddBuildProject(cleanName);
    if (defaults == Defaults::Set) {
        SetDefaultOptions(node.ID());
        SetValue(node.ID(), SummaryColumn::EditDate, DateTime::Today().ToDateString());
        emit OnChange();
    }
    return node;
}

Node& TManageProjects::FindOrCreateBuildProject(const QString& path)
{
    const QString cleanPath = BuildProjectNameFrom(path);
    if (Node* existing = FindBuildProjectByName(cleanPath))
        return *existing;

    QStringList folders = cleanPath.split(u'\\');
    // This last piece is not empty, because BuildProjectNameFrom has removed trailing backslashes.
    const QString name = Trim(folders.takeLast());
    Node* parent = nullptr;
    for (const QString& folder : folders) {
        if (!Trim(folder).isEmpty())
            parent = &AddFolder(parent, Trim(folder));
    }
    if (Node* existing = FindChildByName(parent, name))
        return *existing;
    // AddFolder returns an existing child of the given name whatever its kind, so the parent may
    // turn out to be a construction project, which cannot hold another.
    if (parent && !parent->IsFolder()) {
        throw EManageProjects(
            u"输入的建设项目名称非法：\r\n已存在建设项目[%1]，建设项目下不可新建文件夹或建设项目。"_s.arg(
                GetNodePath(parent)));
    }
    Node& node = m_tree.AppendBuildProject(parent, name);
    SetDefaultOptions(node.ID());
    emit OnChange();
    return node;
}

Node& TManageProjects::AddFolder(Node* parent, const QString& name)
{
    Node* existing = FindChildByName(parent, name);
    return existing ? *existing : m_tree.AddFolder(parent, name);
}

Node& TManageProjects::AddSection(int buildProjectId, const QString& name)
{
    return m_tree.AddSection(FindNode(buildProjectId), name);
}

// Returns the id rather than the node, for the steps that follow, such as StoreSummary and
// NoteFileStamp.
int TManageProjects::RegisterSection(int buildProjectId, const QString& title, const QString& fileName)
{
    TKvProjManagerRecord& record = *AddSection(buildProjectId, title).GetRecord();
    record.SetFileName(fileName);
    record.SetSelected(true);
    return record.ID();
}

void TManageProjects::SetSectionFileName(int id, const QString& fileName)
{
    if (TKvProjManagerRecord* record = FindProjectByID(id))
        record->SetFileName(fileName);
}

void TManageProjects::SetSectionProjectType(int id, ProjectType type)
{
    if (TKvProjManagerRecord* record = FindProjectByID(id))
        record->SetProjectType(static_cast<int>(type));
}

// The principal is cleared whatever the heading says, and only the date part of the edit date is
// kept. The change is signalled even when no record has the id.
void TManageProjects::SetSectionHeading(int id, const SectionHeading& heading)
{
    if (TKvProjManagerRecord* record = FindProjectByID(id)) {
        SetUnlessSame(*record, Col::Name, heading.title);
        SetUnlessSame(*record, Col::Author, heading.author);
        SetUnlessSame(*record, Col::Auditor, heading.auditor);
        record->SetPrincipal({});
        record->SetEditDate(DateTime::FromDate(heading.editDate.Date()));
    }
    emit OnChange();
}

// Null means that the file does not exist or was refused, the latter with a message shown. A file
// that FindSectionOfFile already knows gives its section back without being read again.
Node* TManageProjects::ImportFile(const QString& fileName, int buildProjectId)
{
    if (!QFile::exists(fileName))
        return nullptr;
    if (const QString reason = ReasonAgainstFormat(fileName); !reason.isEmpty()) {
        ShowHintMessage(reason);
        return nullptr;
    }
    if (Node* existing = FindSectionOfFile(buildProjectId, fileName))
        return existing;

    // Read first, so that a file that makes no sense leaves no node behind.
    const QString stamp = FileStamp::SizeAndTime(fileName);
    const std::vector<SummaryValue> summary = ParseFileSummary(fileName);
    const int id = RegisterSection(buildProjectId, GetFileArchiverManager().GetFileTitle(fileName), fileName);
    StoreSummary(id, summary);
    // The stamp dates from before the reading, so a file changed meanwhile no longer matches it.
    NoteFileStamp(id, stamp);
    UpdateProjectType(id);
    Save();
    emit OnChange();
    return FindNode(id);
}

void TManageProjects::AddFiles(std::span<const FileToAdd> files, int buildProjectId)
{
    // Without a target the selection decides: a selected section stands for its parent, a
    // construction project for itself, and a folder or no selection ends the call.
    if (buildProjectId == kNoNode) {
        const Node* selected = m_tree.GetSelectedNode();
        if (!selected || selected->IsFolder()) {
            ShowHintMessage(u"请选择一个建设项目，再添加项目。"_s);
            return;
        }
        buildProjectId = selected->IsProjectFile() ? selected->ParentID() : selected->ID();
    }
    {
        // A counter rather than a flag, so that nested calls leave the sums to the outermost one.
        // The guard also runs when a file throws, and the exchange clears the pending mark so that
        // the sums are worked out once. The block ends before Save, which therefore stores the
        // finished sums.
        ++m_sumsDeferred;
        const auto sumOnce = qScopeGuard([this] {
            if (--m_sumsDeferred == 0 && std::exchange(m_sumsPending, false))
                RecalcAllSums();
        });
        // A file that no section has needs no look-up, which would walk every section for each file added.
        QSet<QString> listed;
        for (const QString& fileName : SectionFiles())
            listed.insert(fileName.toLower());
        for (const FileToAdd& file : files) {
            if (IsSectionFile(file.fileName))
                AddSectionFile(file, buildProjectId, listed.contains(NormalizePath(file.fileName).toLower()));
            else
                AttachFile(file.fileName, buildProjectId, kNoNode, ForeignFile::Attach);
        }
    }
    Save();
    emit OnChange();
}

// A listed file is sought first in the given construction project, where a match only has its
// summary, stamp and type renewed. Failing that, a node found by file name alone is taken over in
// its place, with its file name and selection set. Only when neither exists is a section added.
// The file is parsed first, so one that throws changes nothing in the tree.
void TManageProjects::AddSectionFile(const FileToAdd& file, int buildProjectId, bool listed)
{
    const QString stamp = FileStamp::SizeAndTime(file.fileName);
    const std::vector<SummaryValue> summary = ParseFileSummary(file.fileName);
    Node* section = listed ? FindSectionOfFile(buildProjectId, file.fileName) : nullptr;
    if (!section) {
        section = listed ? FindNodeByFileName(file.fileName) : nullptr;
        if (!section)
            section = &AddSection(buildProjectId, GetFileArchiverManager().GetFileTitle(file.fileName));
        section->GetRecord()->SetFileName(file.fileName);
        section->GetRecord()->SetSelected(file.selected);
    }
    StoreSummary(section->ID(), summary);
    NoteFileStamp(section->ID(), stamp);
    UpdateProjectType(section->ID());
}

} // namespace kovalt
