#pragma once

#include "model/bills/page/zero_bills.h"

#include <functional>

class QWidget;

namespace kovalt {

class TKvProject;

enum class ShowWhen { Found, Always };

/// Lists the bills that the scan finds. A check only shows them; a clean-up can ignore some, locate one with
/// `locate`, and delete the others. True when bills were found.
bool ShowZeroBills(TKvProject& project, ZeroBillsScan scan, ShowWhen when, QWidget* parent,
                   std::function<void(int billId)> locate = {});

} // namespace kovalt
