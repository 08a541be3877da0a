#pragma once

#include <QDialog>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kovalt {

class RowsGrid;
class TdsGatherControl;
class TdsGatherNode;
class TTempGclNode;

/// What the metering check gathered: the template of section items and that of bills, each with the sections'
/// records behind the current node and the errors found. From here the user saves the errors and the export.
class TGatherDataForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGatherDataForm(TdsGatherControl& control, QWidget* parent = nullptr);

private:
    QWidget* CreateSectionItemsPage();
    QWidget* CreateBillsPage();
    void FillTrees();
    void ShowSectionItem(const TdsGatherNode* node);
    void ShowSectionRecord(int index);
    void ShowTemplateBill(const TTempGclNode* node);
    void ShowSectionBill(int index);
    void ShowTemplateDetail(int index);

    TdsGatherControl& m_control;
    const TdsGatherNode* m_sectionItem = nullptr;
    const TTempGclNode* m_templateBill = nullptr;

    QTreeWidget* m_xmjBills = nullptr;
    RowsGrid* m_tenderXmj = nullptr;
    RowsGrid* m_tenderXmjRelaGcl = nullptr;
    RowsGrid* m_tenderXmjRelaPos = nullptr;
    RowsGrid* m_xmjError = nullptr;

    QTreeWidget* m_gclBills = nullptr;
    RowsGrid* m_tenderGclForTemp = nullptr;
    RowsGrid* m_tenderGclDgnDetail = nullptr;
    RowsGrid* m_dgnDetail = nullptr;
    RowsGrid* m_tenderDgnDetail = nullptr;
    RowsGrid* m_gclError = nullptr;
};

} // namespace kovalt
