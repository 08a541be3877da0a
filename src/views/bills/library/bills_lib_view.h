#pragma once

#include "libraries/bills/bills_lib.h"
#include "model/bills/page/library_bills.h"
#include "views/common/project_view.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QMouseEvent;
class QTreeWidget;

namespace kovalt {

class TKvBillsItem;
class TlmGridTreeDBA;
class TWQGrid;

/// One standard item list. A double click adds an item to the project; the button adds all that are ticked.
class TBillsLibView : public ProjectView
{
    Q_OBJECT

public:
    /// Throws when the file cannot be read.
    TBillsLibView(ProjectFrame& frame, const QString& path, QWidget* parent = nullptr);
    ~TBillsLibView() override;

    const TBillsLibData& Library() const { return m_library; }
    TWQGrid& Grid() const { return *m_grid; }

private:
    void CreateGrid();
    void CreateDrawingList();
    QLayout* MakeFindRow();
    QLayout* MakeAddRow();
    /// With "挂接模板库" ticked, the blocks of the chosen library go onto the new bills.
    NewLeafHook BlockHook() const;

    TStdBillNode* ItemAtRow(int row) const;
    void SetTicked(const TStdBillNode& item, bool ticked);
    void ListDrawings(const TStdBillNode* item);
    void FindFrom(int position);
    void HandlePress(const QMouseEvent& event);
    void AddTicked();
    void ShowInProject(const TKvBillsItem* bill);

    TBillsLibData m_library;
    std::vector<bool> m_ticked; // by row of the tree
    int m_findPosition = 0;

    TWQGrid* m_grid = nullptr;
    TlmGridTreeDBA* m_adapter = nullptr;
    QTreeWidget* m_drawings = nullptr;
    QLineEdit* m_findCode = nullptr;
    QLineEdit* m_findName = nullptr;
    QCheckBox* m_attachBlocks = nullptr;
    QComboBox* m_blockLib = nullptr;
};

} // namespace kovalt
