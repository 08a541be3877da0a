#pragma once

#include "foundation/settings/product_texts.h"

#include <QUrl>

namespace kovalt {

/// An address of the settings, which may be relative to `WebBaseURL`. Empty unless it is an http or https one.
QUrl WebAddress(const QString& address);
/// In the user's browser; says so when that fails.
void OpenWebPage(const QUrl& url);

} // namespace kovalt
