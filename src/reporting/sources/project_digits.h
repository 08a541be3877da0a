#pragma once

#include <QString>

// A project's figures have as many decimals as its settings say, and a report that printed fewer would not add up.

namespace kovalt {

class TKvDigitManager;
class TKvProject;
struct ReportTemplate;

/// One row, with a column for each digit setting.
inline constexpr QStringView kDigitsTable = u"ReportDigits";

void BuildDigitsTable(TKvProject& project);

/// An item that is named after a digit setting, such as "UnitPriceDigit", takes it as its precision.
void ApplyProjectDigits(ReportTemplate& report, const TKvDigitManager& digits);

} // namespace kovalt
