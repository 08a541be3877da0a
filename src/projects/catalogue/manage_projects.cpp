/*
 * Opens, saves and closes the projects database and follows the selection in the tree. Opening
 * upgrades the database, loads three tables, then opens the views on them and the tree on the main
 * view; closing goes the other way. Save writes all three tables in one transaction, with the
 * files' own totals swapped in for those that open sections only show. m_active guards both Save
 * and CurrentChanged, so neither acts while the catalogue is being opened or closed.
 */
#include "projects/catalogue/manage_projects.h"

#include "data/provider/table_provider.h"
#include "data/schema/upgrades.h"
#include "foundation/constants.h"
#include "foundation/files/file_names.h"
#include "foundation/settings/config_info.h"
#include "platform/log.h"
#include "platform/sqlite.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kValueWidth = 255;

[[noreturn]] void ThrowCannotOpen()
{
    throw EManageProjects(u"无法打开建设项目数据文件！"_s);
}

/// Why the database did not open, in the user's terms.
QString ReasonNotOpened(const QString& fileName)
{
    const QFileInfo file(fileName);
    // Tested first, because a folder may well be readable and would then be reported as a damaged
    // file.
    if (file.isDir())
        return u"在它的位置上是一个文件夹。"_s;
    if (!file.isReadable())
        return u"无法读取这个文件。"_s;
    return u"文件已损坏，或者不是建设项目数据文件。"_s;
}

/// The catalogue lists the sections; they and their restore points lie elsewhere and stay as they are.
[[noreturn]] void ThrowDamaged(const QString& fileName)
{
    throw EManageProjects(
        u"无法打开建设项目数据文件“%1”：%2\n\n"
        "分段文件和它们的还原点不在这个文件中，都还在原处。请退出程序，用备份中的这个文件替换它；"
        "没有备份时，把它移走或改名，程序下次启动时会新建建设项目列表，再用项目管理中的“导入...”把分段文件加回来。"_s
            .arg(QDir::toNativeSeparators(fileName), ReasonNotOpened(fileName)));
}

} // namespace

QString DefaultBuildProjectName()
{
    return u"未分类%1项目"_s.arg(ProductModuleName);
}

TManageProjects::TManageProjects()
    : m_projects(u"Projects"_s)
    , m_properties(u"ProjectProperties"_s)
    , m_relaFiles(u"RelaFiles"_s)
    , m_mainView(m_projects)
    , m_selectionView(m_projects)
    , m_sectionsView(m_projects)
{
    // Numbered from 1, so the fields run from Value1 up to and including the one numbered
    // kValueCount.
    for (int number = 1; number <= ProjectPropertiesRecord::kValueCount; ++number)
        m_properties.Fields().Add(u"Value%1"_s.arg(number), FieldType::WideString, kValueWidth);
    m_projects.AddIndex(u"idxID", u"ID");
    m_propertiesById = m_properties.AddIndex(u"idxID", u"ID");
    // ProjectID has to lead: SetSectionRelaFiles asks this index for the range of a single
    // ProjectID.
    m_relaFilesInOrder = m_relaFiles.AddIndex(u"idxSort", u"ProjectID;ID");

    m_projects.AfterValueChanged = [this](TlmValue value) { ProjectValueChanged(value); };
    // The tree shows figures from this table beside the records of another, so a changed row has
    // to be redrawn by hand. Properties without a node are ignored.
    m_properties.AfterRecordChanged = ForRecord<ProjectPropertiesRecord>([this](const ProjectPropertiesRecord& row) {
        if (const Node* node = FindNode(row.ID()))
            m_tree.RefreshRow(*node);
    });
    m_mainView.OnCurrentChanged = [this](TlmDataRecord*) { CurrentChanged(); };
    SetUpMainView();
    // Leaves the sections view empty until a construction project is chosen.
    ShowSectionsOf(kNoNode);
    m_tree.SetDataView(&m_mainView);
    m_tree.SetNodeChanged([this](Node& node) { NodeChanged(node); });
}

TManageProjects::~TManageProjects()
{
    Close();
}

void TManageProjects::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (!active) {
        Close();
        return;
    }
    // A failed opening may stop halfway, so Close undoes whatever was reached. The real cause goes
    // to the log, since the error thrown in its place carries the text meant for the user.
    try {
        Open();
    } catch (const std::exception& error) {
        LogError(MessageOf(error));
        Close();
        ThrowDamaged(TKvConfigInfo::GetProjectsDatabaseFileName());
    }
}

void TManageProjects::Open()
{
    m_database = std::make_unique<SqlDatabase>(TKvConfigInfo::GetProjectsDatabaseFileName(), SqlDatabase::Mode::Create);
    // Before the tables are loaded, so that they meet the current schema.
    if (!UpgradeProjectsDatabase(*m_database))
        ThrowCannotOpen();
    // Gives a database without a version row its first one; later starts find it and add nothing.
    if (m_database->QueryValue(u"SELECT COUNT(*) FROM DBVer").ToInt() == 0)
        m_database->Execute(u"INSERT INTO DBVer (ID, DBVersion) VALUES (0, 1)");

    LoadTables();
    for (TlmDataView* view : {&m_mainView, &m_selectionView, &m_sectionsView})
        view->Open();
    // From here on nodes can be found. The sums walk the tree, so they have to come after this.
    m_tree.SetActive(true);
    RepairEditDates();
    RecalcAllSums();
    // Set only now, so that nothing done during loading could save or announce a selection. For
    // that reason the selection is announced explicitly below.
    m_active = true;
    SelectNode(Node::IdOf(m_tree.FirstNode()));
    CurrentChanged();
}

void TManageProjects::LoadTables()
{
    OpenTable(m_projects, *m_database, u"Projects"_s);
    OpenTable(m_relaFiles, *m_database, u"RelaFiles"_s);
    OpenTable(m_properties, *m_database, u"ProjectProperties"_s);

    // Loaded rather than set, so that the macros stay in the database.
    for (TKvProjManagerRecord& record : m_projects.Records()) {
        if (const QString path = ExpandPathMacros(record.FileName()); path != record.FileName())
            record.LoadText(TKvProjManagerRecord::Col::FileName, path);
    }
}

void TManageProjects::RepairEditDates()
{
    for (ProjectPropertiesRecord& row : m_properties.Records()) {
        // Only rows of construction projects are repaired. The new value stays in memory until the
        // next Save.
        if (FindBuildProject(row.ID()) && !DateTime::TryParse(row.Value(SummaryColumn::EditDate)))
            row.SetValue(SummaryColumn::EditDate, u"0"_s);
    }
}

// Also cleans up after an opening that failed midway. Clearing m_active first keeps selection
// changes during the teardown from being announced. The tree goes before its view, the views
// before the tables, and the providers before the database they belong to.
void TManageProjects::Close()
{
    m_active = false;
    m_tree.SetActive(false);
    for (TlmDataView* view : {&m_mainView, &m_selectionView, &m_sectionsView})
        view->Close();
    m_relaFiles.ReleaseProvider();
    m_properties.ReleaseProvider();
    m_projects.ReleaseProvider();
    m_database.reset();
}

// While the projects database is written, the open sections show their files' totals, and the sums above them follow.
class TManageProjects::SavedTotalsInPlace
{
public:
    explicit SavedTotalsInPlace(TManageProjects& catalogue)
        : m_catalogue(catalogue)
    {
        // StoreSummary must not touch m_savedTotals, which is being walked here. The shown values
        // are read before they are overwritten: with 100 in the file and 120 on show, 120 is noted
        // and 100 put in its place.
        for (const auto& [id, saved] : catalogue.m_savedTotals.asKeyValueRange()) {
            std::vector<SummaryValue> shown;
            for (const SummaryValue& value : saved)
                shown.push_back({value.column, catalogue.GetValue(id, value.column)});
            m_shown.insert(id, std::move(shown));
            catalogue.StoreSummary(id, saved);
        }
    }
    // Runs even when saving throws, so the sections show their unsaved totals again in any case.
    ~SavedTotalsInPlace()
    {
        for (const auto& [id, shown] : m_shown.asKeyValueRange())
            m_catalogue.StoreSummary(id, shown);
    }
    Q_DISABLE_COPY_MOVE(SavedTotalsInPlace)

private:
    TManageProjects& m_catalogue;
    QHash<int, std::vector<SummaryValue>> m_shown;
};

void TManageProjects::Save()
{
    // Returns silently, and the changes stay in the tables for a later call.
    if (!m_active || m_savesHeld > 0)
        return;
    // Declared before the transaction and so destroyed after it: the shown totals come back only
    // when the transaction is over.
    const SavedTotalsInPlace savedTotals(*this);
    SqlTransaction transaction(*m_database);
    m_properties.Save();
    m_projects.Save();
    m_relaFiles.Save();
    // An exception in one of the three saves skips this, so no table is committed without the
    // others.
    transaction.Commit();
}

TManageProjects::SavesHeld::SavesHeld(TManageProjects& catalogue)
    : m_catalogue(catalogue)
{
    // A count and not a flag, so that holds can nest: with two alive, saving resumes only when
    // both are gone. Releasing a hold does not save by itself.
    ++m_catalogue.m_savesHeld;
}

TManageProjects::SavesHeld::~SavesHeld()
{
    --m_catalogue.m_savesHeld;
}

bool TManageProjects::HasChanges() const
{
    return m_properties.HasChanges() || m_projects.HasChanges() || m_relaFiles.HasChanges();
}

SqlDatabase& TManageProjects::GetConnection() const
{
    if (!m_database)
        ThrowCannotOpen();
    return *m_database;
}

void TManageProjects::ShowSectionsOf(int buildProjectId)
{
    m_sectionsView.SetFilterPredicate([buildProjectId](const TKvProjManagerRecord& record) {
        // Without the first test, kNoNode would list every record that has no parent.
        return buildProjectId != kNoNode && record.ParentID() == buildProjectId;
    });
    m_sectionsView.SetFiltered(true);
    m_sectionsView.Refilter();
}

void TManageProjects::SelectNode(int id)
{
    if (Node* node = FindNode(id))
        node->MakeCurrent();
}

void TManageProjects::EnsureSelection(const TKvProjManagerRecord& record)
{
    const auto sections = ListBuildProjectFiles(record.ID());
    // One ticked section is taken as the user's choice and the rest stay unticked.
    if (std::ranges::any_of(sections, &TKvProjManagerRecord::Selected))
        return;
    for (TKvProjManagerRecord* section : sections)
        section->SetSelected(true);
}

void TManageProjects::CurrentChanged()
{
    if (!m_active || m_deleting)
        return;
    const Node* selected = m_tree.GetSelectedNode();
    // A new record can become current before the tree has a node for it. The announcement is then
    // put off, so that listeners do not see a selection without a node, and NodeChanged makes up
    // for it. With no current record at all, the empty selection is announced as usual.
    m_selectionUntold = !selected && m_mainView.CurrentRecord();
    if (m_selectionUntold)
        return;
    m_tree.SetSelectedIndex(m_tree.IndexOfNode(selected));
    if (selected)
        EnsureSelection(*selected->GetRecord());
    emit OnChange();
}

void TManageProjects::NodeChanged(Node& node)
{
    // The subtree comes first, because the ancestors add up the sums stored in it.
    RecalcSubtreeSums(node);
    RecalcAncestorSums(node);
    // A changed node may have shifted the rows, so the index of the selected one is looked up
    // again.
    m_tree.SetSelectedIndex(m_tree.IndexOfNode(m_tree.GetSelectedNode()));
    if (m_selectionUntold && &node == m_tree.GetSelectedNode())
        CurrentChanged();
}

} // namespace kovalt
