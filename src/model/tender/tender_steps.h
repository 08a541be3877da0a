#pragma once

#include <cstddef>
#include <vector>

namespace kovalt {

/// A move that the fine adjustment may make on a leaf bill: by how much its bid changes when its coefficient moves by
/// one thousandth.
struct TMinTenderPrice
{
    int billId = 0;
    double step = 0; // yuan
    double coefficient = 1;
};

/// The moves of one fine adjustment, in the order in which they were found. All are added before the first is taken.
class TMinTenderPriceList
{
public:
    /// Keeps only moves that change the bid.
    void Add(int billId, double step, double coefficient);
    /// The largest move smaller than the difference, the first of equal ones, among those that leave the coefficient
    /// at 0.001 or more when they go the difference's way. Null when there is none. The difference may only shrink
    /// from one call to the next.
    TMinTenderPrice* FindBest(double difference);

private:
    std::vector<TMinTenderPrice> m_steps;
    // The moves by falling step, and the first that may still be taken: one that is passed over never fits again.
    std::vector<std::size_t> m_bySize;
    std::size_t m_next = 0;
    bool m_sorted = false;
};

} // namespace kovalt
