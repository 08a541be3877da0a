#pragma once

#include "platform/xml.h"

#include <QByteArray>

#include <map>
#include <vector>

namespace kovalt {

/// The text of parts of a document that were written before the document itself, by the element that holds them. The
/// bills of a section are most of an interchange file, and as text they take a fraction of the room of their tree: a
/// format writes them apart, or sets each one aside as soon as it is built, and the document takes them in at their
/// places when it is written.
class WrittenApart
{
public:
    bool IsEmpty() const { return m_blocks.empty(); }

    /// Takes blocks, written by a writer of the document's format at the depth of the element's children, as the
    /// element's next children.
    void Add(const XmlElement& element, std::vector<QByteArray> blocks);
    /// Writes the children that the element holds now, with what was set aside under them, as the element's next
    /// children, and lets go of their tree. The element stays, and may take further children, which come after them.
    /// The elements set aside hold no text.
    void SetAside(XmlElement& element, const XmlFormat& format);
    /// The document's bytes in blocks in order, with what was written apart in its places; what goes in is freed as
    /// it goes, and nothing is held afterwards.
    std::vector<QByteArray> TakeDocument(const XmlDocument& document);

private:
    void Stream(XmlStreamWriter& out, const XmlElement& element);

    std::map<const XmlElement*, std::vector<QByteArray>> m_blocks;
};

} // namespace kovalt
