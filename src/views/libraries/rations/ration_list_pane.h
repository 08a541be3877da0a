#pragma once

#include "platform/currency.h"
#include "views/common/project_view.h"

#include <functional>
#include <vector>

class QAction;

namespace kovalt {

class TKvProjectRationLib;
class TWQGrid;
struct LibRation;

/// A page of the tool pane that lists rations of the project's active library, and puts them into the project.
/// The context menus are the tool pane's to make, from the actions here.
class RationListPane : public ProjectView
{
    Q_OBJECT

public:
    TWQGrid& RationGrid() const { return *m_grid; }
    int RationCount() const { return static_cast<int>(m_rows.size()); }
    /// Empty without a selected ration.
    QString SelectedCode() const;

    // They keep themselves enabled.
    /// "添加定额", which a double click also runs.
    QAction* actnInsertRation() const { return m_add; }
    /// "插入定额"
    QAction* actnInsertFromCurPos() const { return m_insert; }
    /// "替换定额"
    QAction* actnReplaceRation() const { return m_replace; }
    virtual void UpdateActions();

protected:
    /// A copy, since the library may be closed or read again at any time.
    struct Row
    {
        QString code;
        QString name;
        QString unit;
        Currency basePrice;
    };

    /// `addCaption` names the undo step of adding a ration.
    RationListPane(ProjectFrame& frame, const QString& addCaption, QWidget* parent);

    /// Null when there is none, or when its file is not open.
    TKvProjectRationLib* OpenLib() const;
    /// The active library is another one, or has been read again.
    virtual void LoadLibrary() = 0;

    void ShowRations(const std::vector<const LibRation*>& rations);
    bool SelectCode(const QString& code);
    const Row* SelectedRow() const;
    QAction* AddAction(const QString& caption, const QString& icon, const QString& hint, std::function<void()> run);

    void showEvent(QShowEvent* event) override;

private:
    void SetUpGrid();
    void FollowLibraries();
    const Row* RowAt(int gridRow) const;

    TWQGrid* m_grid;
    QAction* m_add = nullptr;
    QAction* m_insert = nullptr;
    QAction* m_replace = nullptr;
    std::vector<Row> m_rows;
    std::pair<int, QString> m_loaded; // the handle and the file of the library that is shown
};

} // namespace kovalt
