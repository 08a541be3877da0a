#pragma once

#include "interchange/metering/error_list.h"
#include "interchange/metering/gather_trees.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovalt {

class TManageProjects;

/// The road of one metering check: the chosen sections are gathered, mapped onto the chosen standard bills, checked,
/// shown and exported. It owns what the road builds.
class TdsGatherControl
{
public:
    explicit TdsGatherControl(TManageProjects& catalogue);

    void SetSources(std::vector<int> sectionIds, QString standardFileName);
    /// Throws when a section or the standard cannot be opened.
    void Run();
    /// Throws when the file cannot be written; the file as it was then stays.
    void ExportTo(const QString& fileName);

    // Each asks for the file; false when the user has cancelled. Errors found make the export ask first.
    bool SaveInterfaceData();
    bool SaveErrorList();

    // The tree's top level is reached through its root, which the tree hands out only to those who may change it.
    TdsGatherTree& GatherTree() { return m_gatherTree; }
    TTempGclTree& TempTree() { return m_tempTree; }
    const TErrorList& Errors() const { return m_errors; }

private:
    TManageProjects& m_catalogue;
    std::vector<int> m_sectionIds;
    QString m_standardFileName;
    TdsGatherTree m_gatherTree;
    TTempGclTree m_tempTree;
    TErrorList m_errors;
};

/// The folder of the standard bills libraries that the check offers, under the program folder.
QString MeteringStandardsFolder();
/// Their names, without extension.
QStringList ListMeteringStandards();
QString MeteringStandardPath(const QString& name);
/// Copies a standard into the folder under its own name, asking before it replaces one. Gives the name, or nothing
/// when the user keeps the old one.
std::optional<QString> ImportMeteringStandard(const QString& fileName);

} // namespace kovalt
