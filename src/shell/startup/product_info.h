#pragma once

#include <QString>
#include <QUrl>

namespace kovalt {

/// The keys of section [Product] in "Kovalt.ini", which whoever installs the program may fill in.
enum class ProductKey { Title, MakerLine, Company, Copyright, QQ, SupportMail, WebSite, TutorialsURL, HelpCenterURL };

/// Only the title has a default. What is empty is not shown.
QString ProductText(ProductKey key);
/// The product's title with its edition.
QString ApplicationTitle();

/// An address of the settings, which may be relative to `WebBaseURL`. Empty unless it is an http or https one.
QUrl WebAddress(const QString& address);
/// In the user's browser; says so when that fails.
void OpenWebPage(const QUrl& url);

} // namespace kovalt
