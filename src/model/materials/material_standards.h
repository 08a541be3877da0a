#pragma once

#include "libraries/resources/resource_records.h"

#include <memory>
#include <vector>

namespace kovalt {

class SqlDatabase;
class TGLJLib;

// clang-format off
#define KOVALT_MATERIAL_STANDARD_COLUMNS(COLUMN, TWINS) \
    KOVALT_RESOURCE_KEY_COLUMNS(COLUMN, TWINS) COLUMN(FileID, Integer) COLUMN(MZRate, Float) \
    COLUMN(SHRate, Currency) COLUMN(ZXRate, Currency) COLUMN(BGRate, Currency) COLUMN(SRate, Float)
// clang-format on

class TKvMaterialDatasRecord : public ResourceKeyRecord
{
public:
    using ResourceKeyRecord::ResourceKeyRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_MATERIAL_STANDARD_COLUMNS)
};

/// What a material starts with. The three money values are percentages.
struct MaterialRates
{
    double grossWeight = 1;
    Currency loss;
    Currency loadingLoss;
    Currency storage;
    double tax = 0;
};

struct MtDataFile
{
    int id = 0;
    QString name;
};

/// The installation's standards of material rates, in MaterialData.dat.
class MaterialStandards
{
public:
    MaterialStandards();
    ~MaterialStandards();
    Q_DISABLE_COPY_MOVE(MaterialStandards)

    /// Without the file there are no standards.
    void Open();
    void Close();
    void Save();

    /// Index idxCode: FileID and the key.
    RecordTable<TKvMaterialDatasRecord>& lmsMtDatas() { return m_rates; }
    const std::vector<MtDataFile>& Files() const { return m_files; }
    /// From that standard, else from the user's resource library.
    MaterialRates RatesOf(int fileId, QStringView key) const;
    /// The same for a caller that asks for many materials: the user's library is found for the first that needs it.
    MaterialRates RatesOf(int fileId, QStringView key, const TGLJLib*& userLibrary) const;

private:
    std::unique_ptr<SqlDatabase> m_database;
    RecordTable<TKvMaterialDatasRecord> m_rates{u"MaterialDatas"_s};
    std::vector<MtDataFile> m_files;
};

} // namespace kovalt
