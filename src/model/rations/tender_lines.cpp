/*
 * Works out the bid price and bid quantity of resource lines from their budget price and quantity.
 * Resources marked as not tendered keep a coefficient of 1 in both methods.
 */
#include "data/dataset/guards.h"
#include "foundation/numbers/rounding.h"
#include "model/rations/glj_data.h"
#include "model/resources/project_glj_record.h"

namespace kovalt {
namespace {

// Bid quantities are kept to four decimals, whatever the project's digits.
constexpr int kTenderQuantityDigits = 4;

} // namespace

// Types without a coefficient of their own get 1, which leaves their quantity unchanged.
double TenderCoefficients::Of(ResourceType type) const
{
    switch (type) {
    case ResourceType::Labour:
        return labour;
    case ResourceType::Material:
        return material;
    case ResourceType::Machine:
        return machine;
    default:
        return 1;
    }
}

void TKvGLJData::SetTenderLinePrices(double priceCoefficient)
{
    const BulkUpdate bulk(m_lines);
    for (TKvGLJRecord& line : m_lines.Records()) {
        const TKvProjectGLJRecord* resource = ResourceOf(line);
        const double coefficient = resource && resource->NotTender() ? 1 : priceCoefficient;
        // Unlike the project resource's, the line's bid price is not rounded to the price digits.
        line.SetTenderPrice(Currency::FromFloat(line.BudgetPrice().ToExtended() * coefficient));
        line.SetTenderQuantity(line.Quantity());
    }
}

// Replaces the bid quantities of one bill's lines, always starting from the line's own quantity,
// so applying it twice does not compound.
void TKvGLJData::ApplyTenderCoefficients(int billId, const TenderCoefficients& coefficients)
{
    for (TKvGLJRecord& line : GetLinesOfBill(billId)) {
        const double coefficient = coefficients.Of(line.GetResourceType());
        const TKvProjectGLJRecord* resource = ResourceOf(line);
        // An unchanged quantity is copied without rounding: 1.234567 stays as it is, while a
        // coefficient of 1.1 turns it into 1.358.
        if (coefficient == 1 || (resource && resource->NotTender()))
            line.SetTenderQuantity(line.Quantity());
        else
            line.SetTenderQuantity(RoundToDigits(line.Quantity() * coefficient, kTenderQuantityDigits));
    }
}

} // namespace kovalt
