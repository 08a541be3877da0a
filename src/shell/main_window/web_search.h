#pragma once

#include <QUrl>

class QWidget;

namespace kovalt {

/// The knowledge base's page for a keyword, or its front page for none.
QUrl KnowledgeBaseSearchUrl(const QString& baseAddress, const QString& keyword);

/// A box that searches the knowledge base in the user's browser; null while that has no address.
QWidget* CreateWebSearchBox();

} // namespace kovalt
