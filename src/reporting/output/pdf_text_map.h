#pragma once

#include <QByteArray>

namespace kovalt {

/// Makes the text of a PDF from QPdfWriter searchable.
///
/// Where characters share a glyph, Qt names it after the lowest of them. Chinese fonts draw the dictionary radicals
/// with the glyphs of common characters, so 工, 金 and 页 would be found, and copied, as radicals. The corrections have
/// the same length, which leaves the file's offsets valid.
void NameRadicalsAsCharacters(QByteArray& pdf);

} // namespace kovalt
