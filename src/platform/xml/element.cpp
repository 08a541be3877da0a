/*
 * Builds, searches and edits a tree of XML elements held in memory. An element owns its children
 * through unique pointers and keeps a plain pointer to its parent, so pointers to children survive
 * insertions and removals of their siblings. Lookups scan in document order and compare names
 * exactly. AddChild goes through InsertChild, while AddCopy fills a detached subtree before it
 * joins the children.
 */
#include "platform/xml.h"

#include <algorithm>
#include <utility>

namespace kovalt {
namespace {

// Element is deduced as const or not from the parent, so one body serves both forms of
// ChildrenNamed.
template <typename Element>
std::vector<Element*> CollectNamed(Element& parent, QStringView name)
{
    std::vector<Element*> found;
    for (Element& child : parent.Children()) {
        if (child.Name() == name)
            found.push_back(&child);
    }
    return found;
}

// Expects a target without attributes or children, since it adds to what is there; the caller has
// already given it the name.
void CopyContent(const XmlElement& source, XmlElement& target)
{
    target.SetText(source.Text());
    for (const XmlAttribute& attribute : source.Attributes())
        target.SetAttribute(attribute.name, attribute.value);
    for (const XmlElement& child : source.Children())
        CopyContent(child, target.AddChild(child.Name()));
}

} // namespace

XmlElement::XmlElement(QString name, XmlElement* parent)
    : m_name(std::move(name))
    , m_parent(parent)
{
}

XmlElement& XmlElement::SetText(QString text)
{
    m_text = std::move(text);
    return *this;
}

// The result points into m_attributes, so adding or removing attributes can leave it dangling.
const QString* XmlElement::FindAttribute(QStringView name) const
{
    const auto found = std::ranges::find_if(m_attributes, [name](const XmlAttribute& a) { return a.name == name; });
    return found != m_attributes.end() ? &found->value : nullptr;
}

// An attribute that is present but empty gives its empty value, not the fallback.
QString XmlElement::Attribute(QStringView name, const QString& fallback) const
{
    const QString* value = FindAttribute(name);
    return value ? *value : fallback;
}

// A known name keeps its place and gets the new value; a new name goes last.
XmlElement& XmlElement::SetAttribute(const QString& name, QString value)
{
    const auto found = std::ranges::find(m_attributes, name, &XmlAttribute::name);
    if (found != m_attributes.end())
        found->value = std::move(value);
    else
        m_attributes.push_back({name, std::move(value)});
    return *this;
}

void XmlElement::RemoveAttribute(QStringView name)
{
    std::erase_if(m_attributes, [name](const XmlAttribute& attribute) { return attribute.name == name; });
}

std::vector<XmlElement*> XmlElement::ChildrenNamed(QStringView name)
{
    return CollectNamed(*this, name);
}

std::vector<const XmlElement*> XmlElement::ChildrenNamed(QStringView name) const
{
    return CollectNamed(*this, name);
}

XmlElement* XmlElement::FindChild(QStringView name)
{
    // Without as_const this would call itself for ever; the cast is sound because this element is
    // not const here.
    return const_cast<XmlElement*>(std::as_const(*this).FindChild(name));
}

const XmlElement* XmlElement::FindChild(QStringView name) const
{
    const auto found = std::ranges::find_if(m_children, [name](const auto& child) { return child->m_name == name; });
    return found != m_children.end() ? found->get() : nullptr;
}

XmlElement* XmlElement::FindDescendant(QStringView name)
{
    return const_cast<XmlElement*>(std::as_const(*this).FindDescendant(name));
}

// Goes depth first: in <r><a><x/></a><x/></r>, a search from r for x finds the one inside a. The
// starting element itself is not tested.
const XmlElement* XmlElement::FindDescendant(QStringView name) const
{
    for (const XmlElement& child : Children()) {
        if (const XmlElement* found = child.m_name == name ? &child : child.FindDescendant(name))
            return found;
    }
    return nullptr;
}

QString XmlElement::ChildText(QStringView name, const QString& fallback) const
{
    const XmlElement* child = FindChild(name);
    return child ? child->m_text : fallback;
}

XmlElement& XmlElement::AddChild(QString name)
{
    return InsertChild(ChildCount(), std::move(name));
}

XmlElement& XmlElement::InsertChild(int index, QString name)
{
    // Out-of-range indexes go to the nearest end: with three children, -1 becomes 0 and 9 becomes
    // 3.
    const auto position = m_children.begin() + std::clamp(index, 0, ChildCount());
    return **m_children.insert(position, std::make_unique<XmlElement>(std::move(name), this));
}

XmlElement& XmlElement::AddCopy(const XmlElement& source)
{
    // Attached only when complete: the source may be this element or one above it.
    auto copy = std::make_unique<XmlElement>(source.m_name, this);
    // Were the copy already attached, copying an ancestor would reach the copy itself and never
    // end.
    CopyContent(source, *copy);
    return *m_children.emplace_back(std::move(copy));
}

// Matches by address among direct children and destroys the match, so the caller's reference is
// dead afterwards.
void XmlElement::RemoveChild(const XmlElement& child)
{
    std::erase_if(m_children, [&child](const auto& other) { return other.get() == &child; });
}

} // namespace kovalt
