#pragma once

#include "projects/catalogue/background_section.h"
#include "projects/catalogue/manager_tree.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

namespace kovalt {

class SqlDatabase;
class TKvProjBaseData;

/// The construction project for files that are opened outside any other.
QString DefaultBuildProjectName();

struct BuildProjectEntry
{
    int id = kNoNode;
    QString path;
};

/// A section as gathering lists it.
struct TProjChapterSum
{
    int id = kNoNode;
    QString name;
    QString fileName;
    bool selected = false;
    ProjectType projectType = ProjectType::Bills;
    // Copied from the file when a gather opens it.
    QString buildProjectName;
    QString author;
    QString auditor;
    /// The design stage of a three-stage indicator sheet: 1, 2 or 3.
    int columnKind = 0;
};

struct FileToAdd
{
    QString fileName;
    bool selected = true;
};

/// The projects database: the tree of folders, construction projects and sections, a summary of each, and the library
/// files of the construction projects. IDs are node IDs; a path is the names from the top level down, joined by "\".
/// Names are compared ignoring case. Operations that touch files save at once; all others wait for Save.
class TManageProjects : public QObject, public ProjectCatalogue
{
    Q_OBJECT

public:
    using Node = TKvProjManagerTreeNode;
    enum class Defaults { Set, None };
    /// Whether a library file that lies outside the projects folder, or serves another construction project, is copied.
    enum class ForeignFile { Attach, Copy };
    enum class Listing { All, ExistingOnly };

    TManageProjects();
    ~TManageProjects() override;

    /// Opening creates the database at the first start, and throws EManageProjects. Closing does not save.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    /// In one transaction, so that a program killed meanwhile finds the projects database wholly old or new.
    void Save() override;

    /// While one lives, saving keeps the changes in memory: work that must reach the projects database whole or not
    /// at all saves once, when it has released its hold.
    class SavesHeld
    {
    public:
        explicit SavesHeld(TManageProjects& catalogue);
        ~SavesHeld();
        Q_DISABLE_COPY_MOVE(SavesHeld)

    private:
        TManageProjects& m_catalogue;
    };
    bool HasChanges() const;
    SqlDatabase& GetConnection() const;

    TKvProjManagerTree& Tree() { return m_tree; }
    /// The tree's view. Besides the fields it has the columns BudgetCost, TenderBudgetCost, BuildingFee,
    /// RationBuildingFee, FeeFile and UnitPriceFile, and it holds the rules for typed names.
    RecordView<TKvProjManagerRecord>& MainView() { return m_mainView; }
    RecordView<TKvProjManagerRecord>& SelectionView() { return m_selectionView; }
    /// The sections of the construction project last given to ShowSectionsOf.
    RecordView<TKvProjManagerRecord>& SectionsView() { return m_sectionsView; }
    void ShowSectionsOf(int buildProjectId);

    void SelectNode(int id);
    void GotoRecord(const TKvProjManagerRecord* record) { m_mainView.GotoRecord(record); }
    void GotoFile(const QString& fileName) { GotoRecord(FindProjectByFileName(fileName)); }
    /// Ticks all sections of a construction project that has none ticked.
    void EnsureSelection(const TKvProjManagerRecord& record);

    // Finding nodes (catalogue_lookup.cpp). What is not there gives null, -1 or nothing.
    TKvProjManagerRecord* FindProjectByID(int id) const;
    TKvProjManagerRecord* FindProjectByFileName(const QString& fileName) const;
    int GetProjectID(const QString& fileName) const override;
    bool IsRegistered(const QString& fileName) const { return FindProjectByFileName(fileName) != nullptr; }
    Node* FindNode(int id) const { return m_tree.FindNode(id); }
    Node* FindNodeByFileName(const QString& fileName) const;
    Node* GetParentNode(int id) const;
    int GetParentID(int id) const override { return Node::IdOf(GetParentNode(id)); }
    Node* FindBuildProjectOfFile(const QString& fileName) const;
    Node* FindChildNode(int parentId, const QString& name) const;
    TKvProjManagerRecord* FindChildRecord(int parentId, const QString& name) const;
    int FindChildID(int parentId, const QString& name) const override;
    Node* FindChildByName(const Node* parent, const QString& name) const { return m_tree.FindChild(parent, name); }
    QString GetChildFileName(int parentId, const QString& name) const;
    static QString GetNodePath(const Node* node);
    QString GetNodeFullName(int id) const override { return GetNodePath(FindNode(id)); }
    QString GetProjectName(int id) const override;
    std::vector<BuildProjectEntry> ListBuildProjects() const;
    Node* FindBuildProjectByName(const QString& path) const;
    QString GetSectionFileName(const QString& buildProjectPath, const QString& sectionName) const;
    QString GetBuildProjectNameOfFile(const QString& fileName) const;
    /// Among the nodes beside which a new construction project would stand.
    Node* FindBuildProjectInSelection(const QString& name) const;
    Node* FindNodeByPath(const QString& path) const;
    Node* FindDeepestNodeByPath(const QString& path) const;
    Node* FindSectionByPath(const QString& path) const;
    std::vector<TKvProjManagerRecord*> ListBuildProjectFiles(int buildProjectId) const;
    std::vector<TProjChapterSum> ListSectionSums(int buildProjectId) const;
    bool HasOpenSections(const Node& buildProject) const;
    /// The node's own file, or any below it.
    bool HasOpenFiles(Node& node) const;
    /// Whether a fixed-bills file stems from a section of the construction project that holds it.
    bool IsCatalogueCopy(const QString& fileName) const;
    /// The files of every section.
    QStringList SectionFiles() const;

    // Summaries and sums (catalogue_summaries.cpp).
    ProjectPropertiesRecord* FindPropertiesByID(int id) const { return m_propertiesById.FindRecord(id); }
    QString GetValue(int id, SummaryColumn column) const override;
    void SetValue(int id, SummaryColumn column, const QString& text);
    /// An edit by the user, which the section takes over when it is next opened.
    void SetPropertyValue(int id, SummaryColumn column, const QString& text);
    void DeleteProperties(int id);
    void StoreSummary(int id, std::span<const SummaryValue> values) override;
    bool IsSummaryChanged(int id) const override;
    void ClearSummaryChanged(int id) override;
    void ReadFileSummary(int id, const QString& fileName) override;
    void ReadFileSummary(int id, const FileStamp& file) override;
    bool HoldsSummaryOf(int id, const FileStamp& file) const override;
    void ShowUnsavedTotals(int id, std::span<const SummaryValue> values) override;
    void TakeTotalsAsSaved(int id) override;
    void ShowSavedTotalsAgain(int id) override;
    /// All but the type and the two totals.
    void CopySummary(int fromId, int toId);
    void UpdateProjectType(int id);
    void MarkThreeLevelBills(const QString& fileName);
    void RecalcAllSums();
    void RecalcSubtreeSums(Node& node);
    void RecalcAncestorSums(Node& node);
    void RecalcSumsOfID(int id);

    // Files written behind the catalogue's back (replaced_sections.cpp).
    /// Reads the summary again of each closed section whose file has been written since the catalogue took its
    /// figures: another copy saved over it, a backup put back. Only the files' sizes and times are looked at
    /// otherwise. The edits the user made here and that the section has not yet taken over stay. True when a
    /// summary was read.
    bool ReadReplacedSections();

    // A construction project's keyed properties and gather options (catalogue_options.cpp).
    QString GetBuildProjectProperty(int buildProjectId, const QString& key) const override;
    void SetBuildProjectProperty(int buildProjectId, const QString& key, const QString& value);
    // 1 takes the gathered base and 0 adds up the sections; 2 for what is no construction project, or no section.
    int GetGatherOtherFeeMode(int buildProjectId) const;
    int GetSiteConstructType(int buildProjectId) const;
    int GetSectionGatherOtherFeeMode(int sectionId) const override;
    int GetSectionSiteConstructType(int sectionId) const override;
    double GetGatherCoe(int buildProjectId) const override;
    int GetProgressiveFileID(int buildProjectId) const override;
    QString GetProgressiveFileName(int buildProjectId) const override;
    void SetGatherOtherFeeMode(int buildProjectId, int mode);
    void SetSiteConstructType(int buildProjectId, int mode);
    void SetGatherCoe(int buildProjectId, double coefficient);
    void SetProgressiveFileID(int buildProjectId, int fileId);
    void MarkProgressiveChanged(int buildProjectId);
    void MarkSiteConstructChanged(int buildProjectId);
    void RefreshProgressiveSections(int buildProjectId);
    void InheritProgressiveFileID(int buildProjectId);

    // New nodes (catalogue_additions.cpp). A name loses its trailing dots; a node that has it already is returned.
    Node& NewBuildProject(const QString& name, Defaults defaults = Defaults::Set);
    Node& FindOrCreateBuildProject(const QString& path);
    Node& AddFolder(Node* parent, const QString& name);
    Node& AddSection(int buildProjectId, const QString& name);
    int RegisterSection(int buildProjectId, const QString& title, const QString& fileName) override;
    void SetSectionFileName(int id, const QString& fileName) override;
    void SetSectionProjectType(int id, ProjectType type) override;
    void SetSectionHeading(int id, const SectionHeading& heading) override;
    /// Registers the file where it lies. Null when it is missing, or after telling the user why it is refused.
    Node* ImportFile(const QString& fileName, int buildProjectId);
    /// Section files and library files; -1 is the construction project of the selection.
    void AddFiles(std::span<const FileToAdd> files, int buildProjectId = kNoNode);

    /// With everything below it. Section files are moved to the folder of deleted sections; when one is open or cannot
    /// be copied there, this throws and deletes nothing.
    void DeleteNode(Node& node);

    // Library files (catalogue_rela_files.cpp).
    /// Those of the construction project as a whole first, then by section.
    RecordRange<RelaFileRecord> RelaFilesOf(int buildProjectId) const;
    QString FindRelaFileName(int buildProjectId, const QString& title, RelatedFileType type) const override;
    bool HasRelaFileName(int buildProjectId, const QString& title, RelatedFileType type) const;
    int GetRelaFileBuildProjectID(const QString& fileName) const override;
    Node* FindRelaFileOwner(const QString& fileName) const { return FindNode(GetRelaFileBuildProjectID(fileName)); }
    QString GetRelaFileNameByProject(int sectionId, RelatedFileType type) const;
    QString GetRelaFilePathByProject(int sectionId, RelatedFileType type) const;
    QStringList ListRelaFileNames(int buildProjectId, Listing listing) const;
    std::vector<LibraryFile> ListFeeRateFiles(int buildProjectId, Listing listing) const;
    std::vector<LibraryFile> ListUnitPriceFiles(int buildProjectId, Listing listing) const;
    void AddRelaFile(const QString& fileName, int buildProjectId, ForeignFile foreign);
    void AddRelaFiles(const QStringList& fileNames, int buildProjectId);
    void AddSectionRelaFile(const QString& fileName, int buildProjectId, int sectionId);
    void SetSectionRelaFiles(int sectionId, RelatedFileType type, std::span<const LibraryFile> files) override;
    void RenameRelaFile(int buildProjectId, const QString& newName, RelatedFileType type, const QString& oldName);
    /// A fee-rate or unit-price file goes to the trash with its last row, if it lies in the projects folder.
    void DeleteRelaFile(RelaFileRecord& row);
    void DeleteRelaFiles(int buildProjectId);
    /// Drops the rows of sections that no longer exist.
    void PurgeRelaFiles(int buildProjectId);

    // Calculating and saving many sections (batch_calculation.cpp). The first failure ends the run and is thrown.
    void CalculateBuildProject(const Node& buildProject);
    void CalculateSections(std::span<Node* const> sections);
    BackgroundSection OpenForCalculation(const QString& fileName);

signals:
    /// The selection, a section's heading or the library files have changed.
    void OnChange();

private:
    void Open();
    void Close();
    void LoadTables();
    void RepairEditDates();
    void CurrentChanged();
    void NodeChanged(Node& node);

    // catalogue_editing.cpp
    void SetUpMainView();
    void GetCellText(QString& text, const TKvProjManagerRecord& record, const QString& column) const;
    bool AcceptNodeName(QString& text, const Node& node) const;
    void TypeLibraryTitle(const QString& text, const Node& node, RelatedFileType type);
    void ProjectValueChanged(TlmValue value);
    void PropagateName(Node& node);
    static void DescribeBackups(const QString& folder, const Node& section);

    Node* FindBuildProject(int id) const;
    static std::vector<TKvProjBaseData*> OpenSectionsOf(int buildProjectId);
    ProjectPropertiesRecord& PropertiesOf(int id);
    void SumChildren(const Node& node);
    int GetGatherMode(int buildProjectId, SummaryColumn column) const;
    int GetSectionGatherMode(int sectionId, SummaryColumn column) const;
    void SetOption(int buildProjectId, SummaryColumn column, const QString& text);
    void SetDefaultOptions(int buildProjectId);
    void MarkOptionChanged(int buildProjectId, SummaryColumn column, QStringView property);
    Node* FindSectionOfFile(int buildProjectId, const QString& fileName) const;
    // `listed`: a section of the catalogue may have the file already.
    void AddSectionFile(const FileToAdd& file, int buildProjectId, bool listed);
    bool IsUsedOutside(const QString& fileName, const Node& branch) const;
    void KeepLinkedFiles(const QString& folder, const Node& section, const Node& branch) const;
    void KeepBuildProjectSettings(const QString& folder, const Node& section) const;
    QString LinkedFileName(const Node& section, RelatedFileType type) const;
    bool IsLinkedOutside(const QString& fileName, RelatedFileType type, const Node& branch) const;

    RelaFileRecord* FindRelaFile(int buildProjectId, const QString& title, RelatedFileType type) const;
    std::vector<LibraryFile> ListLibraryFiles(int buildProjectId, RelatedFileType type, Listing listing) const;
    bool AttachFile(const QString& fileName, int buildProjectId, int sectionId, ForeignFile foreign);
    void AppendRelaFile(int buildProjectId, int sectionId, RelatedFileType type, const LibraryFile& file);
    void RelaFilesChanged();

    std::unique_ptr<SqlDatabase> m_database;
    void NoteFileStamp(int id, const QString& stamp);
    void ReadReplacedSection(const TKvProjManagerRecord& section, const QString& stamp);

    RecordTable<TKvProjManagerRecord> m_projects;
    RecordTable<ProjectPropertiesRecord> m_properties;
    RecordTable<RelaFileRecord> m_relaFiles;
    RecordIndex<ProjectPropertiesRecord> m_propertiesById;
    RecordIndex<RelaFileRecord> m_relaFilesInOrder;
    RecordView<TKvProjManagerRecord> m_mainView;
    RecordView<TKvProjManagerRecord> m_selectionView;
    RecordView<TKvProjManagerRecord> m_sectionsView;
    TKvProjManagerTree m_tree;
    // Where each section's summary was last read from, and what was read: while both still hold, reading the file
    // again would bring nothing new.
    struct SummarySource
    {
        FileStamp file;
        std::vector<SummaryValue> values;
    };
    QHash<int, SummarySource> m_summarySources;
    // The file's totals of each open section that shows totals its file does not hold yet.
    QHash<int, std::vector<SummaryValue>> m_savedTotals;
    class SavedTotalsInPlace;
    bool m_active = false;
    int m_savesHeld = 0;
    bool m_deleting = false;
    bool m_selectionUntold = false; // the current record is new, and has no node yet
    // While files are added in bulk, each addition would sum all its siblings again: the sums wait for the end.
    int m_sumsDeferred = 0;
    bool m_sumsPending = false;
};

} // namespace kovalt
