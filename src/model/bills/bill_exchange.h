#pragma once

#include "platform/currency.h"

#include <QString>

namespace kovalt {

/// One bill as a quantity program hands it over.
struct ExchangeBill
{
    /// Names the file through which that program reads the result back.
    QString changeId;
    /// The bill's code, and its section in that file.
    QString formId;
    QString name;
    double count = 0;
    // These two count only for a bill that is new.
    Currency unitPrice;
    Currency sum;
};

/// The folder of those files: the option `CostTempPath`.
QString GetCostTempPath();

} // namespace kovalt
