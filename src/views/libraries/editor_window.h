#pragma once

#include <QDialog>

#include <functional>

class QToolBar;
class QVBoxLayout;

namespace kovalt {

class TWQGrid;

/// A modal window that edits a library file in grids, under a tool bar. It asks before it lets changes go.
class EditorWindow : public QDialog
{
    Q_OBJECT

public:
    void reject() override;

protected:
    explicit EditorWindow(QWidget* parent);

    QToolBar& ToolBar() const { return *m_bar; }
    QVBoxLayout& Body() const { return *m_body; }

    /// The one that the edit commands act on.
    virtual TWQGrid& ActiveGrid() const = 0;
    /// False keeps the window open.
    virtual bool QueryClose() = 0;

    /// It first ends an open cell edit; a failure is shown.
    QAction* CreateAction(const QString& caption, const QString& icon, std::function<void()> work);
    /// Asks the question. True once the changes have been saved, or dropped, as the user chose.
    static bool SaveOrDrop(const QString& question, const std::function<bool()>& save,
                           const std::function<void()>& drop);
    /// Gives the grid a context menu of these actions, and lets Enter go down the column.
    static void AdoptGrid(TWQGrid& grid, const QList<QAction*>& actions);

    void keyPressEvent(QKeyEvent* event) override;

    QAction* m_copy;
    QAction* m_cut;
    QAction* m_paste;
    QAction* m_selectAll;
    QAction* m_delete;
    QAction* m_close;

private:
    template <typename Command>
    QAction* CreateGridAction(const QString& caption, const QString& icon, const QKeySequence& shortcut);

    QToolBar* m_bar;
    QVBoxLayout* m_body;
};

} // namespace kovalt
