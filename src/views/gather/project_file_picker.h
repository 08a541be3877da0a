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

/// Opens on the construction project of that full name, unfolded, and on its section of that name when it has one;
/// false when the user cancels, which changes nothing.
bool BrowseProjectFile(QWidget* parent, TManageProjects& catalogue, PickedProjectFile& picked);

/// Opens on the section with that projects-database ID, its construction project unfolded; on OK the ID becomes the
/// chosen section's.
bool BrowseProjectFileByID(QWidget* parent, TManageProjects& catalogue, int& recordId);

} // namespace kovalt
