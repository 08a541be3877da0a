#pragma once

#include <QWidget>

class QSplitter;
class QStackedWidget;
class QToolBar;

namespace kovalt {

class MaterialDetailGrid;
class MaterialRationsPanel;
class ProjectFrame;
class RecordGrid;
class TMaterialData;

/// The calculated materials, and the freight and the origin price of the current one.
class MaterialPane : public QWidget
{
    Q_OBJECT

public:
    explicit MaterialPane(ProjectFrame& frame, QWidget* parent = nullptr);

    /// To the list, if that is shown.
    void TakeFocus();

private:
    QToolBar* CreateBar();
    void SetUpList();
    QWidget* CreateTransportPage();
    QWidget* CreateOriginPage();
    void ArrangeMaterials();
    void ShowTransRations();
    void ChooseSupplyPriceFile();

    ProjectFrame& m_frame;
    TMaterialData& m_data;
    RecordGrid* m_list;
    MaterialDetailGrid* m_detail;
    MaterialRationsPanel* m_transRations;
    MaterialRationsPanel* m_orgRations;
    QStackedWidget* m_sides;
    QSplitter* m_splitter = nullptr;
    QAction* m_showList = nullptr;
    QAction* m_hideDetail = nullptr;
};

} // namespace kovalt
