/*
 * Fills the catalogue's main view and carries an edit from its cell to the places that repeat the
 * value. SetUpMainView creates the columns and installs two callbacks: one replaces displayed text
 * with values from the property table, the other checks typed text. When a record has changed,
 * ProjectValueChanged passes a new name on to section files, open projects and backup
 * descriptions, or has the sums above the node recalculated.
 */
#include "projects/catalogue/manage_projects.h"

#include "data/archive/archiver_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "model/history/backup_folders.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/catalogue/property_map.h"

#include <QFile>

namespace kovalt {
namespace {

using Col = TKvProjManagerRecord::Col;

/// A column of the main view that shows a value of the node's summary.
struct SummaryCell
{
    QStringView name;
    SummaryColumn column;
    // If true, GetCellText leaves the text of folders and construction projects as it was passed
    // in.
    bool sectionsOnly;
};

constexpr SummaryCell kSummaryCells[] = {
    {u"BudgetCost", SummaryColumn::Total, false},
    {u"TenderBudgetCost", SummaryColumn::TenderTotal, false},
    {u"BuildingFee", SummaryColumn::BuildingFee, false},
    {u"RationBuildingFee", SummaryColumn::RationBuildingFee, false},
    {u"ProjectType", SummaryColumn::ProjectType, true},
    {u"FeeFile", SummaryColumn::FeeRateFile, true},
    {u"UnitPriceFile", SummaryColumn::UnitPriceFile, true},
    {u"EditDate", SummaryColumn::EditDate, true},
    {u"Author", SummaryColumn::Author, true},
    {u"Auditor", SummaryColumn::Auditor, true},
};

/// Whether a typed name is a new and usable one.
bool IsNewName(const QString& name, const QString& oldName)
{
    // An invalid name gets a message, while a valid but unchanged one is refused below without
    // any. That comparison minds the case, so "road" to "Road" counts as new.
    if (!CheckFileNameText(name, CheckFileNameKind::Strict)) {
        ShowInvalidFileNameMessage();
        return false;
    }
    return !name.isEmpty() && name != oldName;
}

void RetitleSection(const QString& fileName, const QString& title)
{
    // An open file takes the title through its project object. For one that is closed or unlisted,
    // the title is written into the archive.
    TKvProjBaseData* file = GetProjList().FindByFileName(fileName);
    if (!file || !file->IsOpen()) {
        WarnIfHeaderChangesTitle(title);
        GetFileArchiverManager().SetFileTitle(fileName, title);
    } else if (file->GetProjectName() != title)
        file->SetProjectName(title);
}

} // namespace

void TManageProjects::SetUpMainView()
{
    for (const FieldSpec& field : TKvProjManagerRecord::kFields)
        m_mainView.AddColumn(field.name.toString());
    // Author, Auditor, EditDate and ProjectType are fields of the record too, so their columns
    // exist by now and must not be added twice.
    for (const SummaryCell& cell : kSummaryCells) {
        if (!m_mainView.FindColumn(cell.name))
            m_mainView.AddColumn(cell.name.toString());
    }

    m_mainView.OnGetText = [this](QString& text, TlmDataRecord& record, TlmValue, const TlmViewColumn& column,
                                  TextPurpose) {
        GetCellText(text, static_cast<TKvProjManagerRecord&>(record), column.FieldName());
    };
    m_mainView.OnSetText = [this](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn& column) {
        const Node* node = m_tree.NodeOf(&record);
        if (!node)
            return false;
        if (column.FieldName() == u"FeeFile")
            TypeLibraryTitle(text, *node, RelatedFileType::FeeRate);
        else if (column.FieldName() == u"UnitPriceFile")
            TypeLibraryTitle(text, *node, RelatedFileType::UnitPrice);
        // Only a Name can be refused here. A library title is handled completely by
        // TypeLibraryTitle, and its cell yields true even if the title was turned down.
        return value.GetFieldIndex() != Col::Name || AcceptNodeName(text, *node);
    };
}

void TManageProjects::GetCellText(QString& text, const TKvProjManagerRecord& record, const QString& column) const
{
    const bool isSection = record.Type() == static_cast<int>(CatalogueNodeType::Section);
    for (const SummaryCell& cell : kSummaryCells) {
        if (cell.name == column && (isSection || !cell.sectionsOnly))
            text = GetValue(record.ID(), cell.column);
    }
}

bool TManageProjects::AcceptNodeName(QString& text, const Node& node) const
{
    // The trimmed text goes back to the view through the reference, so the name is stored without
    // outer spaces.
    text = Trim(text);
    if (!IsNewName(text, node.Name()))
        return false;
    // Siblings need different names because path lookups pick a child by name alone. The node
    // itself is no rival to its own new name.
    const Node* namesake = FindChildByName(node.Parent(), text);
    if (!namesake || namesake == &node)
        return true;
    ShowWarningMessage(node.IsProjectFile() ? u"[%1]已存在，请重命名。"_s.arg(text)
                                            : u"存在同名建设项目或者文件夹[%1]，请重新输入。"_s.arg(text));
    return false;
}

void TManageProjects::TypeLibraryTitle(const QString& text, const Node& node, RelatedFileType type)
{
    const bool isFeeRate = type == RelatedFileType::FeeRate;
    const QString oldTitle = GetValue(node.ID(), TitleColumn(type));
    const QString title = Trim(text);
    // Without an old title there is no file to rename.
    if (!node.IsProjectFile() || oldTitle.isEmpty() || !IsNewName(title, oldTitle))
        return;
    // Sections find their files by title, so two of one title would get mixed up.
    if (!SameText(title, oldTitle) && HasRelaFileName(node.ParentID(), title, type))
        ShowHintMessage(u"%1文件[%2]已存在，请重新命名。"_s.arg(isFeeRate ? u"费率"_s : u"单价"_s, title));
    else
        RenameRelaFile(node.ParentID(), title, type, oldTitle);
}

void TManageProjects::ProjectValueChanged(TlmValue value)
{
    Node* node = m_tree.NodeOf(&value.GetRecord());
    if (!node || value.GetRecord().IsInserting())
        return;
    if (value.GetFieldIndex() == Col::Name)
        PropagateName(*node);
    else if (value.GetFieldIndex() == Col::Selected)
        RecalcAncestorSums(*node);
}

void TManageProjects::PropagateName(Node& node)
{
    if (node.IsProjectFile() && !node.FileName().isEmpty())
        RetitleSection(node.FileName(), node.Name());
    // The branch includes the node itself. A renamed folder changes the path of each construction
    // project below it, so their open sections must refresh theirs.
    for (const Node* below : node.Branch()) {
        for (TKvProjBaseData* file : OpenSectionsOf(below->ID())) {
            // The stored project name changes only if the construction project itself was renamed,
            // not a folder above it.
            if (below == &node)
                file->Property().SetBuildProjectName(node.Name());
            file->RefreshBuildProjectPath();
        }
        if (below->FileName().isEmpty())
            continue;
        for (const QString& folder : {RestorePointFolder(below->FileName()), NodeRecycleBinFolder(below->FileName())}) {
            // Only an existing description is rewritten; a section without one does not get one by
            // being renamed.
            if (QFile::exists(BackupDescriptionFileName(folder)))
                DescribeBackups(folder, *below);
        }
    }
}

void TManageProjects::DescribeBackups(const QString& folder, const Node& section)
{
    // The path stays empty unless the section lies directly in a construction project.
    const Node* parent = section.Parent();
    WriteBackupDescription(folder, parent && parent->IsBuildProject() ? GetNodePath(parent) : QString(),
                           section.Name());
}

} // namespace kovalt
