#pragma once

#include "foundation/settings/config_info.h"
#include "foundation/settings/digit_config.h"

#include <optional>

namespace kovalt {

// Owns what GetConfigInfo and DigitConfigInfo give. A program's main creates one after seeding the user's folder.
// A newer one hides an older one for as long as it lives. Each file is read on first use.
class Settings
{
public:
    Settings();
    ~Settings();
    Q_DISABLE_COPY_MOVE(Settings)

    TKvConfigInfo& Config();
    TKvDigitConfigInfo& Digits();

private:
    Settings* m_previous;
    std::optional<TKvConfigInfo> m_config;
    std::optional<TKvDigitConfigInfo> m_digits;
};

} // namespace kovalt
