#include "foundation/settings/settings.h"

#include "platform/errors.h"
#include "platform/log.h"

#include <QFileInfo>

#include <stdexcept>
#include <utility>

namespace kovalt {
namespace {

Settings* g_current = nullptr;

Settings& Current()
{
    if (!g_current)
        throw std::logic_error("The settings were asked for while no Settings object exists");
    return *g_current;
}

void CreateFileIfMissing(const TKvConfigInfo& config)
{
    try {
        if (!QFileInfo::exists(TKvConfigInfo::GetIniFileName()))
            config.Save();
    } catch (const FileError& error) {
        // The defaults work without the file.
        LogError(error.Message());
    }
}

} // namespace

Settings::Settings()
    : m_previous(std::exchange(g_current, this))
{
}

Settings::~Settings()
{
    g_current = m_previous;
}

TKvConfigInfo& Settings::Config()
{
    if (!m_config) {
        m_config.emplace().LoadFromFile(TKvConfigInfo::GetIniFileName());
        CreateFileIfMissing(*m_config);
    }
    return *m_config;
}

TKvDigitConfigInfo& Settings::Digits()
{
    return m_digits ? *m_digits : m_digits.emplace();
}

TKvConfigInfo& GetConfigInfo()
{
    return Current().Config();
}

TKvDigitConfigInfo& DigitConfigInfo()
{
    return Current().Digits();
}

} // namespace kovalt
