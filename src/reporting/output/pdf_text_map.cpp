#include "reporting/output/pdf_text_map.h"

#include "reporting/engine/page/report_fonts.h"

#include <QHash>
#include <QRawFont>

#include <algorithm>

namespace kovalt {

namespace {

constexpr char16_t kFirstRadical = 0x2E80;
constexpr char16_t kLastRadical = 0x2FDF;
constexpr char16_t kFirstCharacter = 0x4E00;
constexpr char16_t kLastCharacter = 0x9FFF;

QString Run(char16_t first, char16_t last)
{
    QString text;
    for (char16_t code = first; code <= last; ++code)
        text += QChar(code);
    return text;
}

QByteArray HexCode(char16_t code)
{
    return '<' + QByteArray::number(code, 16).toUpper() + '>';
}

QHash<QByteArray, QByteArray> FindSharedGlyphs()
{
    QHash<QByteArray, QByteArray> characters;
    for (const QString& name : {u"黑体"_s, u"宋体"_s}) {
        const QRawFont font = QRawFont::fromFont(ReportQFont({.Name = name}));
        const QList<quint32> radicals = font.glyphIndexesForString(Run(kFirstRadical, kLastRadical));
        const QList<quint32> glyphs = font.glyphIndexesForString(Run(kFirstCharacter, kLastCharacter));
        for (qsizetype radical = 0; radical < radicals.size(); ++radical) {
            if (const qsizetype found = glyphs.indexOf(radicals[radical]); found >= 0 && radicals[radical] != 0)
                characters.insert(HexCode(kFirstRadical + radical), HexCode(kFirstCharacter + found));
        }
    }
    return characters;
}

} // namespace

void NameRadicalsAsCharacters(QByteArray& pdf)
{
    static const QHash<QByteArray, QByteArray> characters = FindSharedGlyphs();
    constexpr qsizetype kCodeLength = 6;

    // In a font's table, lines read "<first glyph> <last glyph> [<character> <character> ...]".
    for (qsizetype at = 0; (at = pdf.indexOf(" beginbfrange\n", at)) >= 0;) {
        const qsizetype end = pdf.indexOf("endbfrange", at);
        if (end < 0)
            return;
        for (bool inList = false; at < end; ++at) {
            const char byte = pdf.at(at);
            inList = byte == '[' || (inList && byte != ']');
            if (!inList || byte != '<')
                continue;
            if (const auto found = characters.constFind(pdf.mid(at, kCodeLength)); found != characters.cend())
                std::ranges::copy(*found, pdf.begin() + at);
        }
    }
}

} // namespace kovalt
