/*
 * Turns addresses from the settings into web links and opens them in the browser.
 */
#include "shell/startup/product_info.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "platform/strings.h"

#include <QDesktopServices>

namespace kovalt {

QUrl WebAddress(const QString& address)
{
    if (address.isEmpty())
        return {};
    // A relative address is completed from the base, while one with its own scheme replaces it.
    const QUrl url = QUrl(GetConfigInfo().GetWebBaseURL()).resolved(QUrl(address));
    const bool isWeb = url.scheme() == u"http" || url.scheme() == u"https";
    // Other schemes or a missing host give an empty URL, which OpenWebPage answers with the
    // warning.
    return url.isValid() && isWeb && !url.host().isEmpty() ? url : QUrl();
}

void OpenWebPage(const QUrl& url)
{
    if (url.isEmpty() || !QDesktopServices::openUrl(url))
        ShowWarningMessage(u"抱歉！暂时无法打开此站点。请联系Tarnex客服。"_s);
}

} // namespace kovalt
