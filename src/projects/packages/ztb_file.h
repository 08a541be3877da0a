#pragma once

#include <QString>

#include <vector>

namespace kovalt {

// The package in which fixed bills go from the owner to the bidders and back: a small header, then the section's
// fixed-bills file and its fee-rate and unit-price files, each with its name, kind and size.
struct StaticBillsRecord
{
    // Empty for the first record, the section itself.
    QString name;
    // The data file's kind index: 2 fee-rate, 3 unit-price, 7 fixed bills.
    int kindIndex = 0;
    QString fileName;
};

constexpr int kFeeRateKindIndex = 2;
constexpr int kUnitPriceKindIndex = 3;
constexpr int kFixedBillsKindIndex = 7;

// Writes through a sibling: a failure leaves no package and an older one as it was. Throws Error.
void WriteStaticBillsPackage(const QString& target, const std::vector<StaticBillsRecord>& records);

// Writes every record into `folder`, under the base of its stored name made harmless; the first record is named
// `firstName`. A record that claims more bytes than the package holds, or a package without records, throws Error
// with a message for the user. A user who stops the progress window shown makes it throw Abort.
std::vector<StaticBillsRecord> ReadStaticBillsPackage(const QString& package, const QString& folder,
                                                      const QString& firstName);

} // namespace kovalt
