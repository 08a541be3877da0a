#pragma once

#include <QByteArray>
#include <QString>

// Text at the edges of the program: GBK, byte lengths and byte order.

namespace kovalt {

// A character that GBK lacks becomes "?", except ² and ³, which become their digits.
QByteArray ToGbk(QStringView text);
// The same at the end of `bytes`, whose room is kept from call to call: for writers of large files.
void AppendGbk(QByteArray& bytes, QStringView text);
// Reads GB18030, of which GBK is a part. A damaged sequence becomes U+FFFD.
QString FromGbk(QByteArrayView bytes);
// Text from outside: by its byte order mark if it has one, else UTF-8 if it is valid, else GB18030.
QString DecodeText(QByteArrayView bytes);

// The length in GBK bytes: one for an ASCII character, two for any other.
qsizetype GbkLength(QStringView text);
// The longest beginning of the text that fits, never half a character.
QString CutToGbkLength(const QString& text, qsizetype maxBytes);
// The same in UTF-16 units, as a text field of fixed width holds them.
QStringView CutToCharacters(QStringView text, qsizetype size);
// The character's GBK code (first byte high), or 0 if it has none.
quint16 GbkCode(QChar character);

// Negative, zero or positive in GBK byte order, which is pinyin order for common characters. Characters outside GBK
// come last, so zero means the same text.
int CompareOrdinal(QStringView a, QStringView b);
// The same with a to z read as A to Z.
int CompareOrdinalIgnoringCase(QStringView a, QStringView b);
inline bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && CompareOrdinalIgnoringCase(a, b) == 0;
}
struct OrdinalLess
{
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return CompareOrdinal(a, b) < 0; }
};

// A fixed field of capacity + 1 bytes: a length byte, the GBK text cut to fit, then zeros.
QByteArray ToShortString(const QString& text, int capacity);
// Reads such a field; a length byte that claims more than the field holds is limited to it.
QString FromShortString(QByteArrayView field);

// "à", "m³" and "m3" are one unit, also within a longer one ("1000m³").
bool SameUnit(QStringView a, QStringView b);
// The spelling that SameUnit compares, for keys and searches.
QString UnitKey(QStringView unit);

} // namespace kovalt
