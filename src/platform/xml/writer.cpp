/*
 * Turns an element tree into XML text and then into UTF-8 or GBK bytes. Writer walks the tree
 * depth first and collects text in one buffer, passing the names in start tags through Checked and
 * all text and attribute values through AppendEscaped. Without a sink the buffer grows to the
 * whole document, which is how ToText, ToBytes and Save work. With one, full blocks leave between
 * elements and Writer::Write returns only the rest, which its caller must still pass on.
 */
#include "platform/xml.h"

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/xml/escaping.h"

#include <QSet>

#include <algorithm>
#include <functional>

#include <libxml/parser.h>

namespace kovalt {
namespace {

using Place = XmlPlace;

// A null view means that no replacement applies, and the caller tells it from a view such as the
// quote that stands for itself in content. A parser reads a bare carriage return as a line feed,
// and line feeds and tabs in attribute values as spaces, so they are written as references where
// they would be lost.
QStringView Replacement(QChar character, Place place)
{
    switch (character.unicode()) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'\r':
        return u"&#13;";
    case u'"':
        return place == Place::Attribute ? QStringView(u"&quot;") : QStringView(u"\"");
    case u'\n':
        return place == Place::Attribute ? QStringView(u"&#10;") : QStringView(u"\n");
    case u'\t':
        return place == Place::Attribute ? QStringView(u"&#9;") : QStringView(u"\t");
    default:
        return {};
    }
}

/// How many characters from the start are printable ASCII that stand for themselves everywhere.
qsizetype PlainRunLength(QStringView text)
{
    qsizetype length = 0;
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        // Whatever needs a decision in any place or encoding ends the run: "12.5&3" gives 4. A
        // quote ends it even in content, where Replacement then returns it unchanged.
        if (unit < u' ' || unit >= 0x7F || unit == u'&' || unit == u'<' || unit == u'>' || unit == u'"')
            break;
        ++length;
    }
    return length;
}

// Text is handed on, encoded, once it holds about this many characters, at the end of an element: about 4 MiB of
// numbers and codes, so that a large document is never held whole as text.
constexpr qsizetype kBlockCharacters = qsizetype(1) << 22;

class Writer
{
public:
    // Takes the text written so far, which the writer then forgets.
    using TextSink = std::function<void(const QString& text)>;

    explicit Writer(const XmlFormat& format, TextSink sink = {})
        : m_format(format)
        , m_sink(std::move(sink))
    {
    }

    QString Write(const XmlElement& root)
    {
        if (m_format.declaration) {
            m_out += uR"(<?xml version="1.0" encoding="%1"%2?>)"_s.arg(
                Label(), m_format.standalone ? uR"( standalone="yes")"_s : QString());
            m_out += m_format.lineEnd;
        }
        WriteElement(root, 0, m_format.indented);
        if (m_format.indented)
            m_out += m_format.lineEnd;
        // With a sink this is the text after the last block, and it is empty when the root's end
        // completed a block and no line end followed.
        return std::move(m_out);
    }

private:
    QString Label() const { return m_format.encoding == XmlEncoding::Utf8 ? u"UTF-8"_s : u"GBK"_s; }

    void WriteElement(const XmlElement& element, int depth, bool indented)
    {
        WriteStartTag(element);
        if (element.Text().isEmpty() && element.ChildCount() == 0) {
            m_out += QStringView(u"/>");
            HandOn();
            return;
        }
        m_out += u'>';
        AppendEscaped(m_out, element.Text(), Place::Content, m_format.encoding);

        // Beside text, indentation would become part of it.
        indented = indented && element.Text().isEmpty();
        for (const XmlElement& child : element.Children()) {
            if (indented)
                StartLine(depth + 1);
            // The narrowed flag is passed down, so nothing anywhere below an element with text is
            // indented.
            WriteElement(child, depth + 1, indented);
        }
        if (indented)
            StartLine(depth);
        m_out.append(QStringView(u"</")).append(element.Name()).append(u'>');
        HandOn();
    }

    // Only between elements, so that no character is split between two pieces.
    void HandOn()
    {
        if (!m_sink || m_out.size() < kBlockCharacters)
            return;
        m_sink(m_out);
        // Unlike clear(), this can keep the allocated buffer for the next block.
        m_out.resize(0);
    }

    void WriteStartTag(const XmlElement& element)
    {
        m_out.append(u'<').append(Checked(element.Name()));
        for (const XmlAttribute& attribute : element.Attributes()) {
            m_out.append(u' ').append(Checked(attribute.name)).append(QStringView(u"=\""));
            AppendEscaped(m_out, attribute.value, Place::Attribute, m_format.encoding);
            m_out += u'"';
        }
    }

    void StartLine(int depth)
    {
        m_out += m_format.lineEnd;
        for (int level = 0; level < depth; ++level)
            m_out += m_format.indent;
    }

    // Names that have passed are remembered, so a tag repeated thousands of times is tested once.
    // A name cannot contain references, so for GBK each of its characters must have a code. A bad
    // name throws in mid-document, when a sink may already have received blocks.
    const QString& Checked(const QString& name)
    {
        if (m_validNames.contains(name))
            return name;
        const bool encodable = m_format.encoding == XmlEncoding::Utf8 || std::ranges::all_of(name, GbkCode);
        // Wider than xmlValidateName, which predates names with full-width brackets.
        if (!encodable || xmlValidateNameValue(reinterpret_cast<const xmlChar*>(name.toUtf8().constData())) == 0)
            throw XmlError(u"“%1”不能用作 XML 的名称。"_s.arg(name));
        m_validNames.insert(name);
        return name;
    }

    // Held by reference, so the format must outlive the writer.
    const XmlFormat& m_format;
    TextSink m_sink;
    QString m_out;
    QSet<QString> m_validNames;
};

} // namespace

// Drops what XML 1.0 cannot hold: control characters other than tab, line feed and carriage
// return, lone surrogates, U+FFFE and U+FFFF. For GBK, a character without a code becomes a
// decimal reference: U+1F600, stored as the pair D83D DE00, is written as a reference to 128512.
void AppendEscaped(QString& out, QStringView text, XmlPlace place, XmlEncoding encoding)
{
    constexpr char32_t kFirstNonCharacter = 0xFFFE;
    const auto appendReference = [&out](char32_t code) { out += u"&#%1;"_s.arg(static_cast<uint>(code)); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Numbers and codes, most of what a large file holds, go in whole.
        if (const qsizetype plain = PlainRunLength(text.sliced(i)); plain > 0) {
            out += text.sliced(i, plain);
            // One less than the run, because the loop's own increment adds the last step.
            i += plain - 1;
            continue;
        }
        const QChar character = text[i];
        if (const QStringView replacement = Replacement(character, place); !replacement.isNull()) {
            out += replacement;
        } else if (character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (encoding == XmlEncoding::Utf8)
                out += text.sliced(i, 2);
            else
                appendReference(QChar::surrogateToUcs4(character, text[i + 1]));
            ++i;
        } else if (character >= u' ' && !character.isSurrogate() && character.unicode() < kFirstNonCharacter) {
            if (encoding == XmlEncoding::Utf8 || GbkCode(character) != 0)
                out += character;
            else
                appendReference(character.unicode());
        }
    }
}

QByteArray XmlDocument::ToBytes() const
{
    const QString text = ToText();
    if (m_format.encoding != XmlEncoding::Utf8)
        return ToGbk(text);
    return m_format.byteOrderMark ? "\xEF\xBB\xBF" + text.toUtf8() : text.toUtf8();
}

std::vector<QByteArray> XmlDocument::ToBlocks() const
{
    std::vector<QByteArray> blocks;
    // The view is good only during the call, since Write reuses its buffer for the next block, so
    // the bytes are copied.
    Write([&](QByteArrayView block) { blocks.emplace_back(block.toByteArray()); });
    return blocks;
}

void XmlDocument::Write(const std::function<void(QByteArrayView block)>& write) const
{
    if (m_format.encoding == XmlEncoding::Utf8 && m_format.byteOrderMark)
        write("\xEF\xBB\xBF");
    QByteArray encoded;
    const auto encode = [&](const QString& text) {
        if (text.isEmpty())
            return;
        encoded = m_format.encoding == XmlEncoding::Utf8 ? text.toUtf8() : ToGbk(text);
        write(encoded);
    };
    encode(Writer(m_format, encode).Write(*m_root));
}

QString XmlDocument::ToText() const
{
    return Writer(m_format).Write(*m_root);
}

void XmlDocument::Save(const QString& path) const
{
    // ToBytes finishes before ReplaceFile is called, so a refused name throws while the file at
    // the path is still untouched.
    ReplaceFile(path, ToBytes());
}

} // namespace kovalt
