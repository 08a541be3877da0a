#include "foundation/text/search_words.h"

#include <algorithm>

namespace kovalt {

QStringList SplitSearchWords(const QString& text)
{
    return QString(text).replace(u'+', u' ').simplified().split(u' ', Qt::SkipEmptyParts);
}

bool ContainsAllWords(const QString& text, const QStringList& words)
{
    return std::ranges::all_of(words, [&](const QString& word) { return text.contains(word); });
}

} // namespace kovalt
