#pragma once

#include "model/details/base_tree.h"

namespace kovalt {

/// The parcels of a land-compensation bill. Their quantity is the area, and their price comes from the chain of
/// compensations, taxes and fees of the project's standard.
class TGCTree : public TBaseTree
{
public:
    /// Takes the project's management rate as it is now.
    TGCTree(TKvProject& project, int billId);

    /// The fee for reclaiming farmland in the row's region, per mu.
    double AssartFee(const DetailRecord& row) const;
    /// The fee for restoring forest of the row's class, per mu.
    double ForestFee(const DetailRecord& row) const;
    static double SurveyFee(double area);

protected:
    void Price(DetailRecord& row) override;

private:
    class FeeChain;

    double m_manageRate;
};

} // namespace kovalt
