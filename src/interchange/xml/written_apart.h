#pragma once

#include "platform/xml.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <vector>

namespace kovalt {

/// The text of parts of a document that were written before the document itself, by the element that holds them. The
/// bills of a section are most of an interchange file, and as text they take a fraction of the room of their tree: a
/// format writes them apart, or sets each one aside as soon as it is built, and the document takes them in at their
/// places when it is written.
class WrittenApart
{
public:
    bool IsEmpty() const { return m_held.empty(); }
    /// Whether what is taken from now on is held deflated, at a sixth of its size or less, until it is written.
    void SetPacked(bool packed) { m_packed = packed; }

    /// Takes blocks, written by a writer of the document's format at the depth of the element's children, as the
    /// element's next children.
    void Add(const XmlElement& element, std::vector<QByteArray> blocks);
    /// Writes the children that the element holds now, with what was set aside under them, as the element's next
    /// children, and lets go of their tree. The element stays, and may take further children, which come after them.
    /// The elements set aside hold no text.
    void SetAside(XmlElement& element, const XmlFormat& format);
    /// Writes the document into the device with what was written apart in its places, a block at a time; nothing is
    /// held afterwards.
    void WriteDocument(const XmlDocument& document, QIODevice& device);

private:
    /// A block of text, as it is or as a zlib stream of that size.
    struct Held
    {
        QByteArray bytes;
        std::optional<qsizetype> unpackedSize;
    };

    void Stream(XmlStreamWriter& out, const XmlElement& element);

    std::map<const XmlElement*, std::vector<Held>> m_held;
    bool m_packed = false;
};

} // namespace kovalt
