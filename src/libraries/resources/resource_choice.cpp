/*
 * Decides what a resource picker may open, tick and list. ResourceLimits holds the caller's
 * demands, with special rules when a mix is wanted; ResourceQuery adds the user's filters and
 * tests one record at a time.
 */
#include "libraries/resources/resource_choice.h"

#include "foundation/resources/resource_types.h"
#include "foundation/text/search_words.h"
#include "libraries/resources/user_lib_records.h"

namespace kovalt {
namespace {

constexpr int kReadyMixed = static_cast<int>(MaterialCategory::ReadyMixedConcrete);
// From the category of a concrete to that of the same concrete, bought.
constexpr int kToBoughtCategory = 8;

} // namespace

bool ResourceLimits::WantsMix() const
{
    return type == static_cast<int>(ResourceType::SemiFinished);
}

int ResourceLimits::StartDetailType() const
{
    // A start category of 0 stays 0, as adding the offset would turn "no category" into category
    // 8.
    return detailType > 0 && WantsMix() && calculateType == kReadyMixed ? detailType + kToBoughtCategory : detailType;
}

bool ResourceLimits::FixesMaterialCategory() const
{
    return calculateType > 0 || (detailType > 0 && WantsMix());
}

bool ResourceLimits::MayEnter(int nodeType) const
{
    return type == 0 || nodeType == 0 || nodeType == type;
}

bool ResourceLimits::MayTick(const LibraryResourceRecord& resource) const
{
    return !WantsMix() || resource.Type() == type || resource.CalculateType() == kReadyMixed;
}

bool ResourceQuery::Accepts(const LibraryResourceRecord& resource) const
{
    if (materialCategory > 0) {
        // A chosen material category must match exactly. Without one, a mix request that names no
        // category takes only resources whose CalculateType is not above 0.
        if (resource.CalculateType() != materialCategory)
            return false;
    } else if (limits.WantsMix() && limits.calculateType < 1 && resource.CalculateType() > 0) {
        return false;
    }
    // The origin is tested first, so that the cast is reached only when the records come from the
    // user's library.
    if (origin != OriginFilter::All &&
        static_cast<const UserResourceRecord&>(resource).NotLocal() != (origin == OriginFilter::Imported))
        return false;
    return resource.Code().contains(code) && ContainsAllWords(resource.Name(), nameWords);
}

} // namespace kovalt
