#pragma once

#include "data/dataset/record_table.h"
#include "data/tree/cursor_tree.h"

#include <optional>

// clang-format off
#define KOVALT_LAND_AREA_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(ParentID, Integer) COLUMN(NextSiblingID, Integer) \
    COLUMN(Name, WideString) COLUMN(AreaCategoryID, Smallint) COLUMN(MemoStr, WideString) \
    COLUMN(TilthImprTax, Float) COLUMN(TilthAssartFee, Float) \
    COLUMN(TilthImprTax2010, Float) COLUMN(TilthAssartFee2010, Float)
// clang-format on

namespace kovalt {

/// A city, a district, or below them an area class with its amounts per square metre.
class LandAreaRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_LAND_AREA_COLUMNS)
};

struct CompensationFees
{
    double compensation = 0;
    double resettlement = 0;
};

struct LandRegion
{
    int areaId = 0;
    QString areaName;
    QString categoryName;
    int categoryId = 0;
};

/// The reference values of land compensation, read once. What it does not know is 0.
class TGCFeeLib
{
public:
    static QString FileName();

    /// Throws when the file cannot be read.
    explicit TGCFeeLib(const QString& fileName);

    /// -1 for an unknown kind of land.
    int GetGroundKindID(const QString& name) const;
    CompensationFees GetCompensationFees(int groundKindId, int areaCategoryId) const;
    double GetForestRecoverFee(int forestClassId) const;
    const LandAreaRecord* FindArea(int id) const;
    /// The text is the area class (one character), the district, and the city (three characters).
    std::optional<LandRegion> FindRegion(const QString& region) const;

private:
    /// The names go from the area class upward.
    const LandAreaRecord* FindAreaByNames(const QStringList& names) const;

    TlmDataSet m_kinds;
    TlmDataSet m_fees;
    TlmDataSet m_forestFees;
    RecordTable<LandAreaRecord> m_areas;
    DataCursor m_areaCursor;
    TWqIDTree m_areaTree;
};

} // namespace kovalt
