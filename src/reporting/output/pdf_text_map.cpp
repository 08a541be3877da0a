#include "reporting/output/pdf_text_map.h"

#include "platform/errors.h"
#include "reporting/engine/page/report_fonts.h"

#include <QRawFont>

#include <algorithm>
#include <memory>

namespace kovalt {

namespace {

constexpr char32_t kCharacterCount = 0x10000;

bool IsSurrogate(char32_t code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

/// Which glyph a font draws each character with, and after which character Qt names each glyph.
struct GlyphNames
{
    QRawFont font;
    QHash<quint32, char16_t> lowestOf;
};

GlyphNames FindGlyphNames(const QString& fontName, bool bold)
{
    constexpr int kBold = 700;
    GlyphNames names{QRawFont::fromFont(ReportQFont({.Name = fontName, .Weight = bold ? kBold : 400})), {}};
    QString characters;
    for (char32_t code = 1; code < kCharacterCount; ++code) {
        if (!IsSurrogate(code))
            characters += QChar(static_cast<char16_t>(code));
    }
    const QList<quint32> glyphs = names.font.glyphIndexesForString(characters);
    for (qsizetype at = 0; at < glyphs.size() && at < characters.size(); ++at) {
        if (glyphs[at] != 0 && !names.lowestOf.contains(glyphs[at]))
            names.lowestOf.insert(glyphs[at], characters[at].unicode());
    }
    return names;
}

/// Worked out once for each font, since it asks the font about every character.
const GlyphNames& GlyphNamesOf(const std::pair<QString, bool>& font)
{
    static std::map<std::pair<QString, bool>, std::unique_ptr<const GlyphNames>> known;
    std::unique_ptr<const GlyphNames>& names = known[font];
    if (!names)
        names = std::make_unique<const GlyphNames>(FindGlyphNames(font.first, font.second));
    return *names;
}

/// The radicals that text pasted from other PDFs brings are compatibility forms of common characters, drawn with the
/// same glyph. Where the file prints the common character too, the glyph reads as that.
char16_t OrdinaryForm(char16_t character, quint32 glyph, const GlyphNames& names,
                      const std::bitset<kCharacterCount>& printed)
{
    const QString ordinary = QChar(character).decomposition();
    if (ordinary.size() != 1 || !printed.test(ordinary.front().unicode()))
        return character;
    const QList<quint32> drawnWith = names.font.glyphIndexesForString(ordinary);
    return drawnWith.value(0) == glyph ? ordinary.front().unicode() : character;
}

QByteArray HexCode(char16_t code)
{
    return '<' + QByteArray::number(code, 16).toUpper().rightJustified(4, '0') + '>';
}

const QByteArray kTableStart = " beginbfrange\n"_ba;
const QByteArray kTableEnd = "endbfrange"_ba;

/// Where the characters of each font's glyphs are listed: from the start of the table to its end, in bytes from the
/// start of the file. The file is read a piece at a time, each with the end of the one before, so that a word cut
/// between two pieces is still found.
std::vector<std::pair<qint64, qint64>> FontTables(QIODevice& pdf, qint64 pieceBytes)
{
    const qsizetype overlap = std::max(kTableStart.size(), kTableEnd.size()) - 1;
    std::vector<std::pair<qint64, qint64>> tables;
    constexpr qint64 kOutside = -1;
    qint64 begun = kOutside; // where the table that is being read starts
    if (!pdf.seek(0))
        throw FileError(u"无法读取生成的 PDF 文件。"_s);
    QByteArray bytes;
    qint64 offset = 0; // of the first byte in bytes
    qsizetype searched = 0;
    while (true) {
        const QByteArray piece = pdf.read(pieceBytes);
        if (piece.isEmpty())
            break;
        bytes += piece;
        // Every word that ends in the new bytes, in order.
        for (qsizetype at = searched;;) {
            const bool inTable = begun != kOutside;
            const QByteArray& word = inTable ? kTableEnd : kTableStart;
            at = bytes.indexOf(word, at);
            if (at < 0)
                break;
            if (inTable) {
                tables.emplace_back(begun, offset + at);
                begun = kOutside;
            } else {
                begun = offset + at;
            }
            at += word.size();
            searched = at;
        }
        const qsizetype kept = std::min(overlap, bytes.size() - searched);
        offset += bytes.size() - kept;
        bytes = bytes.right(kept);
        searched = 0;
    }
    return tables;
}

/// In a font's table, lines read "<first glyph> <last glyph> [<character> <character> ...]". Whether any changed.
bool CorrectTable(QByteArray& table, const QHash<QByteArray, QByteArray>& corrections)
{
    constexpr qsizetype kCodeLength = 6;
    bool changed = false;
    bool inList = false;
    for (qsizetype at = 0; at < table.size(); ++at) {
        const char byte = table.at(at);
        inList = byte == '[' || (inList && byte != ']');
        if (!inList || byte != '<')
            continue;
        if (const auto found = corrections.constFind(table.mid(at, kCodeLength)); found != corrections.cend()) {
            std::ranges::copy(*found, table.begin() + at);
            changed = true;
        }
    }
    return changed;
}

} // namespace

void PrintedCharacters::Add(const TPageItem& page)
{
    for (const TOutputCellRecord& cell : page.Cells)
        Add(cell.Text, cell.Font);
    for (const PageGraphic& graphic : page.Graphics) {
        if (const auto* chart = std::get_if<TStatisticGraphic>(&graphic.Content)) {
            const ChartSettings& settings = chart->Settings;
            Add(settings.Title, settings.TitleFont);
            Add(settings.XTitle, settings.XTitleFont);
            Add(settings.YTitle, settings.YTitleFont);
            Add(chart->SeriesNames.join(QString()), settings.LabelFont);
        }
    }
}

void PrintedCharacters::Add(const QString& text, const TFontRec& font)
{
    if (text.isEmpty())
        return;
    // Cell after cell has the same font.
    if (!m_last || m_last->first.first != font.Name || m_last->first.second != font.IsBold())
        m_last = &*m_byFont.try_emplace({font.Name, font.IsBold()}).first;
    for (const QChar character : text)
        m_last->second.set(character.unicode());
}

QHash<char16_t, char16_t> PrintedCharacters::Misnamed() const
{
    Characters all;
    for (const auto& [font, characters] : m_byFont)
        all |= characters;
    // A glyph's name serves every font of the file, so a character that some font draws with a glyph of its own keeps
    // its name everywhere.
    Characters keepsOwnName;
    QHash<char16_t, char16_t> renamed;
    for (const auto& [font, characters] : m_byFont) {
        QString printed;
        for (char32_t code = 0; code < kCharacterCount; ++code) {
            if (characters.test(code) && !IsSurrogate(code))
                printed += QChar(static_cast<char16_t>(code));
        }
        const GlyphNames& names = GlyphNamesOf(font);
        const QList<quint32> glyphs = names.font.glyphIndexesForString(printed);
        for (qsizetype at = 0; at < glyphs.size() && at < printed.size(); ++at) {
            const char16_t name = names.lowestOf.value(glyphs[at], printed[at].unicode());
            const char16_t meant = OrdinaryForm(all.test(name) ? name : printed[at].unicode(), glyphs[at], names, all);
            if (meant == name)
                keepsOwnName.set(name);
            else
                renamed.insert(name, meant);
        }
    }
    for (auto found = renamed.begin(); found != renamed.end();) {
        if (keepsOwnName.test(found.key()))
            found = renamed.erase(found);
        else
            ++found;
    }
    return renamed;
}

void NamePrintedCharacters(QIODevice& pdf, const PrintedCharacters& printed, qint64 pieceBytes)
{
    QHash<QByteArray, QByteArray> corrections;
    const QHash<char16_t, char16_t> misnamed = printed.Misnamed();
    for (auto found = misnamed.cbegin(); found != misnamed.cend(); ++found)
        corrections.insert(HexCode(found.key()), HexCode(found.value()));
    if (corrections.isEmpty())
        return;

    for (const auto& [begin, end] : FontTables(pdf, pieceBytes)) {
        if (!pdf.seek(begin))
            throw FileError(u"无法读取生成的 PDF 文件。"_s);
        QByteArray table = pdf.read(end - begin);
        if (table.size() != end - begin)
            throw FileError(u"无法读取生成的 PDF 文件。"_s);
        if (CorrectTable(table, corrections) && !(pdf.seek(begin) && pdf.write(table) == table.size()))
            throw FileError(u"无法写入生成的 PDF 文件。"_s);
    }
}

} // namespace kovalt
