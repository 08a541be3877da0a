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
    if (encoding == XmlEncoding::Utf8)
        return u"UTF-8"_s;
    return encoding == XmlEncoding::Gb2312 ? u"gb2312"_s : u"GBK"_s;
}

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
    m_out.reserve(kChunk + kChunk / 4);
    if (m_format.declaration) {
        m_out += uR"(<?xml version="1.0" encoding="%1"%2?>)"_s.arg(
            Label(m_format.encoding), m_format.standalone ? uR"( standalone="yes")"_s : QString());
        m_out += m_format.lineEnd;
    }
    if (m_format.encoding == XmlEncoding::Utf8 && m_format.byteOrderMark)
        m_device.write("\xEF\xBB\xBF");
}

XmlStreamWriter::~XmlStreamWriter() = default;

void XmlStreamWriter::StartElement(const QString& name)
{
    CloseStartTag();
    if (!m_open.empty())
        m_open.back().hasChildren = true;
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
    m_out.append(u' ').append(name).append(QStringView(u"=\""));
    AppendEscaped(m_out, value, XmlPlace::Attribute, m_format.encoding);
    m_out += u'"';
}

void XmlStreamWriter::Attribute(const QString& name, QLatin1StringView value)
{
    const bool plain = std::ranges::all_of(value, [](char character) {
        return character >= ' ' && character < 0x7F && character != '&' && character != '<' && character != '>' &&
               character != '"';
    });
    if (!plain || !m_inStartTag) {
        Attribute(name, QString(value));
        return;
    }
    m_out.append(u' ').append(name).append(QStringView(u"=\"")).append(value).append(u'"');
}

void XmlStreamWriter::EndElement()
{
    if (m_open.empty())
        return;
    const Open open = std::move(m_open.back());
    m_open.pop_back();
    if (m_inStartTag) {
        m_out += QStringView(u"/>");
        m_inStartTag = false;
    } else {
        if (m_format.indented && open.hasChildren)
            StartLine(static_cast<int>(m_open.size()));
        m_out.append(QStringView(u"</")).append(open.name).append(u'>');
    }
    Flush(false);
}

void XmlStreamWriter::Fragment(QByteArrayView written)
{
    if (written.isEmpty())
        return;
    CloseStartTag();
    if (!m_open.empty())
        m_open.back().hasChildren = true;
    Flush(true);
    if (m_device.write(written.data(), written.size()) != written.size())
        throw FileError(u"无法写入 XML 文档：%1"_s.arg(m_device.errorString()));
}

void XmlStreamWriter::Finish()
{
    while (!m_open.empty())
        EndElement();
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
    m_out += m_format.lineEnd;
    for (int level = 0; level < m_format.depth + depth; ++level)
        m_out += m_format.indent;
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
    m_out.resize(0);
}

} // namespace kovalt
