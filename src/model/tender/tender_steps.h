#pragma once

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

/// The moves of one fine adjustment, in the order in which they were found.
class TMinTenderPriceList
{
public:
    /// Keeps only moves that change the bid.
    void Add(int billId, double step, double coefficient);
    /// The largest move below the difference that leaves the coefficient at 0.001 or more, the first of equal ones.
    /// Null when there is none.
    TMinTenderPrice* FindBest(double difference);

private:
    std::vector<TMinTenderPrice> m_steps;
};

} // namespace kovalt
