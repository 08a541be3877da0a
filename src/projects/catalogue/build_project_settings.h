#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kovalt {

class TManageProjects;

/// What a construction project holds besides its sections and library files: its keyed properties (基本信息, 招标信息,
/// 投标信息), its people and its gather settings. The copies of deleted sections keep it, so that a construction
/// project restored from them comes back whole.
struct BuildProjectSettings
{
    /// By key, in the order of the property map.
    std::vector<std::pair<QString, QString>> properties;
    QString author;
    QString auditor;
    QString principal;
    int gatherOtherFeeMode = 0;
    int siteConstructType = 0;
    QString progressiveName;
    double gatherCoe = 1;

    static BuildProjectSettings Of(const TManageProjects& catalogue, int buildProjectId);
    void ApplyTo(TManageProjects& catalogue, int buildProjectId) const;

    void Write(const QString& fileName) const;
    /// Nothing when there is no such file; throws FileError when it cannot be read.
    static std::optional<BuildProjectSettings> Read(const QString& fileName);
};

} // namespace kovalt
