#include "foundation/settings/product_texts.h"

#include "foundation/constants.h"
#include "foundation/settings/config_info.h"
#include "platform/ini_file.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr QStringView kKeyNames[] = {u"Title",       u"MakerLine", u"Company",      u"Copyright",    u"QQ",
                                     u"SupportMail", u"WebSite",   u"TutorialsURL", u"HelpCenterURL"};

} // namespace

QString ProductText(ProductKey key)
{
    const IniFile ini(TKvConfigInfo::GetIniFileName());
    const QString text = ini.ReadString(u"Product", kKeyNames[static_cast<int>(key)]);
    return text.isEmpty() && key == ProductKey::Title ? u"Kovalt公路工程造价软件"_s : text;
}

QString ApplicationTitle()
{
    return u"%1(%2)"_s.arg(ProductText(ProductKey::Title), ProductEditionName);
}

} // namespace kovalt
