#pragma once

#include "model/project/project_type.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

class TKvProject;
class TManageProjects;
class Workspace;
class XmlElement;

/// Whole construction projects from XML interchange files: a Zhejiang bidding document or a file of the national
/// highway cost data standard becomes a new construction project with one new section for each section of the file.
class TKvXMLToBuildProject
{
public:
    explicit TKvXMLToBuildProject(Workspace& workspace);

    /// The construction project is named by 工程信息's 项目名称, and takes its project, tender and bid information.
    /// Gives its ID; nothing when the user gave up naming it. Throws Error when the file cannot be read.
    std::optional<int> ImportZheJiang(const QString& xmlFile, const QString& folderName = {});
    /// The same for a national file, or the archive that holds it as main.xml, which is read in memory.
    std::optional<int> ImportNational(const QString& xmlFile, const QString& folderName = {});

private:
    /// `<folder>\<name>`, the folder being the name read when none is given, or the top when a construction project
    /// has the folder's name; while one of that full name exists the user is asked for another name in the same place.
    std::optional<int> CreateBuildProject(const QString& name, const QString& folderName);
    void CloseAll(const std::vector<TKvProject*>& sections);
    void TakeOverProperties(int buildProjectId, const XmlElement& root);

    Workspace& m_workspace;
    TManageProjects& m_catalogue;
};

/// Reads a Kunming data-exchange file into a new section named by its UnitProject, in the construction project named by
/// its root, which is made when missing and selected. Null, after telling the user, when that construction project has
/// a section of the name already.
TKvProject* ImportKunmingFile(Workspace& workspace, const QString& fileName);

/// Writes every section of the construction project in the national standard, zipped as main.xml, to the chosen name
/// with the extension of the first section's type, which it gives back. Nothing is written without sections.
QString ExportNationalBuildProject(TManageProjects& catalogue, int buildProjectId, const QString& chosen);

} // namespace kovalt
