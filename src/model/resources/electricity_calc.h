#pragma once

#include "data/dataset/record_table.h"

#include <QObject>
#include <QStringList>

namespace kovalt {

class TProjectGLJ;

// clang-format off
#define KOVALT_ELECTRICITY_SOURCE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(Code, Integer) COLUMN(Price, Float) COLUMN(SumRate, Float) \
    COLUMN(GLJID, Integer) COLUMN(Power, Float)

#define KOVALT_ELECTRICITY_ROW_COLUMNS(COLUMN, TWINS) \
    KOVALT_ELECTRICITY_SOURCE_COLUMNS(COLUMN, TWINS) COLUMN(Name, WideString) COLUMN(Specs, WideString)
// clang-format on

/// The grid, or one size of generator set, with its price per kW·h and its share.
class ElectricitySourceRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_ELECTRICITY_SOURCE_COLUMNS)

    bool IsGenerator() const { return Code() != 0; }
};

/// A source as it is edited.
class ElectricityRowRecord : public ElectricitySourceRecord
{
public:
    using ElectricitySourceRecord::ElectricitySourceRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_ELECTRICITY_ROW_COLUMNS)
};

/// The composite price of electricity. The sources are edited in a working copy, which counts only once it is saved.
///
/// The dialog calls BeginEdit, types into lmvRows, and calls Commit on OK.
class TElectricityCalcDM : public QObject
{
    Q_OBJECT

public:
    struct GeneratorUse
    {
        int code;
        double shifts;
    };

    explicit TElectricityCalcDM(TProjectGLJ& resources);

    /// "电网电价" and the generator sets.
    static QStringList SourceNames();
    // 0 for anything but a generator set.
    static int GeneratorKW(int code);
    static int GeneratorCodeByName(const QString& name);

    void SetActive(bool active);
    RecordTable<ElectricitySourceRecord>& lmsSources() { return m_sources; }
    /// Then the price of electricity is a result, and cannot be typed.
    bool HasSources() const { return m_sources.RecordCount() > 0; }
    /// The shifts in which the saved generator sets produce their share of so many kW·h.
    std::vector<GeneratorUse> GeneratorShifts(double electricity) const;
    /// The kilograms that they burn in those shifts.
    double DieselForElectricity(double electricity) const;

    /// Whether the dialog can be opened; a hint says why not.
    bool CheckCanEdit() const;
    /// Load, and a row for the grid when there is no source yet.
    void BeginEdit();
    /// Saves, and makes the composite price that of electricity, as one undo step.
    void Commit();
    /// Choosing a name completes the row, and every change works out the composite price.
    RecordView<ElectricityRowRecord>& lmvRows() { return m_view; }
    bool IsNameRejected(const QString& name) const;
    int NextRowID() const;

    void Load();
    void Save();
    /// Of the working copy.
    void CalcCompositePrice();
    /// Of the saved sources, at the present shift prices.
    void CalcSavedPrice();
    /// As one of those two last worked it out.
    Currency CompositePrice() const { return m_compositePrice; }

signals:
    void CompositePriceChanged(kovalt::Currency price);

private:
    void InstallRules();
    void ApplyRowName(ElectricityRowRecord& row);

    TProjectGLJ& m_resources;
    RecordTable<ElectricitySourceRecord> m_sources;
    RecordIndex<ElectricitySourceRecord> m_sourcesById;
    RecordTable<ElectricityRowRecord> m_rows;
    RecordIndex<ElectricityRowRecord> m_rowsById;
    RecordView<ElectricityRowRecord> m_view;
    Currency m_compositePrice;
};

} // namespace kovalt
