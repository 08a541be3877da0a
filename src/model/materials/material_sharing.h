#pragma once

#include "libraries/unit_prices/unit_price_listener.h"
#include "model/materials/material_tables.h"

#include <QScopedValueRollback>

namespace kovalt {

class TKvUnitPriceLib;
class TMaterialData;
class TProjectGLJ;

/// Keeps a project's material calculation equal to that of its unit-price file. The two number their resources and
/// libraries differently, and meet in the resources' keys and the libraries' file names.
class MaterialSharing
{
public:
    explicit MaterialSharing(TMaterialData& data);

    /// While the result lives, changes are not sent.
    [[nodiscard]] QScopedValueRollback<bool> Suppress() { return QScopedValueRollback(m_suppressed, true); }

    bool Load();
    bool Save();
    void Send(SharedPriceTable table, TlmDataRecord& record, SharedChangeKind kind);
    void Receive(const SharedPriceChange& change);

private:
    /// -1, after the message, when the project lacks it.
    int ResourceFor(const QString& key, QStringView message) const;
    void ReceiveMaterial(const SharedPriceChange& change);
    template <typename Row>
    void ReceiveRow(RecordTable<Row>& table, Row* row, const SharedPriceChange& change);
    void ReceiveRation(const SharedPriceChange& change);
    void ReceiveLine(const SharedPriceChange& change);

    TMaterialData& m_data;
    MaterialTables& m_tables;
    TProjectGLJ& m_resources;
    bool m_suppressed = false;
};

} // namespace kovalt
