#pragma once

#include "gather/gather_data.h"
#include "gather/resource_gather.h"
#include "views/gather/gather_columns.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace kovalt {

class BuildProjectFrame;
class MainFrame;
class TWQGrid;
class TlmCustomGridDBA;
class TlmGridDBA;
class TlmGridTreeDBA;

/// "建设项目汇总" and its kin: the construction projects on the left, the gather of the one clicked on the right.
/// There is at most one; a second command shows the window that is open, whatever its type. A window opened with a
/// `family` gathers the sections of that family only, whichever section comes first. A command of the window's type
/// that asks for another family ("建设项目汇总" and "总概预算汇总表") hands it over, and the construction project on
/// show is gathered again for it.
class TKvProjectGatherForm : public QWidget
{
    Q_OBJECT

public:
    static TKvProjectGatherForm& ShowProjectGather(MainFrame& main, GatherWindowType type,
                                                   std::optional<ProjectType> family = {});
    ~TKvProjectGatherForm() override;

    GatherWindowType Type() const { return m_type; }
    TKvProjGatherDM& Module() { return m_gather; }
    TWQGrid& Table() const { return *m_table; }
    BuildProjectFrame& Frame() const { return *m_frame; }
    /// Gathers the construction project selected on the left.
    void RunGather();

private:
    TKvProjectGatherForm(MainFrame& main, GatherWindowType type, std::optional<ProjectType> family);
    void GatherProject(int buildProjectId);
    void TakeFamily(std::optional<ProjectType> family);
    void ShowBills(int buildProjectId, GatherKind kind);
    void ShowResources(int buildProjectId);
    std::optional<ProjectType> FamilyAtWork(int buildProjectId) const;
    void ShowEmptyTable();
    /// What the table shows in a cell of the gathered rows, over what the adapter found.
    void AdjustCellText(QPoint cell, QString& text) const;
    /// Whether the grid row is an item number of the unit-price sheet with neither a quantity nor a total: a head
    /// over the item numbers below it.
    bool IsGroupHead(int row) const;
    void FitFigureColumns(TlmCustomGridDBA& adapter);
    /// Below the table: which sections have no figures after the tender calculation yet, when the table shows them.
    void ShowTenderNotice();

    static QPointer<TKvProjectGatherForm> s_instance;

    MainFrame& m_main;
    const GatherWindowType m_type;
    std::optional<ProjectType> m_family;
    /// The construction project whose gather the table shows.
    std::optional<int> m_shownProject;
    TKvProjGatherDM m_gather;
    TKvProjGLJGather m_resources;
    BuildProjectFrame* m_frame;
    TWQGrid* m_table;
    QLabel* m_tenderNotice;
    std::unique_ptr<TlmGridTreeDBA> m_treeAdapter;
    std::unique_ptr<TlmGridDBA> m_plainAdapter;
    std::unique_ptr<GatherColumns> m_columns;
};

} // namespace kovalt
