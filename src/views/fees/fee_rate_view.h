#pragma once

#include "views/common/project_view.h"

#include <span>

class QLabel;
class QMenu;

namespace kovalt {

class DetailSplitter;
class FeeParamGrid;
class TWQGrid;
struct GridColumn;

/// The fee page: the rates of every fee kind, the parameters that produce them and the rates of the whole project,
/// under the bar of the fee-rate file.
class TfrmFeeRateView : public ProjectView
{
    Q_OBJECT

public:
    explicit TfrmFeeRateView(ProjectFrame& frame, QWidget* parent = nullptr);

    TWQGrid& zgFee() const { return *m_summary; }
    TWQGrid& zgFeeDetail() const { return *m_detail; }
    TWQGrid& zgParams() const;
    TWQGrid& zgFeeOthers() const { return *m_others; }

    void EndEditing();
    /// After a dialog has set parameters and the rates of the whole project.
    void RefreshParams();
    int CurrentParamID() const;
    /// Multiplies the selected rates of one of the two rate grids.
    void MultiplySelection(TWQGrid& grid, double coefficient);

    void SetActive(bool active) override;
    void ShowDetail(bool shown, int height) override;
    void ApplyOptions() override;

private:
    QWidget* CreateTopBar();
    QWidget* CreateUpperPane();
    TWQGrid* CreateRateGrid(std::span<const GridColumn> columns);
    void AddMultiplier(TWQGrid& grid, QMenu& menu);
    void ShowFileTitle();

    TWQGrid* m_summary = nullptr;
    TWQGrid* m_detail = nullptr;
    FeeParamGrid* m_params = nullptr;
    TWQGrid* m_others = nullptr;
    QLabel* m_fileTitle = nullptr;
    DetailSplitter* m_splitter = nullptr;
};

} // namespace kovalt
