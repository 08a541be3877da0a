#pragma once

#include "model/project/project_type.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/imported_files.h"

#include <QStringList>

#include <optional>
#include <set>
#include <vector>

namespace kovalt {

class TKvProject;
class Workspace;

/// The sections that one import makes. Each is built in the working folder, and the catalogue keeps every change of
/// the import in memory; Register writes the sections' files and then saves the catalogue once. An import that ends
/// without Register, by a failure or by the user's choice, takes back what it made: the nodes, the sections and the
/// files written for them. A killed one has changed nothing: every file it writes, the section's and its fee-rate and
/// unit-price files, is listed in a journal first, and the next start removes what the saved catalogue does not name.
/// Create it before the import makes its construction project.
class ImportedSections
{
public:
    explicit ImportedSections(Workspace& workspace);
    ~ImportedSections();
    Q_DISABLE_COPY_MOVE(ImportedSections)

    /// Named as the file names it, or as a copy, "A标(2)", when the construction project or this import has the name.
    TKvProject& Add(int buildProjectId, const QString& name, ProjectType type);
    /// Tells the user of the sections that took another name. The sections stay open.
    const std::vector<TKvProject*>& Register();

private:
    QString FreeTitle(int buildProjectId, const QString& wanted) const;
    void TakeBack();

    Workspace& m_workspace;
    TManageProjects& m_catalogue;
    std::optional<TManageProjects::SavesHeld> m_held;
    std::set<int> m_nodesBefore;
    std::vector<TKvProject*> m_sections;
    QStringList m_titles;
    QStringList m_renamed; // "A标 → A标(2)"
    std::optional<ImportedFiles> m_files;
    bool m_registered = false;
};

} // namespace kovalt
