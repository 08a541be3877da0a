#pragma once

#include <QString>

namespace kovalt {

// Posts the event to the setting UsageCounterURL, if there is one. Returns at once; the outcome is ignored.
void SendUsageCount(const QString& eventCode);

} // namespace kovalt
