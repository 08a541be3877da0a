#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QString>

#include <span>

#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <vector>

class QIODevice;

namespace kovalt {

// The document is not well formed; the message gives the line.
class XmlError : public Error
{
public:
    using Error::Error;
};

// The document is well formed so far, but its tree would take more memory than the reader allows.
class XmlTooLarge : public XmlError
{
public:
    using XmlError::XmlError;
};

struct XmlAttribute
{
    QString name;
    QString value;
};

// An element with its attributes in order, its text and its child elements. Names are as written, prefix included,
// and match exactly. References to an element stay valid until it is removed.
class XmlElement
{
public:
    explicit XmlElement(QString name, XmlElement* parent = nullptr);
    Q_DISABLE_COPY_MOVE(XmlElement)

    const QString& Name() const { return m_name; }
    XmlElement* Parent() const { return m_parent; }

    // The element's own text, CDATA included. Mere indentation between children is not text.
    const QString& Text() const { return m_text; }
    XmlElement& SetText(QString text);

    const std::vector<XmlAttribute>& Attributes() const { return m_attributes; }
    const QString* FindAttribute(QStringView name) const;
    bool HasAttribute(QStringView name) const { return FindAttribute(name) != nullptr; }
    QString Attribute(QStringView name, const QString& fallback = {}) const;
    // An attribute that exists keeps its place. Returns this element, for chaining.
    XmlElement& SetAttribute(const QString& name, QString value);
    void RemoveAttribute(QStringView name);

    int ChildCount() const { return static_cast<int>(m_children.size()); }
    XmlElement& Child(int index) { return *m_children.at(index); }
    const XmlElement& Child(int index) const { return *m_children.at(index); }
    // for (const XmlElement& child : element.Children())
    auto Children() { return std::views::transform(m_children, Dereference<XmlElement>{}); }
    auto Children() const { return std::views::transform(m_children, Dereference<const XmlElement>{}); }
    std::vector<XmlElement*> ChildrenNamed(QStringView name);
    std::vector<const XmlElement*> ChildrenNamed(QStringView name) const;
    // The first of that name, or null.
    XmlElement* FindChild(QStringView name);
    const XmlElement* FindChild(QStringView name) const;
    // The first of that name at any depth, in document order, or null.
    XmlElement* FindDescendant(QStringView name);
    const XmlElement* FindDescendant(QStringView name) const;
    // The text of the first child of that name.
    QString ChildText(QStringView name, const QString& fallback = {}) const;

    // These return the new child.
    XmlElement& AddChild(QString name);
    XmlElement& InsertChild(int index, QString name);
    XmlElement& AddCopy(const XmlElement& source);
    void RemoveChild(const XmlElement& child);

private:
    friend class XmlTreeBuilder;
    template <typename Element>
    struct Dereference
    {
        Element& operator()(const std::unique_ptr<XmlElement>& child) const { return *child; }
    };

    QString m_name;
    QString m_text;
    XmlElement* m_parent;
    std::vector<XmlAttribute> m_attributes;
    std::vector<std::unique_ptr<XmlElement>> m_children;
};

// What GBK lacks is written as a character reference. A document labelled gb2312 reads as GBK, which is what such
// documents hold (the · of kW·h, ㎡), and is written back labelled GBK.
enum class XmlEncoding { Utf8, Gbk };

struct XmlFormat
{
    XmlEncoding encoding = XmlEncoding::Utf8;
    // One element per line; otherwise no white space is added.
    bool indented = true;
    QString indent = QStringLiteral("  ");
    QString lineEnd = QStringLiteral("\r\n");
    bool declaration = true;
    bool standalone = false;
    bool byteOrderMark = false;
    // Where the first elements stand: above 0 for a fragment that another writer takes in at that depth.
    int depth = 0;
};

// A tree of elements. Reading never touches the network or another file and refuses entity declarations; comments
// and processing instructions are dropped.
class XmlDocument
{
public:
    explicit XmlDocument(QString rootName, XmlEncoding encoding = XmlEncoding::Utf8);

    // In the declared encoding; without a declaration, as any text input. These throw XmlError, Load also FileError.
    static XmlDocument Parse(QByteArrayView bytes);
    // Refuses with XmlTooLarge, as soon as it is reached, a tree that would take more than that many bytes. The
    // elements of the names left out, and all that they hold, are read and checked but take no room in the tree.
    static XmlDocument Parse(QByteArrayView bytes, qsizetype largestTree, std::span<const QStringView> leftOut = {});
    static XmlDocument ParseText(QStringView text);
    static XmlDocument Load(const QString& path);

    XmlElement& Root() { return *m_root; }
    const XmlElement& Root() const { return *m_root; }
    // How it will be written. A parsed document starts with the encoding it came in.
    XmlFormat& Format() { return m_format; }
    const XmlFormat& Format() const { return m_format; }

    // Characters that XML cannot hold are left out. A name that is no XML name throws XmlError.
    QByteArray ToBytes() const;
    // The same bytes in blocks of a few megabytes, for a document too large to be held whole beside its tree.
    std::vector<QByteArray> ToBlocks() const;
    // The same, each block handed on as soon as it is made.
    void Write(const std::function<void(QByteArrayView block)>& write) const;
    QString ToText() const;
    // Through ReplaceFile.
    void Save(const QString& path) const;

private:
    std::unique_ptr<XmlElement> m_root;
    XmlFormat m_format;
};

// Writes a document element by element into a device, without holding it: for documents too large for a tree.
// Attributes follow their element's start and come before its first child. Writes the declaration at once.
class XmlStreamWriter
{
public:
    XmlStreamWriter(QIODevice& device, XmlFormat format = {});
    ~XmlStreamWriter();
    Q_DISABLE_COPY_MOVE(XmlStreamWriter)

    void StartElement(const QString& name);
    void Attribute(const QString& name, QStringView value);
    // For numbers and other plain text, which large files hold by the million.
    void Attribute(const QString& name, QLatin1StringView value);
    void EndElement();
    // Takes in, as children of the open element, what a writer of the same format and of the depth of those children
    // has written.
    void Fragment(QByteArrayView written);
    /// Ends the open elements and writes what is held. Throws FileError when the device refuses.
    void Finish();

private:
    struct Open;
    void CloseStartTag();
    void StartLine(int depth);
    void Flush(bool all);

    QIODevice& m_device;
    XmlFormat m_format;
    QString m_out;
    QByteArray m_encoded; // its room is kept, as is that of m_out
    std::vector<Open> m_open;
    bool m_inStartTag = false;
};

// Told the elements of a document in order, as they are read: for documents too large for a tree.
class XmlEventHandler
{
public:
    virtual ~XmlEventHandler() = default;
    // Names are shared by all elements of the same name, so a handler may compare their data pointers.
    virtual void StartElement(const QString& name, std::span<const XmlAttribute> attributes) = 0;
    virtual void EndElement() = 0;
    // The text inside the element last started, perhaps in several pieces.
    virtual void Characters(QStringView text) { Q_UNUSED(text); }
};

// Reads as Parse does, with the same refusals, holding no tree. Throws XmlError.
void ReadXmlEvents(QByteArrayView bytes, XmlEventHandler& handler);

// The same for a document that arrives in pieces, such as one inflated as it is read: one labelled GBK is read as it
// comes, so that it is never held whole; one in another encoding is held until it ends. What the document or the
// handler throws comes out of the Add that reached it, or of Finish, and nothing is read after it.
class XmlEventFeed
{
public:
    explicit XmlEventFeed(XmlEventHandler& handler);
    ~XmlEventFeed();
    Q_DISABLE_COPY_MOVE(XmlEventFeed)

    void Add(QByteArrayView piece);
    void Finish();

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};

// Checks a document against an XML schema. Returns the first complaint, or nothing when it is valid.
std::optional<QString> FindSchemaViolation(QByteArrayView document, QByteArrayView schema);

} // namespace kovalt
