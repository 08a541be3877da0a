/*
 * Carries a construction project's settings between the catalogue, a plain struct and a JSON file.
 * Of and ApplyTo are counterparts on the catalogue side, Write and Read on the file side, so a new
 * setting needs handling in all four. The property map decides which keyed properties are taken
 * and in what order.
 */
#include "projects/catalogue/build_project_settings.h"

#include "libraries/fees/common_fees.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/catalogue/property_map.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kovalt {
namespace {

// Some thirty short texts: anything larger is not one of ours.
constexpr qint64 kMaxFileBytes = 1 << 20;

QJsonObject PropertiesToJson(const BuildProjectSettings& settings)
{
    QJsonObject properties;
    for (const auto& [key, value] : settings.properties)
        properties.insert(key, value);
    return properties;
}

} // namespace

BuildProjectSettings BuildProjectSettings::Of(const TManageProjects& catalogue, int buildProjectId)
{
    BuildProjectSettings settings;
    for (const TKvPropertyFieldNameMap& property : BuildProjectPropertyMap()) {
        const QString key = property.key.toString();
        settings.properties.emplace_back(key, catalogue.GetBuildProjectProperty(buildProjectId, key));
    }
    // An id without a record is no error here: the three names stay empty.
    if (const TKvProjManagerRecord* record = catalogue.FindProjectByID(buildProjectId)) {
        settings.author = record->Author();
        settings.auditor = record->Auditor();
        settings.principal = record->Principal();
    }
    settings.gatherOtherFeeMode = catalogue.GetGatherOtherFeeMode(buildProjectId);
    settings.siteConstructType = catalogue.GetSiteConstructType(buildProjectId);
    // The fee scale is kept by name, and ApplyTo looks that name up among the scales present at
    // that time.
    settings.progressiveName = catalogue.GetProgressiveFileName(buildProjectId);
    settings.gatherCoe = catalogue.GetGatherCoe(buildProjectId);
    return settings;
}

// Only the keyed properties that the struct holds are set, so others keep their values in the
// catalogue. The people, the modes and the factor are overwritten in any case, even with the empty
// texts and zeros that Read gives for missing fields.
void BuildProjectSettings::ApplyTo(TManageProjects& catalogue, int buildProjectId) const
{
    for (const auto& [key, value] : properties)
        catalogue.SetBuildProjectProperty(buildProjectId, key, value);
    if (TKvProjManagerRecord* record = catalogue.FindProjectByID(buildProjectId)) {
        record->SetAuthor(author);
        record->SetAuditor(auditor);
        record->SetPrincipal(principal);
    }
    catalogue.SetGatherOtherFeeMode(buildProjectId, gatherOtherFeeMode);
    catalogue.SetSiteConstructType(buildProjectId, siteConstructType);
    // A fee scale that has been removed since leaves the default one.
    if (const int scale = GetCommonFeesDM().FindScaleByName(progressiveName); scale != kNoFeeScale)
        catalogue.SetProgressiveFileID(buildProjectId, scale);
    catalogue.SetGatherCoe(buildProjectId, gatherCoe);
}

void BuildProjectSettings::Write(const QString& fileName) const
{
    const QJsonObject object{
        {u"Properties"_s, PropertiesToJson(*this)},
        {u"Author"_s, author},
        {u"Auditor"_s, auditor},
        {u"Principal"_s, principal},
        {u"GatherOtherFeeMode"_s, gatherOtherFeeMode},
        {u"SiteConstructType"_s, siteConstructType},
        {u"ProgressiveFile"_s, progressiveName},
        {u"GatherCoe"_s, gatherCoe},
    };
    ReplaceFile(fileName, QJsonDocument(object).toJson());
}

std::optional<BuildProjectSettings> BuildProjectSettings::Read(const QString& fileName)
{
    if (!QFile::exists(fileName))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(ReadFile(fileName, kMaxFileBytes));
    // Text that is not valid JSON gives a null document, which is no object either, so it ends
    // here just as a top-level array does.
    if (!document.isObject())
        throw FileError(u"建设项目信息[%1]已损坏。"_s.arg(fileName));
    const QJsonObject object = document.object();
    BuildProjectSettings settings;
    const QJsonObject properties = object[u"Properties"].toObject();
    // A JSON object does not keep the order of insertion, so walking the map restores it. Keys
    // unknown to the map are dropped, and missing ones are left out rather than added as empty.
    for (const TKvPropertyFieldNameMap& property : BuildProjectPropertyMap()) {
        const QString key = property.key.toString();
        if (properties.contains(key))
            settings.properties.emplace_back(key, properties[key].toString());
    }
    settings.author = object[u"Author"].toString();
    settings.auditor = object[u"Auditor"].toString();
    settings.principal = object[u"Principal"].toString();
    // Missing or wrongly typed values do not fail: the modes become 0 and the factor 1, the
    // struct's own defaults. A GatherCoe stored as the text "0.8" therefore reads as 1.
    settings.gatherOtherFeeMode = object[u"GatherOtherFeeMode"].toInt();
    settings.siteConstructType = object[u"SiteConstructType"].toInt();
    settings.progressiveName = object[u"ProgressiveFile"].toString();
    settings.gatherCoe = object[u"GatherCoe"].toDouble(1);
    return settings;
}

} // namespace kovalt
