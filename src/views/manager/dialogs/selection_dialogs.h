#pragma once

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

namespace kovalt {

class TManageProjects;

/// Gives the construction project's ID.
std::optional<int> SelectBuildProject(const TManageProjects& catalogue, QWidget* parent);

struct SaveAsChoice
{
    QString name;
    bool copyRelaFiles = false;
};

std::optional<SaveAsChoice> AskSaveAsName(const QString& prompt, const SaveAsChoice& proposed, bool canCopyRelaFiles,
                                          QWidget* parent);

/// Lets no character into the edit that a section's name cannot hold.
void AcceptOnlyFileNames(QLineEdit& edit);

} // namespace kovalt
