#pragma once

#include <QString>

class QWidget;

namespace kovalt {

class TManageProjects;

/// What the user picked in "选择项目文件".
struct PickedProjectFile
{
    QString fileName;
    /// The full name of the section's construction project, its folders and its own name joined by "\".
    QString buildProjectName;
    QString sectionName;
};

/// Opens on the construction project of that full name; false when the user cancels, which changes nothing.
bool BrowseProjectFile(QWidget* parent, TManageProjects& catalogue, PickedProjectFile& picked);

} // namespace kovalt
