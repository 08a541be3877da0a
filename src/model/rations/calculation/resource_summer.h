#pragma once

#include "model/rations/glj_data.h"

#include <QHash>

namespace kovalt {

/// Sums the lines of rations. It keeps the digits, the operators' wage and the machines as it found them, so it
/// lives for one calculation.
class ResourceSummer
{
public:
    ResourceSummer(TKvProject& project, Side side);

    TKvRationResourceSums Sum(int rationId);
    /// The line's quantity as it counts.
    double QuantityOf(const TKvGLJRecord& line) const;

    struct ShiftInputs
    {
        double operatorDays = 0;
        double electricity = 0;
    };
    /// Zeros for a resource that is no machine of the project.
    ShiftInputs InputsOf(int machineId);

private:
    TKvProject& m_project;
    const TKvGLJData& m_lines;
    Side m_side;
    int m_quantityDigits;
    int m_priceDigits;
    Currency m_operatorWage; // the budget's, on the tender side too
    QHash<int, ShiftInputs> m_machines;
};

} // namespace kovalt
