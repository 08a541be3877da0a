#pragma once

#include "data/dataset/record_table.h"
#include "libraries/fees/cold_high_lib.h"

#include <QObject>
#include <QStringList>

namespace kovalt {

class TKvProject;

// clang-format off
#define KOVALT_HIGH_ALTITUDE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Altitude, Float) COLUMN(RoadLength, Float) COLUMN(RGRate, Float)
#define KOVALT_COMPOSITE_MATERIAL_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Code, WideString, .size = 255) COLUMN(Name, WideString, .size = 255) \
    COLUMN(Unit, WideString, .size = 255) COLUMN(Specs, WideString, .size = 255) \
    COLUMN(BasePrice, Currency) COLUMN(BudgetPrice, Currency) COLUMN(PriceDifference, Currency) \
    COLUMN(Increase, Float) COLUMN(Ratio, Float)
// clang-format on

/// So many kilometres of road at one altitude.
class HighAltitudeRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_HIGH_ALTITUDE_COLUMNS)
};

/// A material whose rise over its base price enters the composite rate, with the weight `Ratio`.
class CompositeMaterialRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_COMPOSITE_MATERIAL_COLUMNS)
};

/// One run of the calculation for cold and high regions. Edits count only once they are applied.
class TKvColdHighRatesData : public QObject
{
    Q_OBJECT

public:
    /// Throws when the library cannot be read. Adds the materials of its basket to the project's resources.
    explicit TKvColdHighRatesData(TKvProject& project);

    // Typing into these is the whole edit.
    RecordView<HighAltitudeRecord>& lmvAltitudes() { return m_altitudesView; }
    RecordView<CompositeMaterialRecord>& lmvMaterials() { return m_materialsView; }
    /// By their keys, with weight 0.
    void AddMaterials(const QStringList& keys);

    // Both are 0 while there is nothing to work them out from.
    double LabourFactor() const { return m_labourFactor; }
    double CompositeRate() const { return m_compositeRate; }

    /// Writes the highland rates, the composite rate and the wages into the project.
    void Apply();

signals:
    void ResultsChanged();

private:
    void InstallRules();
    void LoadMaterials();
    void AddMaterial(const QString& key, double weight);
    void CalcHighland();
    void CalcCompositeRate();
    void ApplyLabourPrices();
    void ApplyHighlandRates();

    TKvProject& m_project;
    ColdHighLibrary m_library;
    RecordTable<HighAltitudeRecord> m_altitudes;
    RecordTable<CompositeMaterialRecord> m_materials;
    RecordView<HighAltitudeRecord> m_altitudesView;
    RecordView<CompositeMaterialRecord> m_materialsView;
    double m_labourFactor;
    double m_compositeRate;
    ColdHighLibrary::Rates m_highlandRates{};
};

} // namespace kovalt
