#include "shell/startup/product_info.h"

#include "foundation/constants.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "platform/ini_file.h"

#include <QDesktopServices>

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

QUrl WebAddress(const QString& address)
{
    if (address.isEmpty())
        return {};
    const QUrl url = QUrl(GetConfigInfo().GetWebBaseURL()).resolved(QUrl(address));
    const bool isWeb = url.scheme() == u"http" || url.scheme() == u"https";
    return url.isValid() && isWeb && !url.host().isEmpty() ? url : QUrl();
}

void OpenWebPage(const QUrl& url)
{
    if (url.isEmpty() || !QDesktopServices::openUrl(url))
        ShowWarningMessage(u"抱歉！暂时无法打开此站点。请联系Tarnex客服。"_s);
}

} // namespace kovalt
