#pragma once

#include <QMetaObject>

namespace kovalt {
class TKvBillsData;
} // namespace kovalt

namespace kovalt::bench {

/// Counts the full calculations of a project's bills while it lives.
class CalculationCounter
{
public:
    explicit CalculationCounter(TKvBillsData& bills);
    ~CalculationCounter();
    CalculationCounter(const CalculationCounter&) = delete;
    CalculationCounter& operator=(const CalculationCounter&) = delete;

    double Count() const;

private:
    int m_notices = 0;
    QMetaObject::Connection m_counting;
};

} // namespace kovalt::bench
