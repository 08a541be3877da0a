/*
 * Turns a keyword into an address below the knowledge base's own and opens it from a small line
 * edit, on Enter or on a click on the icon.
 */
#include "shell/main_window/web_search.h"

#include "foundation/settings/config_info.h"
#include "platform/strings.h"
#include "shell/startup/product_info.h"

#include <QAction>
#include <QLineEdit>

namespace kovalt {
namespace {

constexpr int kBoxWidth = 200;

} // namespace

QUrl KnowledgeBaseSearchUrl(const QString& baseAddress, const QString& keyword)
{
    QUrl url = WebAddress(baseAddress);
    if (const QString word = keyword.trimmed(); !word.isEmpty() && !url.isEmpty()) {
        // The keyword becomes one path segment: with the base path /kb/ and the word a/b the
        // result is /kb/search/a%2Fb. StrictMode takes the path as already encoded; the default
        // mode would encode the percent sign again.
        const QString base = url.adjusted(QUrl::StripTrailingSlash).path(QUrl::FullyEncoded);
        url.setPath(base + u"/search/"_s + QString::fromLatin1(QUrl::toPercentEncoding(word)), QUrl::StrictMode);
    }
    return url;
}

QWidget* CreateWebSearchBox()
{
    const QString address = GetConfigInfo().GetKnowledgeBaseURL();
    if (WebAddress(address).isEmpty())
        return nullptr;

    auto* edit = new QLineEdit;
    edit->setObjectName(u"edtWebSearch"_s);
    edit->setPlaceholderText(u"请输入关键字"_s);
    edit->setFixedWidth(kBoxWidth);
    edit->setFocusPolicy(Qt::ClickFocus);
    // The address is copied into the handler, so a box keeps the one it was created with.
    const auto search = [edit, address] { OpenWebPage(KnowledgeBaseSearchUrl(address, edit->text())); };
    const QAction* button = edit->addAction(QIcon::fromTheme(u"edit-find"_s), QLineEdit::TrailingPosition);
    QObject::connect(button, &QAction::triggered, edit, search);
    QObject::connect(edit, &QLineEdit::returnPressed, edit, search);
    return edit;
}

} // namespace kovalt
