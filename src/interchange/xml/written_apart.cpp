/*
 * Serialises the children of finished elements early, drops them from the tree and puts their
 * bytes back when the document is written. The bytes are kept by element address, so an element
 * that was set aside must stay alive and in place until WriteDocument. Writing uses the held
 * blocks up, so they serve one document only.
 */
#include "interchange/xml/written_apart.h"

#include "platform/chunked_buffer.h"
#include "platform/compression.h"
#include "platform/strings.h"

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
    std::vector<Held>& held = m_held[&element];
    for (QByteArray& block : blocks) {
        if (!m_packed) {
            held.push_back({.bytes = std::move(block)});
            continue;
        }
        // The size is recorded only for compressed blocks, and Stream takes its presence as the
        // sign to decompress.
        held.push_back({.bytes = Compress(block), .unpackedSize = block.size()});
        QByteArray().swap(block);
    }
}

void WrittenApart::SetAside(XmlElement& element, const XmlFormat& format)
{
    if (element.ChildCount() == 0)
        return;
    XmlFormat fragment = format;
    fragment.declaration = false;
    fragment.byteOrderMark = false;
    // Children sit one level below their element: for the root, at depth 0, the fragment starts at
    // 1.
    fragment.depth = DepthOf(element) + 1;
    ChunkedBuffer buffer;
    XmlStreamWriter out(buffer, fragment);
    // Stream also takes in blocks held for descendants and erases their entries, so no key is left
    // pointing to a child removed below.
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

void WrittenApart::WriteDocument(const XmlDocument& document, QIODevice& device)
{
    XmlStreamWriter out(device, document.Format());
    Stream(out, document.Root());
    out.Finish();
    m_held.clear();
}

void WrittenApart::Stream(XmlStreamWriter& out, const XmlElement& element)
{
    // The writer writes no text, and an interchange file keeps its figures in attributes.
    if (!element.Text().isEmpty())
        throw XmlError(u"元素“%1”带有文字，无法写出。"_s.arg(element.Name()));
    out.StartElement(element.Name());
    for (const XmlAttribute& attribute : element.Attributes())
        out.Attribute(attribute.name, attribute.value);
    // Held blocks come before live children, so children added after SetAside follow those set
    // aside.
    if (const auto held = m_held.find(&element); held != m_held.end()) {
        for (Held& block : held->second) {
            if (block.unpackedSize)
                Decompress(block.bytes, *block.unpackedSize, [&out](QByteArrayView piece) { out.Fragment(piece); });
            else
                out.Fragment(block.bytes);
            QByteArray().swap(block.bytes);
        }
        m_held.erase(held);
    }
    for (const XmlElement& child : element.Children())
        Stream(out, child);
    out.EndElement();
}

} // namespace kovalt
