/*
 * Supplies the standard rates of a material, looked up by its resource key. Open must come before
 * any lookup: it loads the rates table and the list of data files from the database. RatesOf
 * searches the given data file first, then the user's own resource library, and falls back to
 * default rates.
 */
#include "model/materials/material_standards.h"

#include "data/provider/table_provider.h"
#include "data/schema/upgrades.h"
#include "foundation/settings/config_info.h"
#include "libraries/resources/user_glj_lib.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/text_encoding.h"

#include <QFileInfo>

namespace kovalt {

namespace {

// Serves both the standard table and the user library, whose records share these column names.
template <typename Record>
MaterialRates RatesIn(const Record& record)
{
    // A blank gross weight would make all freight free.
    return {.grossWeight = record.IsNull(Record::Col::MZRate) ? 1 : record.MZRate(),
            .loss = record.SHRate(),
            .loadingLoss = record.ZXRate(),
            .storage = record.BGRate(),
            .tax = record.SRate()};
}

} // namespace

MaterialStandards::MaterialStandards()
{
    // RatesOf finds this index by name and searches its first four fields, so the name and field
    // order must stay in step.
    m_rates.AddIndex(u"idxCode", u"FileID;Code;Name;Specs;Unit");
}

MaterialStandards::~MaterialStandards() = default;

void MaterialStandards::Open()
{
    // Makes reopening possible without listing the files twice.
    Close();
    const QString path = WithTrailingSlash(GetConfigInfo().DataFilePath()) + u"MaterialData.dat"_s;
    m_database = QFileInfo::exists(path) ? std::make_unique<SqlDatabase>(path, SqlDatabase::Mode::ReadWrite)
                                         : std::make_unique<SqlDatabase>();
    UpgradeMaterialData(*m_database);
    OpenTable(m_rates, *m_database, m_rates.Name());
    for (SqlStatement files = m_database->Prepare(u"SELECT FileID, FileName FROM MtDataFile ORDER BY FileID");
         files.Step();)
        m_files.push_back({files.IntAt(0), files.TextAt(1)});
}

void MaterialStandards::Close()
{
    // The table lets go of its provider before the database behind it is destroyed.
    m_rates.ReleaseProvider();
    m_database.reset();
    m_files.clear();
}

void MaterialStandards::Save()
{
    if (m_rates.Active())
        m_rates.Save();
}

MaterialRates MaterialStandards::RatesOf(int fileId, QStringView key) const
{
    const TGLJLib* userLibrary = nullptr;
    return RatesOf(fileId, key, userLibrary);
}

MaterialRates MaterialStandards::RatesOf(int fileId, QStringView key, const TGLJLib*& userLibrary) const
{
    const auto parts = ParseGLJKey(key);
    if (!parts)
        return {};
    const TlmIndex& byKey = *m_rates.FindIndex(u"idxCode");
    for (const auto& rates :
         RecordRange<TKvMaterialDatasRecord>(byKey.Range({fileId, parts->code, parts->name, parts->specs}))) {
        // Unit is compared separately, because SameUnit decides what counts as equal.
        if (SameUnit(rates.Unit(), parts->unit))
            return RatesIn(rates);
    }
    // Filled on the first miss and handed back by reference, so a caller looking up many materials
    // fetches the library once.
    if (!userLibrary)
        userLibrary = &GetGLJLib();
    const UserMaterialRecord* own = userLibrary->FindMaterialData(key);
    return own ? RatesIn(*own) : MaterialRates{};
}

} // namespace kovalt
