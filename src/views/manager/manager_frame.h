#pragma once

#include <QWidget>

class QStackedWidget;
class QToolBar;

namespace kovalt {

class BuildProjectPane;
class CatalogueGrid;
class MainFrame;
class SectionPropertiesGrid;
class TManageProjects;
class TWQGrid;

/// The project manager: the tree of folders, construction projects and sections, and beside it the pages of the
/// selected node. It adds its own commands to the table, and must go before the Workspace does.
class TKvfrmBigProjManage : public QWidget
{
    Q_OBJECT

public:
    explicit TKvfrmBigProjManage(MainFrame& main, QWidget* parent = nullptr);

    /// The tree. It is also the frame's focus proxy.
    TWQGrid& Grid() const;
    /// Shows the selected node's pages anew. The frame does so itself when the catalogue changes, and when it is shown.
    void RefreshSelection();
    /// Selects the node, and opens the branches above it.
    void ShowNode(int id);
    /// Stores what is being typed in any of its grids.
    void EndEditing();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QToolBar* CreateToolBar();
    void AddLevelChoice(QToolBar& bar);
    void AddFinder(QToolBar& bar);
    void FollowSelection();
    /// Takes the figures of sections whose files were written behind the program's back.
    void ShowReplacedSections();

    MainFrame& m_main;
    TManageProjects& m_catalogue;
    CatalogueGrid* m_tree;
    QStackedWidget* m_pages;
    SectionPropertiesGrid* m_sectionPage;
    BuildProjectPane* m_buildProjectPage;
    int m_selectedId = -1;
};

} // namespace kovalt
