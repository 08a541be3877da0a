#include "interchange/xml/written_apart.h"

#include "platform/chunked_buffer.h"
#include "platform/strings.h"

#include <iterator>

namespace kovalt {
namespace {

int DepthOf(const XmlElement& element)
{
    int depth = 0;
    for (const XmlElement* parent = element.Parent(); parent; parent = parent->Parent())
        ++depth;
    return depth;
}

} // namespace

void WrittenApart::Add(const XmlElement& element, std::vector<QByteArray> blocks)
{
    std::vector<QByteArray>& held = m_blocks[&element];
    std::ranges::move(blocks, std::back_inserter(held));
}

void WrittenApart::SetAside(XmlElement& element, const XmlFormat& format)
{
    if (element.ChildCount() == 0)
        return;
    XmlFormat fragment = format;
    fragment.declaration = false;
    fragment.byteOrderMark = false;
    fragment.depth = DepthOf(element) + 1;
    ChunkedBuffer buffer;
    XmlStreamWriter out(buffer, fragment);
    for (const XmlElement& child : element.Children())
        Stream(out, child);
    out.Finish();
    std::vector<QByteArray> blocks = buffer.TakeChunks();
    // A bill's text is a few kilobytes, short of the block that the buffer made room for.
    blocks.back().squeeze();
    Add(element, std::move(blocks));
    while (element.ChildCount() > 0)
        element.RemoveChild(element.Child(element.ChildCount() - 1));
}

std::vector<QByteArray> WrittenApart::TakeDocument(const XmlDocument& document)
{
    ChunkedBuffer buffer;
    XmlStreamWriter out(buffer, document.Format());
    Stream(out, document.Root());
    out.Finish();
    m_blocks.clear();
    return buffer.TakeChunks();
}

void WrittenApart::Stream(XmlStreamWriter& out, const XmlElement& element)
{
    // The writer writes no text, and an interchange file keeps its figures in attributes.
    if (!element.Text().isEmpty())
        throw XmlError(u"元素“%1”带有文字，无法写出。"_s.arg(element.Name()));
    out.StartElement(element.Name());
    for (const XmlAttribute& attribute : element.Attributes())
        out.Attribute(attribute.name, attribute.value);
    if (const auto written = m_blocks.find(&element); written != m_blocks.end()) {
        for (QByteArray& block : written->second) {
            out.Fragment(block);
            QByteArray().swap(block);
        }
        m_blocks.erase(written);
    }
    for (const XmlElement& child : element.Children())
        Stream(out, child);
    out.EndElement();
}

} // namespace kovalt
