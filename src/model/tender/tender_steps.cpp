#include "model/tender/tender_steps.h"

#include <cmath>

namespace kovalt {
namespace {

// Coefficients move in thousandths, and none may reach 0.
constexpr double kPerMille = 1000;
constexpr long kLeastPerMille = 1;

long PerMille(double coefficient)
{
    return static_cast<long>(std::trunc(std::round(coefficient * kPerMille * 1000) / 1000));
}

} // namespace

void TMinTenderPriceList::Add(int billId, double step, double coefficient)
{
    if (step > 0)
        m_steps.push_back({billId, step, coefficient});
}

TMinTenderPrice* TMinTenderPriceList::FindBest(double difference)
{
    const bool down = difference < 0;
    const double room = std::abs(difference);
    TMinTenderPrice* best = nullptr;
    for (TMinTenderPrice& entry : m_steps) {
        const long perMille = PerMille(entry.coefficient);
        const bool mayMove = down ? perMille > kLeastPerMille : perMille >= kLeastPerMille;
        if (entry.step < room && mayMove && (!best || entry.step > best->step))
            best = &entry;
    }
    return best;
}

} // namespace kovalt
