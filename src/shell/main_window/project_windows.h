#pragma once

#include <QWidget>

class QBoxLayout;
class QMdiArea;
class QMdiSubWindow;
class QStackedWidget;
class QToolButton;

namespace kovalt {

class CommandTable;
class TDornTabSet;
class TKvProject;
class TKvProjForm;

/// The middle of the main window: a row of tabs over either the project manager or the project windows.
class ProjectWindows : public QWidget
{
    Q_OBJECT

public:
    ProjectWindows(CommandTable& commands, QWidget* parent);

    // All three take the widget over.
    void SetManager(QWidget* manager);
    void AddToTabRow(QWidget* widget);
    void Add(TKvProjForm* form);
    /// Destroys the window. The manager comes back after the last one.
    void Remove(TKvProjForm& form);

    /// In the order of their tabs.
    QList<TKvProjForm*> Forms() const { return m_forms; }
    TKvProjForm* FormOf(const TKvProject& project) const;
    /// The section's name, and where another open section has that name too, its construction project.
    QString NameOf(const TKvProjForm& form) const;
    /// The window in front; null while the manager is.
    TKvProjForm* Active() const { return m_managerVisible ? nullptr : m_current; }
    void Activate(TKvProjForm& form);

    bool IsManagerVisible() const { return m_managerVisible; }
    /// Without a project window the manager stays.
    void ShowManager(bool visible);

    void Cascade();
    /// Qt::Vertical puts the windows one above the other.
    void Tile(Qt::Orientation along);
    /// Lines the minimised windows up along the bottom.
    void ArrangeIcons();
    /// Makes the window in front one of the desktop's own, as for a second screen.
    void Detach();

signals:
    void CloseRequested(kovalt::TKvProjForm* form);
    void ManagerHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* CreateTabRow();
    TKvProjForm* FormOfWindow(const QObject* window) const;
    void Raise(TKvProjForm& form);
    void FollowActivation(const QObject* window);
    void UpdateTabs();
    /// Each tab's caption and tooltip, which depend on the other windows too.
    void UpdateCaptions();

    CommandTable& m_commands;
    QToolButton* m_managerButton;
    TDornTabSet* m_tabs;
    QBoxLayout* m_tabRow = nullptr;
    QStackedWidget* m_stack;
    QWidget* m_managerPage;
    QMdiArea* m_area;

    QList<TKvProjForm*> m_forms;
    TKvProjForm* m_current = nullptr; // also behind the manager
    bool m_managerVisible = true;
    bool m_arranging = false; // the tabs and the area then echo our own changes
};

} // namespace kovalt
