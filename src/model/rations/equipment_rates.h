#pragma once

#include "data/dataset/record_table.h"

#include <QHash>
#include <QStringList>

#include <functional>

#include <optional>
#include <vector>

namespace kovalt {

class TKvProject;
class XmlDocument;

// clang-format off
#define KOVALT_EQUIPMENT_RATE_COLUMNS(COLUMN, TWINS) \
    COLUMN(Selected, Boolean) COLUMN(ID, Integer) COLUMN(Code, WideString, .size = 255) \
    COLUMN(Name, WideString, .size = 255) COLUMN(Unit, WideString, .size = 255) COLUMN(Specs, WideString, .size = 255) \
    COLUMN(Quantity, Float) COLUMN(UnitDirectFee, Float) COLUMN(UnitPrice, Float) COLUMN(Length, Float) \
    COLUMN(YZFeeRate, Float) COLUMN(YBFeeRate, Float) COLUMN(CBFeeRate, Float) COLUMN(IsCalcTax, Boolean) \
    COLUMN(Modified, Boolean)
// clang-format on

/// One kind of purchased equipment, over all the items that buy it: its prices, transport distance and surcharges.
class EquipmentRateRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_EQUIPMENT_RATE_COLUMNS)

    QString Key() const;
};

/// What "应用到选中项" sets; what is not given stays.
struct EquipmentBatch
{
    std::optional<double> length;
    std::optional<double> freightRate;
    std::optional<double> insuranceRate;
    std::optional<double> storageRate;

    bool SetsARate() const { return freightRate || insuranceRate || storageRate; }
};

/// "批量调整设备": the equipment purchase items of a project, one row per resource, edited in a working copy and
/// written back to every item of the row on Save. Rows can be exchanged with other projects through .mef files.
class TMEFeeRateData
{
public:
    using Record = EquipmentRateRecord;

    explicit TMEFeeRateData(TKvProject& project);

    /// Typing is the whole edit. A distance brings its freight rate, and a first ex-works price of a new resource
    /// becomes its base price too. Only what the user changes is written back.
    RecordView<Record>& lmvRows() { return m_view; }
    void LoadRows();
    bool CanEditBasePrice(const Record& row) const;

    void SelectAll(bool selected);
    /// To the selected rows; false when there is nothing to do.
    bool ApplyToSelected(const EquipmentBatch& batch);

    /// "确定": writes the changed rows to their items as one undo step, then calculates once. False when there are
    /// no rows.
    bool Save();

    /// The name a chosen export file is written under: ".mef" is added unless it ends so, in any case.
    static QString MefFileName(const QString& chosen);
    /// Writes the rows as a .mef document.
    void ExportFile(const QString& fileName) const;
    /// Updates the rows whose code, name, specification and unit an element of the file names. Throws Error, naming
    /// the element, for a value that is no number; the elements before it stay applied.
    void ImportFile(const QString& fileName);

private:
    void InstallRules();
    void ApplyBatch(const EquipmentBatch& batch);
    void ImportElements(const XmlDocument& document);
    void ApplyDistance(Record& row);
    /// Runs work that may set many distances, and names those that the freight table lacks in one hint at the end.
    void TellUnpricedDistancesOnce(const std::function<void()>& work);
    void WriteBack(const Record& row);

    TKvProject& m_project;
    RecordTable<Record> m_rows;
    RecordView<Record> m_view;
    QHash<QString, std::vector<int>> m_itemsByKey; // the IDs of the items of each row, which share its key exactly
    bool m_loading = false;
    std::optional<QStringList> m_unpricedDistances; // while they are gathered for one hint
};

} // namespace kovalt
