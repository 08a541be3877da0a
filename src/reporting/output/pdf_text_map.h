#pragma once

#include "reporting/engine/page/page_item.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>

#include <bitset>
#include <map>

namespace kovalt {

/// The characters that the pages of a PDF print, by the report font that draws them.
class PrintedCharacters
{
public:
    PrintedCharacters() = default;
    PrintedCharacters(const PrintedCharacters&) = delete;
    PrintedCharacters& operator=(const PrintedCharacters&) = delete;

    void Add(const TPageItem& page);

    /// Each character under whose name a PDF from QPdfWriter would give a glyph that stands for another character
    /// here, with that other one.
    QHash<char16_t, char16_t> Misnamed() const;

private:
    using Characters = std::bitset<0x10000>;

    void Add(const QString& text, const TFontRec& font);

    using Font = std::pair<QString, bool>; // name and boldness
    std::map<Font, Characters> m_byFont;
    std::pair<const Font, Characters>* m_last = nullptr;
};

/// Makes the text of a PDF from QPdfWriter read as what was printed.
///
/// Where characters share a glyph, Qt names it after the lowest of them. Chinese fonts draw the dictionary radicals
/// with the glyphs of common characters and the wave dash with that of the full-width tilde, so 工, 金 and 页 would be
/// found, and copied, as radicals, and "K0+000～K4+200" with a wave dash. Such a glyph is named after the character
/// that was printed; where a radical pasted from elsewhere and its common character are both printed, after the common
/// one. The corrections have the same length, which leaves the file's offsets valid, so they are made in place, reading
/// the file a piece of `pieceBytes` at a time.
void NamePrintedCharacters(QIODevice& pdf, const PrintedCharacters& printed, qint64 pieceBytes = 4 << 20);

} // namespace kovalt
