/*
 * Gathers the numbered columns of a coefficient record into arrays of rules, stepping from the
 * first rule's columns by a fixed distance.
 */
#include "libraries/rations/ration_lib_records.h"

namespace kovalt {
namespace {

/// The same column of a later rule.
template <typename Column>
Column Shifted(Column column, int distance)
{
    column.index += distance;
    return column;
}

} // namespace

std::array<TrlCoelistRecord::ResourceRule, 10> TrlCoelistRecord::ResourceRules() const
{
    std::array<ResourceRule, 10> rules;
    for (int distance = 0; ResourceRule & rule : rules) {
        rule = {Get(Shifted(Col::GLJ1, distance)), Get(Shifted(Col::Count1, distance)),
                Get(Shifted(Col::Type1, distance))};
        // One resource rule is three columns wide, so the third is read at distance 6. This holds
        // only while each rule declares its columns in the same order with nothing between.
        distance += Col::GLJ2 - Col::GLJ1;
    }
    return rules;
}

std::array<TrlCoelistRecord::ExpressionRule, 5> TrlCoelistRecord::ExpressionRules() const
{
    std::array<ExpressionRule, 5> rules;
    for (int distance = 0; ExpressionRule & rule : rules) {
        rule = {Get(Shifted(Col::Expression1, distance)), Get(Shifted(Col::Value1, distance)),
                Get(Shifted(Col::Min1, distance)), Get(Shifted(Col::Max1, distance))};
        // Four columns here, so the fifth rule starts at distance 16.
        distance += Col::Expression2 - Col::Expression1;
    }
    return rules;
}

} // namespace kovalt
