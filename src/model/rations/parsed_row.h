#pragma once

#include "platform/currency.h"

#include <QString>

#include <functional>

namespace kovalt {

/// The national library in which a code without a library of its own is looked up.
enum class DefaultLibKind { Estimate = 0, Budget = 1 };

/// A ration or an item as an importer read it.
struct ParsedRationRow
{
    int id = 0;
    int billId = 0;
    int serialNo = 0;
    int type = 0;     // RowType
    int itemKind = 0; // ItemKind; any item but a material becomes equipment
    int feeKind = 0;
    QString code;
    QString name;
    QString unit;
    double quantity = 0;
    Currency price;
    bool hasAdjustments = false;
    QString adjustText;
    DefaultLibKind libKind = DefaultLibKind::Budget; // read for drawing quantities only
};

struct ParsedRowOptions
{
    enum class Reader { RationCodes, DrawingQuantities };

    DefaultLibKind libKind = DefaultLibKind::Budget;
    Reader reader = Reader::RationCodes;
    /// Told the code and name of each row that was added.
    std::function<void(const QString&)> progress;
};

} // namespace kovalt
