#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kovalt {

class CommandTable;
class ProjectFrame;
class TKvProject;
class Workspace;

/// The main window, as the project manager and the commands see it.
class MainFrame
{
public:
    enum class Saving { Ask, Discard };

    virtual ~MainFrame() = default;

    virtual Workspace& GetWorkspace() const = 0;
    virtual CommandTable& Commands() const = 0;
    /// The parent for dialogs.
    virtual QWidget& Widget() = 0;

    virtual bool IsManagerVisible() const = 0;
    /// The project window in front; null while the manager is.
    virtual ProjectFrame* ActiveFrame() const = 0;
    virtual QList<ProjectFrame*> Frames() const = 0;

    // Both give the project in its window, or null once the user has cancelled or has been told why not.
    /// Runs the new-project dialog, which proposes that construction project.
    virtual TKvProject* NewProject(int buildProjectId = -1) = 0;
    virtual TKvProject* OpenProject(const QString& fileName, int buildProjectId = -1) = 0;
    /// Closes the project with its window. False when it stays open.
    virtual bool CloseProject(TKvProject& project, Saving saving = Saving::Ask) = 0;
};

} // namespace kovalt
