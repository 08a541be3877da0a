#pragma once

#include <QStringList>

namespace kovalt {

/// What a user types to search for a name: words between blanks and "+".
QStringList SplitSearchWords(const QString& text);
/// Case counts.
bool ContainsAllWords(const QString& text, const QStringList& words);

} // namespace kovalt
