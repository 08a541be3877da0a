#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kovalt {

class ProjectFrame;
class TBlockFile;
class TBlockLib;

/// The block page of the tool pane: the libraries' categories and blocks, a preview of the selected block, and the
/// commands that manage blocks and apply them to the project.
class TFrmBlockManager : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmBlockManager(ProjectFrame& frame, QWidget* parent = nullptr);

    void RefreshActiveLibBlockTree();
    void RefreshLibsAndActiveTree(TBlockLib* lib);
    void SelectBlockFile(const TBlockFile* entry);
    void SelectCategory(const QString& name);
    /// The selected category, or the category of the selected block; empty when nothing is selected.
    QString GetSelectedCategory() const;
    QString ActiveLibName() const;

    /// Clones the blocks of the library, or of one category, onto the current bill and all below it.
    void CloneManyToMany(TBlockLib& library, const QString& category);

protected:
    void showEvent(QShowEvent* event) override;
    // Ctrl and Shift with a right click on the library bar open the selected folder.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddAction(const QString& id, const QString& caption, const QString& icon, void (TFrmBlockManager::*run)());
    TBlockFile* SelectedBlock() const;
    QTreeWidgetItem* SelectedNode() const;
    void UpdateActions();
    void ShowSelected();
    void ResetPreview();
    void ShowRationsOf(const QTreeWidgetItem* bill);
    void ArrangePanels();
    // Shows the selected category's folder, or the library's, in the file manager.
    void ExploreSelectedFolder() const;

    void Refresh();
    void DeleteSelected();
    void RenameSelected();
    void NewCategory();
    void ToggleExpansion();
    void InsertBlock();
    void CloneOneToOne();
    void CloneOneToMore();
    void CloneMoreToMore();
    void ImportBlock();
    void ExportBlock();
    void MoveBlock();
    void ImportLib();
    void ExportLib();
    void NewLib();
    void DeleteLib();

    ProjectFrame& m_frame;
    QComboBox* m_libs;
    QTreeWidget* m_tree;
    QPlainTextEdit* m_info;
    QTreeWidget* m_previewBills;
    QTableWidget* m_previewRations;
    QSplitter* m_splitter;
    QHash<QString, QAction*> m_actions;
    struct PreviewRation
    {
        QString billId;
        QStringList cells;
    };
    std::vector<PreviewRation> m_rations;
    bool m_building = true;
};

/// Reads the block file and pastes its bills at the current bill, where the user chooses, as one undo step.
bool InsertBlockFile(ProjectFrame& frame, const QString& path, const QString& caption, bool fromLibrary);

} // namespace kovalt
