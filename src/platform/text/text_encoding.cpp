/*
 * Converts between UTF-16 and the Chinese encodings, and orders text by GBK code. Decoding goes
 * through iconv in Decoder; encoding and ranking look characters up in one table, which GbkCode
 * builds with a Decoder on its first call. The width functions count two bytes for a character
 * outside ASCII, the most that EncodeGbk writes for it, so text cut by CutToGbkLength fits its
 * field once encoded.
 */
#include "platform/text_encoding.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QStringDecoder>

#include <algorithm>
#include <vector>

#include <iconv.h>

namespace kovalt {
namespace {

constexpr char16_t kFirstNonAscii = 0x80;
constexpr int kLongestShortString = 255;

// The C library's conversion from a Chinese encoding to UTF-16.
class Decoder
{
public:
    explicit Decoder(const char* encoding)
        : m_handle(iconv_open("UTF-16LE", encoding))
    {
        // iconv_open reports failure as -1 cast to its handle type, not as null.
        if (reinterpret_cast<std::intptr_t>(m_handle) == -1)
            throw Error(u"系统不支持 %1 编码。"_s.arg(QLatin1String(encoding)));
    }
    ~Decoder() { iconv_close(m_handle); }
    Q_DISABLE_COPY_MOVE(Decoder)

    // The output needs room for one unit per byte. Returns the number of units written.
    qsizetype Decode(QByteArrayView bytes, QChar* output) const
    {
        auto* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        QChar* next = output;
        while (inLeft > 0) {
            auto* out = reinterpret_cast<char*>(next);
            // One unit of room for each byte left is enough: GB18030 uses one or two bytes for one
            // unit, and four bytes for at most two.
            std::size_t outLeft = inLeft * sizeof(QChar);
            iconv(m_handle, &in, &inLeft, &out, &outLeft);
            next = reinterpret_cast<QChar*>(out);
            // Bytes are left over where iconv met a broken or cut-off sequence. One byte is
            // replaced and skipped, and decoding resumes after it: 41 FF 42 gives "A", U+FFFD,
            // "B".
            if (inLeft > 0) {
                *next++ = QChar::ReplacementCharacter;
                ++in;
                --inLeft;
            }
        }
        return next - output;
    }

private:
    iconv_t m_handle;
};

// Indexed by UTF-16 unit, with 0 for a character that has no code: entry 0x4E2D (中) holds 0xD6D0.
std::vector<quint16> BuildGbkCodes()
{
    const Decoder decoder("GBK");
    std::vector<quint16> codes(0x10000);
    for (quint16 ascii = 0; ascii < kFirstNonAscii; ++ascii)
        codes[ascii] = ascii;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
            QChar decoded[2];
            // A pair that is no character, such as 81 7F, decodes to two units and is passed over.
            if (decoder.Decode({pair, 2}, decoded) == 1 && decoded[0] != QChar::ReplacementCharacter)
                codes[decoded[0].unicode()] = static_cast<quint16>(lead << 8 | trail);
        }
    }
    return codes;
}

int Rank(char16_t character)
{
    // ASCII is settled first because the code of U+0000 is 0, which below means no code.
    if (character < kFirstNonAscii)
        return character;
    const quint16 code = GbkCode(character);
    // GBK codes stay below 0x10000, so characters without one come after them, in order of their
    // UTF-16 value.
    return code != 0 ? code : 0x10000 + character;
}

template <typename Fold>
int CompareFolded(QStringView a, QStringView b, Fold fold)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t* left = a.utf16();
    const char16_t* right = b.utf16();
    for (qsizetype i = 0; i < common; ++i) {
        if (left[i] != right[i] && fold(left[i]) != fold(right[i]))
            return Rank(fold(left[i])) < Rank(fold(right[i])) ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

// The two halves of a surrogate pair count as one character.
int GbkWidth(QChar character)
{
    if (character.unicode() < kFirstNonAscii)
        return 1;
    return character.isLowSurrogate() ? 0 : 2;
}

char GbkSubstitute(QChar character)
{
    if (character == u'²')
        return '2';
    return character == u'³' ? '3' : '?';
}

// Writes at most two bytes a character; returns the end of what it wrote.
char* EncodeGbk(QStringView text, char* out)
{
    // The high half of a surrogate pair has no code and writes the substitute; the low half writes
    // nothing, so a pair gives one "?".
    for (const QChar character : text) {
        if (character.unicode() < kFirstNonAscii) {
            *out++ = character.toLatin1();
        } else if (const quint16 code = GbkCode(character)) {
            *out++ = static_cast<char>(code >> 8);
            *out++ = static_cast<char>(code);
        } else if (!character.isLowSurrogate()) {
            *out++ = GbkSubstitute(character);
        }
    }
    return out;
}

} // namespace

QByteArray ToGbk(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    bytes.truncate(EncodeGbk(text, bytes.data()) - bytes.constData());
    return bytes;
}

void AppendGbk(QByteArray& bytes, QStringView text)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size() * 2);
    bytes.truncate(EncodeGbk(text, bytes.data() + start) - bytes.constData());
}

QString FromGbk(QByteArrayView bytes)
{
    // Two threads must not use one iconv handle at the same time, so each opens its own at its
    // first call.
    thread_local const Decoder decoder("GB18030");
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(decoder.Decode(bytes, text.data()));
    return text;
}

QString DecodeText(QByteArrayView bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*marked).decode(bytes);
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would wait for
    // the rest, and the text would pass as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromGbk(bytes) : text;
}

qsizetype GbkLength(QStringView text)
{
    qsizetype length = 0;
    for (const QChar character : text)
        length += GbkWidth(character);
    return length;
}

QString CutToGbkLength(const QString& text, qsizetype maxBytes)
{
    if (text.size() * 2 <= maxBytes)
        return text;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // With "a中文" and 4 bytes the length runs 1, 3, 5, so the cut falls after "a中". A low
        // surrogate adds 0, so the cut never parts it from its high half.
        length += GbkWidth(text[i]);
        if (length > maxBytes)
            return text.left(i);
    }
    return text;
}

QStringView CutToCharacters(QStringView text, qsizetype size)
{
    if (text.size() <= size)
        return text;
    // Looks at the first unit to be dropped: if that is a low surrogate, its high half goes with
    // it.
    return text.first(text[size].isLowSurrogate() ? size - 1 : size);
}

quint16 GbkCode(QChar character)
{
    static const std::vector<quint16> codes = BuildGbkCodes();
    return codes[character.unicode()];
}

int CompareOrdinal(QStringView a, QStringView b)
{
    return CompareFolded(a, b, [](char16_t character) { return character; });
}

int CompareOrdinalIgnoringCase(QStringView a, QStringView b)
{
    return CompareFolded(a, b, [](char16_t character) {
        return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - u'a' + u'A') : character;
    });
}

QByteArray ToShortString(const QString& text, int capacity)
{
    // The length byte cannot count past 255, so the text stops there even in a larger field. "中a"
    // with capacity 4 gives 03 D6 D0 61 00.
    const QByteArray bytes = ToGbk(CutToGbkLength(text, std::min(capacity, kLongestShortString)));
    return static_cast<char>(bytes.size()) + bytes.leftJustified(capacity, '\0');
}

QString FromShortString(QByteArrayView field)
{
    if (field.isEmpty())
        return {};
    // Read as quint8, since a plain char may be signed and would turn lengths above 127 negative.
    return FromGbk(field.sliced(1, std::min<qsizetype>(static_cast<quint8>(field[0]), field.size() - 1)));
}

bool SameUnit(QStringView a, QStringView b)
{
    return a == b || UnitKey(a) == UnitKey(b);
}

QString UnitKey(QStringView unit)
{
    return unit.toString().replace(u'à', u"m3"_s).replace(u"m³"_s, u"m3"_s);
}

} // namespace kovalt
