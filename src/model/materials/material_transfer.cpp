#include "data/dataset/record_copy.h"
#include "data/provider/row_refill.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/materials/material_data.h"
#include "model/materials/material_sharing.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"

#include <optional>
#include <tuple>

// The whole material calculation, from the unit-price file into the project and back.

namespace kovalt {

namespace {

auto TablesOf(MaterialTables& tables)
{
    return std::tie(tables.materials, tables.transRows, tables.orgRows, tables.rations, tables.lines, tables.params,
                    tables.coefs);
}

auto TablesOf(TKvUnitPriceLib& file)
{
    return std::tie(file.lmsMtPrice(), file.lmsMtTransPrice(), file.lmsMtOrgPrice(), file.lmsMtRations(),
                    file.lmsMtGLJList(), file.lmsMtMinorRation(), file.lmsMtXSAdjust());
}

/// The material tables of a unit-price file as a project would write them, to be compared with what the file holds.
struct FileMaterialRows
{
    explicit FileMaterialRows(TKvUnitPriceLib& file)
        : materials(file.lmsMtPrice())
        , transRows(file.lmsMtTransPrice())
        , orgRows(file.lmsMtOrgPrice())
        , rations(file.lmsMtRations())
        , lines(file.lmsMtGLJList())
        , params(file.lmsMtMinorRation())
        , coefs(file.lmsMtXSAdjust())
        , rationLibs(file.lmsMtRationLibs())
    {
        materials.AddIndex(u"idxID", u"ID"); // which the copying looks materials up by
    }

    bool AreHeldBy(TKvUnitPriceLib& file) const
    {
        return HoldsTheSameRows(file.lmsMtPrice(), materials) && HoldsTheSameRows(file.lmsMtTransPrice(), transRows) &&
               HoldsTheSameRows(file.lmsMtOrgPrice(), orgRows) && HoldsTheSameRows(file.lmsMtRations(), rations) &&
               HoldsTheSameRows(file.lmsMtGLJList(), lines) && HoldsTheSameRows(file.lmsMtMinorRation(), params) &&
               HoldsTheSameRows(file.lmsMtXSAdjust(), coefs) && HoldsTheSameRows(file.lmsMtRationLibs(), rationLibs);
    }

    RowsWanted<UnitPriceMaterialRecord> materials;
    RowsWanted<UnitPriceFreightRecord> transRows;
    RowsWanted<UnitPriceSupplyRecord> orgRows;
    RowsWanted<UnitPriceRationRecord> rations;
    RowsWanted<UnitPriceRationLineRecord> lines;
    RowsWanted<UnitPriceMinorRecord> params;
    RowsWanted<UnitPriceCoefficientRecord> coefs;
    RowsWanted<UnitPriceRationLibRecord> rationLibs;
};

auto TablesOf(FileMaterialRows& rows)
{
    return std::tie(rows.materials, rows.transRows, rows.orgRows, rows.rations, rows.lines, rows.params, rows.coefs);
}

/// What a resource or a library is called on the other side.
struct Translation
{
    /// Null leaves the material out.
    std::function<const LibraryResourceRecord*(const UnitPriceMaterialRecord&)> material;
    /// -1 leaves the line out.
    std::function<int(int resourceId, int targetLibId)> resource;
    std::function<int(int libId)> library;
};

/// Copies what belongs to the materials that can be placed, and nothing else. Rows and rations keep their IDs.
template <typename Source, typename Target>
void CopyCalculation(Source source, Target target, const Translation& translate)
{
    const auto& [materials, transRows, orgRows, rations, lines, params, coefs] = source;
    const auto& [newMaterials, newTransRows, newOrgRows, newRations, newLines, newParams, newCoefs] = target;
    const auto copy = [](const TlmDataRecord& from, auto& table, auto finish) {
        table.AddRecord([&](auto& to) {
            CopyValues(from, to);
            finish(to);
        });
    };

    QHash<int, int> owners;
    for (const auto& material : materials.Records()) {
        const LibraryResourceRecord* resource = translate.material(material);
        if (!resource || newMaterials.Locate(u"ID", resource->ID()))
            continue;
        owners.insert(material.ID(), resource->ID());
        copy(material, newMaterials, [&](auto& to) {
            to.SetID(resource->ID());
            to.SetKeyParts(resource->KeyParts());
            to.SetLibID(0);
            to.SetDeleted(false);
        });
    }

    const auto copyRows = [&](const auto& from, auto& table) {
        for (const auto& row : from.Records()) {
            if (owners.contains(row.OwnerID()))
                copy(row, table, [&](auto& to) { to.SetOwnerID(owners.value(row.OwnerID())); });
        }
    };
    copyRows(transRows, newTransRows);
    copyRows(orgRows, newOrgRows);

    QSet<int> rationIds;
    for (const auto& ration : rations.Records()) {
        if (!owners.contains(ration.OwnerID()))
            continue;
        rationIds.insert(ration.ID());
        copy(ration, newRations, [&](auto& to) {
            to.SetOwnerID(owners.value(ration.OwnerID()));
            to.SetLibID(translate.library(ration.LibID()));
        });
    }

    for (const auto& line : lines.Records()) {
        if (!owners.contains(line.OwnerID()) || !rationIds.contains(line.RationID()))
            continue;
        const int libId = translate.library(line.LibID());
        const int usedId = translate.resource(line.GLJID(), libId);
        const int namedId = line.RGLJID() == line.GLJID() ? usedId : translate.resource(line.RGLJID(), libId);
        if (usedId < 0 || namedId < 0)
            continue;
        copy(line, newLines, [&](auto& to) {
            to.SetOwnerID(owners.value(line.OwnerID()));
            to.SetLibID(libId);
            to.SetGLJID(usedId);
            to.SetRGLJID(namedId);
        });
    }

    const auto copyAdjustments = [&](const auto& from, auto& table) {
        for (const auto& row : from.Records()) {
            if (rationIds.contains(row.RationID()))
                copy(row, table, [](auto&) {});
        }
    };
    copyAdjustments(params, newParams);
    copyAdjustments(coefs, newCoefs);
}

/// Gives the project's IDs for those of the file.
QHash<int, int> AttachLibraries(TKvUnitPriceLib& file, TKvProjectRationLibs& libraries)
{
    QHash<int, int> ids;
    for (const UnitPriceRationLibRecord& row : file.lmsMtRationLibs().Records()) {
        if (row.FileName().isEmpty())
            continue;
        // The file may come from anywhere, so its paths lead only into the library folders.
        const QString bareName = SanitizeFileName(ExtractFileName(row.FileName()));
        ids.insert(row.ID(), libraries.AddLib(libraries.ResolveFileName(row.FileName()).value_or(bareName)));
    }
    if (!ids.isEmpty())
        libraries.OpenAll();
    return ids;
}

/// The name under which the file lists a library: the one that `known` gives it, while that still leads to the
/// project's library. A file that names it from the user's folder ("{app}/…"), or from another user's folder, is then
/// not written anew for the name alone.
QString ListedName(const TKvProjectRationLib& library, int id, const RecordTable<UnitPriceRationLibRecord>& known,
                   const TKvProjectRationLibs& libraries)
{
    const UnitPriceRationLibRecord* row = known.Locate(u"ID", id);
    const std::optional<QString> found = row ? libraries.ResolveFileName(row->FileName()) : std::nullopt;
    return found && SamePath(*found, library.GetFileName()) ? row->FileName() : library.GetFileName();
}

void ListLibraries(const RecordTable<UnitPriceRationRecord>& rations, RecordTable<UnitPriceRationLibRecord>& listed,
                   const RecordTable<UnitPriceRationLibRecord>& known, const TKvProjectRationLibs& libraries)
{
    for (const UnitPriceRationRecord& ration : rations.Records()) {
        if (listed.Locate(u"ID", ration.LibID()))
            continue;
        const TKvProjectRationLib* library = libraries.LibByID(ration.LibID());
        listed.AddRecord([&](UnitPriceRationLibRecord& row) {
            row.SetID(ration.LibID());
            row.SetFileName(library ? ListedName(*library, ration.LibID(), known, libraries) : QString());
            row.SetIsExist(library && library->IsOpened());
        });
    }
}

} // namespace

bool MaterialSharing::Load()
{
    TKvUnitPriceLib* file = m_resources.UnitPriceFile();
    if (!file || !m_data.IsActive())
        return false;
    const auto quiet = Suppress();
    // What is cleared cannot be brought back, so undo must not take away what replaces it.
    const HistoryPause unrecorded(m_data.Project().OpManager());
    m_data.ClearAll();

    const QHash<int, int> libraryIds = AttachLibraries(*file, m_data.Project().RationLibs());
    const auto resourceFor = [&](int fileId, int libId) {
        const QString key = file->GetGLJKeyByID(fileId);
        const int id = m_resources.IDByKey(key);
        return id >= 0 ? id : m_resources.AddGLJGetID(libId, key, ResourceSearch::Everywhere);
    };
    CopyCalculation(TablesOf(*file), TablesOf(m_tables),
                    {.material =
                         [&](const UnitPriceMaterialRecord& material) {
                             const UnitPriceGLJRecord* resource = file->FindGLJByID(material.ID());
                             return m_resources.FindByKey(resource ? resource->Key() : material.Key());
                         },
                     .resource = resourceFor,
                     .library = [&](int fileId) { return libraryIds.value(fileId, -1); }});

    m_data.UpdateDeletedFlags();
    m_data.NotifyCurrentMaterial();
    return true;
}

bool MaterialSharing::Save()
{
    TKvUnitPriceLib* file = m_resources.UnitPriceFile();
    if (!file || !m_data.IsActive())
        return false;
    const Translation translate{
        .material = [&](const UnitPriceMaterialRecord& row) { return file->FindGLJ(m_data.GetResourceKey(row.ID())); },
        .resource = [&](int id, int) { return file->FindGLJID(m_data.GetResourceKey(id)); },
        .library = std::identity()};
    const TKvProjectRationLibs& libraries = m_data.Project().RationLibs();
    // Written afresh only when it changes, so that the file stays the one that the other projects have read.
    FileMaterialRows wanted(*file);
    CopyCalculation(TablesOf(m_tables), TablesOf(wanted), translate);
    ListLibraries(wanted.rations, wanted.rationLibs, file->lmsMtRationLibs(), libraries);
    if (wanted.AreHeldBy(*file))
        return true;
    file->ClearMaterialData();
    CopyCalculation(TablesOf(m_tables), TablesOf(*file), translate);
    // The names were settled above, before clearing took the file's own.
    ListLibraries(file->lmsMtRations(), file->lmsMtRationLibs(), wanted.rationLibs, libraries);
    return true;
}

} // namespace kovalt
