#pragma once

#include "controls/adapters/grid_tree.h"
#include "controls/grid/grid.h"
#include "projects/management/attached_files.h"

namespace kovalt {

class MainFrame;

/// The library files of a construction project, by type. It adds its commands to the table.
class RelatedFilesGrid : public TWQGrid
{
public:
    explicit RelatedFilesGrid(MainFrame& main, QWidget* parent = nullptr);

    /// -1 shows none.
    void ShowBuildProjectFiles(int buildProjectId);

private:
    enum class OpenProjects { Save, Leave };

    void BuildRows();
    const AttachedFile* FileAt(int row) const;
    /// Only fee-rate and unit-price files belong to the construction project.
    std::optional<AttachedFile> OwnFileAt(int row) const;

    void AddCommands();
    void NewFile(RelatedFileType type);
    void Import();
    void Export(OpenProjects openProjects);

    MainFrame& m_main;
    TManageProjects& m_catalogue;
    TWqGridTree m_tree;
    int m_buildProjectId = kNoNode;
    std::vector<AttachedFile> m_files;
};

} // namespace kovalt
