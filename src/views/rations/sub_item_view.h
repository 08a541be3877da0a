#pragma once

#include <memory>

#include "model/rations/ration_data.h"
#include "views/common/project_view.h"

class QSplitter;
class QStackedWidget;

namespace kovalt {

class EquipmentGrid;
class RationExpressionBar;
class RationGrid;
class SubItemBar;
class TKvRAdjustView;
class TWQGrid;

/// What stands under the current bill: its rations, quantity-price items and equipment, with the button bar above
/// them and the adjustments or drawing quantities beside them.
class RationClipboard;

class TKvBillsSubItemView : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvBillsSubItemView(ProjectFrame& frame, QWidget* parent = nullptr);
    ~TKvBillsSubItemView() override;

    TWQGrid& zgRations() const;
    TWQGrid& zgMachineElectron() const;
    TKvRAdjustView& AdjustView() const { return *m_adjustView; }

    /// As the buttons of the bar do.
    void ShowSubItems(RationFilter kind);
    bool ShowsEquipment() const;
    /// Shows the page that lists that row of the current bill, makes the row current and gives its grid the focus.
    void ShowRow(int rationId);

    /// The pane of adjustments, which only stands beside the list of all items.
    bool CanShowAdjustPane() const;
    bool IsAdjustPaneShown() const;
    void ShowAdjustPane(bool shown);

    /// Lets the user pick resources, and adds an item for each to the current bill.
    void AddResourcesAsItems(PickedAs kind);

    /// Whether the ration grid stands on a record; on one from a library.
    bool HasCurrentRow() const;
    bool HasCurrentRation() const;
    /// Whether the selection of that grid begins on a record.
    bool CanCopyRations() const;
    bool CanCopyDevices() const;
    void CopyRations();
    void CopyDevices();

    /// While on, a click on a ration shows it in the ration assistant.
    bool FollowsRation() const { return m_followsRation; }
    void SetFollowsRation(bool follows);
    bool CanLocateRation() const;

    void ApplyOptions() override;

private:
    enum class SidePane { None, Adjustments, DrawingQuantities };

    void LayOut();
    void ConnectBar();
    void AttachMenus();
    void FollowBill();
    void UpdateMarks();
    void SetSidePane(SidePane pane);
    void ArrangeSidePane();
    void LocateRation();

    RationGrid* m_rations;
    EquipmentGrid* m_equipment;
    std::unique_ptr<RationClipboard> m_rationClipboard;
    std::unique_ptr<RationClipboard> m_equipmentClipboard;
    TKvRAdjustView* m_adjustView;
    RationExpressionBar* m_expressionBar;
    SubItemBar* m_bar;
    QStackedWidget* m_pages;
    QSplitter* m_splitter;
    SidePane m_sidePane = SidePane::None;
    bool m_sidePaneSized = false;
    bool m_followsRation = false;
};

/// The one in sight. The bills page has one, and the apportionment page has another once it has been shown.
inline TKvBillsSubItemView& SubItems(ProjectFrame& frame)
{
    const QList<TKvBillsSubItemView*> views = frame.Widget().findChildren<TKvBillsSubItemView*>();
    for (TKvBillsSubItemView* view : views) {
        if (view->isVisible())
            return *view;
    }
    return *views.front();
}

} // namespace kovalt
