/*
 * Builds the titles book by book into two lists and joins them, so that official titles come
 * before samples.
 */
#include "libraries/rations/standard_libs.h"

#include "platform/strings.h"

namespace kovalt {

QStringList StandardLibTitles(std::optional<StandardLibKind> kind, StandardLibEdition edition)
{
    QStringList books = {u"预算定额"_s, u"概算定额"_s, u"估算指标"_s};
    // The enumerators index the list above, so both must keep the same order.
    if (kind)
        books = {books[static_cast<int>(*kind)]};

    QStringList official;
    QStringList samples;
    for (const QString& book : books) {
        official << u"部颁公路工程%1(%2)"_s.arg(book).arg(static_cast<int>(edition));
        samples << u"示例"_s + book;
    }
    return official + samples;
}

} // namespace kovalt
