#pragma once

#include "libraries/prices/mt_org_price_file.h"
#include "model/materials/transport_routes.h"

#include <span>
#include <vector>

// Transport and origin rows that are typed once and given to many materials.

namespace kovalt {

class TMaterialData;

struct MaterialChoice
{
    int id = 0;
    QString text; // "[5509001] 32.5级水泥"
};

enum class ExistingRows { Keep, Replace };

// clang-format off
#define KOVALT_BATCH_ROUTE_COLUMNS(COLUMN, TWINS) KOVALT_ROUTE_COLUMNS(COLUMN, TWINS) COLUMN(SumRate, Currency)

#define KOVALT_BATCH_SUPPLY_COLUMNS(COLUMN, TWINS) \
    COLUMN(OwnerID, Integer) COLUMN(Locations, WideString) COLUMN(OrgPrice, Currency) COLUMN(AddRate, Currency)
// clang-format on

class BatchRouteRecord : public RouteRecord
{
public:
    using RouteRecord::RouteRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_BATCH_ROUTE_COLUMNS)
};

/// AddRate is its weight.
class BatchSupplyRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_BATCH_SUPPLY_COLUMNS)
};

/// Routes for several materials alike. The project is untouched until Apply.
class RouteBatch
{
public:
    explicit RouteBatch(TMaterialData& materials);

    /// Those that are not hidden, by code.
    std::vector<MaterialChoice> Materials() const;
    /// The name of a saved route fills the row.
    RecordView<BatchRouteRecord>& View() { return m_view; }
    /// One undo step.
    void Apply(std::span<const int> materialIds, ExistingRows existing);

private:
    void FillFromSavedRoute(BatchRouteRecord& row) const;
    void AddRow(int materialId, const BatchRouteRecord& route);

    TMaterialData& m_materials;
    RecordTable<BatchRouteRecord> m_rows{u"BatchRoutes"_s};
    RecordView<BatchRouteRecord> m_view{m_rows};
};

/// Supply places, for each material its own. The project is untouched until Apply.
class SupplyBatch
{
public:
    explicit SupplyBatch(TMaterialData& materials);

    /// Hidden ones too, by code.
    std::vector<MaterialChoice> Materials() const;
    /// The rows of the material that is shown; a new row belongs to it.
    RecordView<BatchSupplyRecord>& View() { return m_view; }
    void ShowMaterial(int id);
    /// Adds a row for every material that the supply-price file lists. False when it cannot be opened.
    bool AddFromFile(const QString& fileName);
    void Clear() { m_rows.DeleteAll(); }
    /// One undo step.
    void Apply(std::span<const int> materialIds, ExistingRows existing);

private:
    void AddRow(const BatchSupplyRecord& supply);

    TMaterialData& m_materials;
    RecordTable<BatchSupplyRecord> m_rows{u"BatchSupplies"_s};
    RecordView<BatchSupplyRecord> m_view{m_rows};
    int m_shownId = -1;
};

} // namespace kovalt
