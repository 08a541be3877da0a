/*
 * Writes XML forward to a device without building a tree. Markup gathers as UTF-16 in m_out, and
 * Flush encodes it and hands it on. A stack of open elements supplies the end tags and the
 * indentation. A start tag stays unclosed until a child, a fragment or the element's end follows,
 * so attributes must come before those. Finish has to be called last: the destructor writes
 * nothing, and buffered text would be lost.
 */
#include "platform/xml.h"

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "platform/xml/escaping.h"

#include <QIODevice>

#include <algorithm>

namespace kovalt {
namespace {

// Text is encoded and handed to the device in pieces of about this many characters.
constexpr qsizetype kChunk = 1 << 16;

QString Label(XmlEncoding encoding)
{
    return encoding == XmlEncoding::Utf8 ? u"UTF-8"_s : u"GBK"_s;
}

// Appends a run of small pieces with one resize instead of a call into QString for each: a large file is made of
// millions of them.
class Pieces
{
public:
    // Room must cover all that is appended, because the operators write through m_at unchecked.
    // Nothing else may change the string while this object lives.
    Pieces(QString& out, qsizetype room)
        : m_out(out)
        , m_start(out.size())
    {
        m_out.resize(m_start + room);
        m_at = m_out.data() + m_start;
    }
    // Cuts off the room that was not used.
    ~Pieces() { m_out.truncate(m_at - m_out.constData()); }
    Q_DISABLE_COPY_MOVE(Pieces)

    Pieces& operator<<(QStringView text)
    {
        std::copy(text.begin(), text.end(), m_at);
        m_at += text.size();
        return *this;
    }
    Pieces& operator<<(QLatin1StringView text)
    {
        // Where char is signed, a Latin-1 character above 0x7F would turn negative without the
        // cast.
        for (const char character : text)
            *m_at++ = QChar(static_cast<uchar>(character));
        return *this;
    }
    Pieces& operator<<(char16_t character)
    {
        *m_at++ = QChar(character);
        return *this;
    }

private:
    QString& m_out;
    qsizetype m_start;
    QChar* m_at = nullptr;
};

} // namespace

struct XmlStreamWriter::Open
{
    QString name;
    bool hasChildren = false;
};

XmlStreamWriter::XmlStreamWriter(QIODevice& device, XmlFormat format)
    : m_device(device)
    , m_format(std::move(format))
{
    // The spare quarter is there because the size is checked after an end tag, when the buffer may
    // already have passed kChunk.
    m_out.reserve(kChunk + kChunk / 4);
    if (m_format.declaration) {
        m_out += uR"(<?xml version="1.0" encoding="%1"%2?>)"_s.arg(
            Label(m_format.encoding), m_format.standalone ? uR"( standalone="yes")"_s : QString());
        m_out += m_format.lineEnd;
    }
    // Goes straight to the device, so it precedes the declaration still waiting in m_out.
    if (m_format.encoding == XmlEncoding::Utf8 && m_format.byteOrderMark)
        m_device.write("\xEF\xBB\xBF");
}

// Defaulted here, where Open is a complete type, as destroying m_open requires.
XmlStreamWriter::~XmlStreamWriter() = default;

void XmlStreamWriter::StartElement(const QString& name)
{
    CloseStartTag();
    if (!m_open.empty())
        m_open.back().hasChildren = true;
    // An outermost element at depth 0 starts no line, which would put a blank one at the top.
    if (m_format.indented && (!m_open.empty() || m_format.depth > 0))
        StartLine(static_cast<int>(m_open.size()));
    m_out.append(u'<').append(name);
    m_open.push_back({name});
    m_inStartTag = true;
}

void XmlStreamWriter::Attribute(const QString& name, QStringView value)
{
    if (!m_inStartTag)
        throw XmlError(u"属性“%1”不在元素的开头。"_s.arg(name));
    // The three extra characters are the space, the equals sign and the quote. The temporary ends
    // with this statement, so m_out has its true length before AppendEscaped adds to it.
    Pieces(m_out, name.size() + 3) << u' ' << QStringView(name) << QStringView(u"=\"");
    AppendEscaped(m_out, value, XmlPlace::Attribute, m_format.encoding);
    m_out += u'"';
}

void XmlStreamWriter::Attribute(const QString& name, QLatin1StringView value)
{
    // Printable ASCII without markup characters reads the same in either encoding and skips
    // escaping; the rest, and misplaced attributes, take the other overload.
    const bool plain = std::ranges::all_of(value, [](char character) {
        return character >= ' ' && character < 0x7F && character != '&' && character != '<' && character != '>' &&
               character != '"';
    });
    if (!plain || !m_inStartTag) {
        Attribute(name, QString(value));
        return;
    }
    // For id and 7 the room is 2 + 1 + 4 = 7 characters, exactly the length of id="7" with its
    // leading space.
    Pieces(m_out, name.size() + value.size() + 4) << u' ' << QStringView(name) << QStringView(u"=\"") << value << u'"';
}

void XmlStreamWriter::EndElement()
{
    if (m_open.empty())
        return;
    // Popped before StartLine, so that the end tag is indented like its start tag.
    const Open open = std::move(m_open.back());
    m_open.pop_back();
    if (m_inStartTag) {
        m_out += QStringView(u"/>");
        m_inStartTag = false;
    } else {
        // Without child elements the end tag stays on the same line, so no white space joins the
        // content.
        if (m_format.indented && open.hasChildren)
            StartLine(static_cast<int>(m_open.size()));
        m_out.append(QStringView(u"</")).append(open.name).append(u'>');
    }
    Flush(false);
}

// The bytes go out unchanged, so they must already be escaped, indented and in this document's
// encoding. An empty fragment leaves the start tag open, and the element can still end in />.
void XmlStreamWriter::Fragment(QByteArrayView written)
{
    if (written.isEmpty())
        return;
    CloseStartTag();
    if (!m_open.empty())
        m_open.back().hasChildren = true;
    // Buffered text comes before the fragment and must reach the device first.
    Flush(true);
    if (m_device.write(written.data(), written.size()) != written.size())
        throw FileError(u"无法写入 XML 文档：%1"_s.arg(m_device.errorString()));
}

void XmlStreamWriter::Finish()
{
    while (!m_open.empty())
        EndElement();
    // Output written for a greater depth gets no final line end, since the line that follows it
    // brings its own.
    if (m_format.indented && m_format.depth == 0)
        m_out += m_format.lineEnd;
    Flush(true);
}

void XmlStreamWriter::CloseStartTag()
{
    if (m_inStartTag) {
        m_out += u'>';
        m_inStartTag = false;
    }
}

void XmlStreamWriter::StartLine(int depth)
{
    // With a format depth of 2, an element inside one open element gets three indents.
    const int levels = m_format.depth + depth;
    Pieces line(m_out, m_format.lineEnd.size() + levels * m_format.indent.size());
    line << QStringView(m_format.lineEnd);
    for (int level = 0; level < levels; ++level)
        line << QStringView(m_format.indent);
}

void XmlStreamWriter::Flush(bool all)
{
    if (!all && m_out.size() < kChunk)
        return;
    m_encoded.resize(0);
    if (m_format.encoding == XmlEncoding::Utf8)
        m_encoded += m_out.toUtf8();
    else
        AppendGbk(m_encoded, m_out);
    if (m_device.write(m_encoded) != m_encoded.size())
        throw FileError(u"无法写入 XML 文档：%1"_s.arg(m_device.errorString()));
    // Resizing to zero keeps the allocated block for the next piece.
    m_out.resize(0);
}

} // namespace kovalt
