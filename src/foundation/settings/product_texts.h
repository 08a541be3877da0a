#pragma once

#include <QString>

namespace kovalt {

/// The keys of section [Product] in "Kovalt.ini", which whoever installs the program may fill in.
enum class ProductKey { Title, MakerLine, Company, Copyright, QQ, SupportMail, WebSite, TutorialsURL, HelpCenterURL };

/// Only the title has a default. What is empty is not shown.
QString ProductText(ProductKey key);
/// The product's title with its edition.
QString ApplicationTitle();

} // namespace kovalt
