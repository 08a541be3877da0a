#include "model/tender/tender_steps.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kovalt {
namespace {

// Coefficients move in thousandths, and none may reach 0.
constexpr double kPerMille = 1000;
constexpr long kLeastPerMille = 1;

// Coefficients carry three decimals, and 0.933 × 1000 must not truncate to 932.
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
    if (!m_sorted) {
        m_bySize.resize(m_steps.size());
        std::iota(m_bySize.begin(), m_bySize.end(), 0);
        std::ranges::stable_sort(m_bySize, std::greater(), [this](std::size_t i) { return m_steps[i].step; });
        m_sorted = true;
    }
    const bool down = difference < 0;
    const double room = std::abs(difference);
    // The room only shrinks, and a coefficient only leaves the range it may move in: what does not fit now never will.
    for (; m_next < m_bySize.size(); ++m_next) {
        TMinTenderPrice& entry = m_steps[m_bySize[m_next]];
        const long perMille = PerMille(entry.coefficient);
        const bool mayMove = down ? perMille > kLeastPerMille : perMille >= kLeastPerMille;
        if (entry.step < room && mayMove)
            return &entry;
    }
    return nullptr;
}

} // namespace kovalt
