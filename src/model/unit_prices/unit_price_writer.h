#pragma once

#include "libraries/unit_prices/unit_price_listener.h"
#include "platform/strings.h"

namespace kovalt {

class TKvUnitPriceLib;
class TProjectGLJ;

// The properties of a project that its unit-price file keeps too.
inline const QString kFeeTaxFileProperty = u"FeeTaxFile"_s;
inline const QString kMachineBBFeeRateProperty = u"MachineBBFeeRate"_s;

/// Writes one change of a project into its unit-price file, and tells everyone who has the file open.
/// A change that the file holds already is dropped. Throws EKvUnitPriceLib for a row whose resource is nowhere.
void WriteSharedChange(TKvUnitPriceLib& file, const TProjectGLJ& resources, const SharedPriceChange& change);

} // namespace kovalt
