#include "calculation_counter.h"

#include "model/bills/bills_data.h"

namespace kovalt::bench {

CalculationCounter::CalculationCounter(TKvBillsData& bills)
    : m_counting(QObject::connect(&bills, &TKvBillsData::Calculated, [this] { ++m_notices; }))
{
}

CalculationCounter::~CalculationCounter()
{
    QObject::disconnect(m_counting);
}

// A full calculation announces the totals twice, once before its formulas settle and once after; the recalculation
// of a few bills announces them once, and shows as a half.
double CalculationCounter::Count() const
{
    return m_notices / 2.0;
}

} // namespace kovalt::bench
