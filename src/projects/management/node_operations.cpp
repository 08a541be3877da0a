#include "projects/management/node_operations.h"

#include "data/archive/file_probes.h"
#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_summary.h"
#include "model/project/settings_snapshot.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QScopeGuard>

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kGatheredBase = 1;
constexpr int kDeepestLevel = 20;
constexpr int kLongestSectionName = 200; // GBK bytes

QString NameTakenText(const QString& name)
{
    return u"存在同名建设项目或者文件夹[%1]。"_s.arg(name);
}

QString ReasonAgainstDeleting(const CatalogueNode& node)
{
    if (node.IsProjectFile())
        return u"文件已打开，不能被删除。"_s;
    return (node.IsFolder() ? u"文件夹[%1]下的标段已打开，请关闭后再删除。"_s
                            : u"建设项目[%1]下的标段已打开，请关闭后再删除建设项目。"_s)
        .arg(node.Name());
}

QString DeleteQuestion(const CatalogueNode& node)
{
    if (node.IsProjectFile())
        return u"确定要删除文件[%1]吗？"_s.arg(node.Name());
    return (node.IsFolder() ? u"确定删除文件夹[%1]吗？"_s : u"确定要删除建设项目[%1]吗？"_s).arg(node.Name());
}

QString ReasonAgainstNewBuildProject(const TManageProjects& catalogue, const QString& path)
{
    if (const CatalogueNode* node = catalogue.FindNodeByPath(path); node && node->IsFolder())
        return u"文件夹下不可新建标段，请输入正确的建设项目名称。"_s;
    if (!CheckFileNameText(path, CheckFileNameKind::AllowBackslash))
        return u"输入的建设项目名称非法：\r\n不能含有无效的字符“/:*?\"<>|”"_s;
    const CatalogueNode* reached = catalogue.FindDeepestNodeByPath(path);
    if (reached && reached->IsProjectFile())
        reached = reached->Parent();
    if (reached && reached->IsBuildProject()) {
        return u"输入的建设项目名称非法：\r\n已存在建设项目[%1]，建设项目下不可新建文件夹或建设项目。"_s.arg(
            TManageProjects::GetNodePath(reached));
    }
    return {};
}

bool IsRate(SummaryColumn column)
{
    return column >= SummaryColumn::ProfitRate && column <= SummaryColumn::FZFeeRate;
}

} // namespace

int GetBuildProjectID(TManageProjects& catalogue)
{
    const CatalogueNode* node = catalogue.Tree().GetSelectedNode();
    if (!node || node->IsFolder())
        return kNoNode;
    return node->IsProjectFile() ? node->ParentID() : node->ID();
}

int GetSectionBuildProjectID(const TManageProjects& catalogue, const QString& fileName)
{
    const CatalogueNode* buildProject = catalogue.FindBuildProjectOfFile(fileName);
    return buildProject && buildProject->IsBuildProject() ? buildProject->ID() : kNoNode;
}

std::optional<ProjectType> GetLastSectionProjectType(TManageProjects& catalogue, int buildProjectId)
{
    const auto sections = catalogue.ListSectionSums(buildProjectId);
    return sections.empty() ? std::nullopt : std::optional(sections.back().projectType);
}

bool NeedsGatheredBase(const TManageProjects& catalogue, int buildProjectId)
{
    return catalogue.ListBuildProjectFiles(buildProjectId).size() > 1 &&
           (catalogue.GetGatherOtherFeeMode(buildProjectId) == kGatheredBase ||
            catalogue.GetSiteConstructType(buildProjectId) == kGatheredBase);
}

CatalogueNode* FindNodeContaining(TManageProjects& catalogue, const QString& text, int firstIndex)
{
    const QString wanted = Trim(text);
    for (CatalogueNode* node = catalogue.Tree().GetNode(firstIndex); node && !wanted.isEmpty();
         node = node->NextNode()) {
        if (node->Name().contains(wanted, Qt::CaseInsensitive))
            return node;
    }
    return nullptr;
}

void ApplyExpandLevel(TManageProjects& catalogue, ExpandLevel level)
{
    TKvProjManagerTree& tree = catalogue.Tree();
    if (level == ExpandLevel::Sections) {
        tree.ExpandToLevel(kDeepestLevel);
        return;
    }
    const auto shown = level == ExpandLevel::Folders ? CatalogueNodeType::Folder : CatalogueNodeType::BuildProject;
    CatalogueNode* selected = tree.GetSelectedNode();
    // Backwards, because expanding a node opens its ancestors.
    for (int index = tree.Count() - 1; index >= 0; --index) {
        CatalogueNode& node = *tree.GetNode(index);
        const auto isShown = [shown](const CatalogueNode* child) { return child->Type() == shown; };
        if (node.HasChildren())
            node.SetExpanded(node.IsFolder() && std::ranges::any_of(node.Children(), isShown));
    }
    while (selected && !selected->Visible())
        selected = selected->Parent();
    catalogue.SelectNode(CatalogueNode::IdOf(selected));
}

void NewFolder(TManageProjects& catalogue, CatalogueNode* parent, const QString& name)
{
    if (Trim(name).isEmpty()) {
        ShowHintMessage(u"文件夹名称不可为空。"_s);
    } else if (catalogue.FindChildByName(parent, Trim(name))) {
        ShowHintMessage(NameTakenText(Trim(name)));
    } else if (!parent || parent->IsFolder()) {
        catalogue.AddFolder(parent, Trim(name));
        catalogue.Save();
    }
}

void NewBuildProject(TManageProjects& catalogue, const QString& name)
{
    const QString cleanName = CleanBuildProjectPath(name);
    if (cleanName.isEmpty()) {
        ShowHintMessage(u"必须输入建设项目名称。"_s);
    } else if (const CatalogueNode* namesake = catalogue.FindBuildProjectInSelection(cleanName)) {
        ShowWarningMessage(NameTakenText(cleanName));
        catalogue.SelectNode(namesake->ID());
    } else {
        catalogue.NewBuildProject(cleanName);
        catalogue.Save();
    }
}

void DeleteNode(TManageProjects& catalogue, CatalogueNode& node)
{
    if (catalogue.HasOpenFiles(node)) {
        ShowHintMessage(ReasonAgainstDeleting(node));
    } else if (ConfirmOkCancel(DeleteQuestion(node), u"询问"_s)) {
        const TKvWaitCursor wait;
        catalogue.DeleteNode(node);
    }
}

bool ConfirmRename(const CatalogueNode& node)
{
    const bool exported =
        IsCurrentDataFile(node.FileName()) && ReadDataFileHeader(node.FileName()).FixedBillsExported();
    return !exported || AskYesNo(u"修改标段名称，先前导出的固化清单将作废!\r\n您是否要继续？"_s);
}

void CalculateSelectedBuildProject(TManageProjects& catalogue)
{
    const int id = GetBuildProjectID(catalogue);
    if (const CatalogueNode* buildProject = catalogue.FindNode(id)) {
        const TKvWaitCursor wait;
        const auto reselect = qScopeGuard([&] { catalogue.SelectNode(id); });
        catalogue.CalculateBuildProject(*buildProject);
    }
}

QString CleanBuildProjectPath(const QString& path)
{
    QStringList names;
    for (const QString& name : path.split(u'\\')) {
        if (!Trim(name).isEmpty())
            names.append(Trim(name));
    }
    QString clean = names.join(u'\\');
    while (clean.endsWith(u'.') || clean.endsWith(u'\\'))
        clean = Trim(clean.chopped(1));
    return clean;
}

QString ReasonAgainstNewSection(const TManageProjects& catalogue, const QString& buildProjectPath, const QString& name)
{
    const QString path = CleanBuildProjectPath(buildProjectPath);
    if (Trim(name).isEmpty())
        return u"项目名称不能为空。"_s;
    if (GbkLength(name) > kLongestSectionName)
        return u"项目名称太长，不能超过100个汉字，请重新命名。"_s;
    if (path.isEmpty())
        return u"建设项目名称不能为空。"_s;
    const CatalogueNode* buildProject = catalogue.FindBuildProjectByName(path);
    if (!buildProject)
        return ReasonAgainstNewBuildProject(catalogue, path);
    if (catalogue.FindChildByName(buildProject, Trim(name)))
        return u"[%1]已存在，请重新输入文件名称。"_s.arg(Trim(name));
    return {};
}

void EditSectionValue(TManageProjects& catalogue, int sectionId, SummaryColumn column, const QString& text)
{
    if (SameText(text, catalogue.GetValue(sectionId, column)))
        return;
    // A section that is handed a text in place of a number would no longer open.
    if ((IsRate(column) || column == SummaryColumn::RoadLength) && !text.isEmpty() && !Currency::TryParse(text)) {
        ShowWarningMessage(u"请输入一个有效的小数。"_s);
        return;
    }
    catalogue.SetPropertyValue(sectionId, column, text);

    const TKvProjBaseData* file = GetProjList().FindByManagerID(sectionId);
    if (TKvProject* project = file ? file->Project() : nullptr) {
        const TKvWaitCursor wait;
        const UndoStep step(project->OpManager(), u"修改项目属性"_s);
        // Undo and redo take the setting with the totals, and the manager row follows them.
        SettingsSnapshot before(*project);
        project->Summary().ApplyManagerValue(column, text);
        before.FileWithStep();
        // With real-time calculation nothing else would bring the totals up to date before they are saved.
        if (IsRate(column) && project->IsRealTimeCalc())
            project->Calculate();
        project->Summary().UpdateManagerTotals();
    }
    catalogue.Save();
}

void SetGatheredBase(TManageProjects& catalogue, int buildProjectId, GatheredFee fee, bool gathered)
{
    const int mode = gathered ? kGatheredBase : 0;
    if (fee == GatheredFee::OtherFees) {
        catalogue.MarkProgressiveChanged(buildProjectId);
        catalogue.SetGatherOtherFeeMode(buildProjectId, mode);
    } else {
        catalogue.MarkSiteConstructChanged(buildProjectId);
        catalogue.SetSiteConstructType(buildProjectId, mode);
    }
    catalogue.Save();
}

void ChooseProgressiveScale(TManageProjects& catalogue, int buildProjectId, int scaleId)
{
    catalogue.MarkProgressiveChanged(buildProjectId);
    catalogue.SetProgressiveFileID(buildProjectId, scaleId);
    catalogue.RefreshProgressiveSections(buildProjectId);
    catalogue.Save();
}

void EditGatherCoe(TManageProjects& catalogue, int buildProjectId, const QString& text)
{
    if (const auto coefficient = TryStrToFloat(text)) {
        catalogue.MarkProgressiveChanged(buildProjectId);
        catalogue.SetGatherCoe(buildProjectId, RequireFinite(*coefficient));
        catalogue.Save();
    }
}

} // namespace kovalt
