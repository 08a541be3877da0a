#pragma once

#include "model/project/project_base_data.h"

#include <QString>

#include <memory>
#include <optional>

namespace kovalt {

class TKvProject;
class TKvProjList;
class TManageProjects;

struct NewProjectRequest
{
    QString title;
    int buildProjectId = -1;
    ProjectType type = ProjectType::Bills;
    /// Chooses the initial bills together with the type; by default the usual ones of that type.
    std::optional<int> minorType;
    int area = 0;
    LinkedFiles files{kNewLinkedFile, kNewLinkedFile};
    /// By default a free name in the projects folder.
    QString fileName;
    /// Later keeps the project a new file in the working folder, on no disk and in no list of the catalogue, until it
    /// is saved under a name.
    enum class Naming { Now, Later };
    Naming naming = Naming::Now;
};

/// Everything that a running program has open: the libraries, the projects database and the projects.
/// It is the one road by which a project is made, opened, calculated, saved and closed.
/// Create it after the Settings. A call that fails has told the user why.
class Workspace
{
public:
    enum class Presence { Window, Background };

    Workspace();
    ~Workspace();
    Q_DISABLE_COPY_MOVE(Workspace)

    TManageProjects& Catalogue() const;
    TKvProjList& Projects() const;

    /// The project has its fee rates, its file and its place in the catalogue at once.
    TKvProject* NewProject(const NewProjectRequest& request);

    /// Gives the project that is open already, if there is one. A file that the catalogue does not know is added to
    /// the construction project given, or else to the one for unsorted files.
    TKvProject* OpenProject(const QString& fileName, int buildProjectId = -1, Presence presence = Presence::Window);

    /// The full calculation as one undo step, behind the progress window.
    void Calculate(TKvProject& project);
    /// Asks whether to calculate a project that was opened without real-time calculation, and then saves it.
    void OfferBatchCalculation(TKvProject& project);

    /// First calculates a changed project whose totals may be stale. When the file cannot be written, offers to save
    /// it elsewhere. False when the project has not been saved.
    bool Save(TKvProject& project);
    /// The same, with the totals as they stand and no progress window.
    bool SaveWithoutCalculation(TKvProject& project);
    bool SaveAs(TKvProject& project, const QString& fileName);
    /// Asks for the name.
    bool SaveAs(TKvProject& project);

    /// Asks whether to save the project, and does. False when it has to stay open.
    bool QueryClose(TKvProject& project);
    /// Without saving. The project is gone afterwards.
    void Close(TKvProject& project);

private:
    struct Services;

    TKvProject* Load(TKvProjBaseData& file, int buildProjectId, OpenMode mode);
    bool SaveCalculated(TKvProject& project);

    std::unique_ptr<Services> m_services;
};

} // namespace kovalt
