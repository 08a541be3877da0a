/*
 * Writes the current project as a national file and finds elements in its XML, where Descendant()
 * throws if there is none and FindItem() returns null.
 */
#include "national_fixture.h"

#include "platform/strings.h"
#include "platform/zip.h"

namespace kovalt {

QString NationalProject::Export(const QString& name)
{
    return ExportNationalFile(Project(), HomePath(name));
}

XmlDocument NationalProject::ReadExported(const QString& fileName)
{
    return XmlDocument::Parse(ZipReader::Open(fileName).Read(u"main.xml"));
}

const XmlElement& NationalProject::Descendant(const XmlElement& element, QStringView name)
{
    const XmlElement* found = element.FindDescendant(name);
    if (!found)
        throw Error(u"没有元素 %1"_s.arg(name));
    return *found;
}

const XmlElement* NationalProject::FindItem(const XmlElement& root, const QString& listCode)
{
    // An explicit stack, so nesting costs no call depth. The last child is visited first: among
    // items with the same code, the one returned need not be the first in the document.
    std::vector<const XmlElement*> pending{&root};
    while (!pending.empty()) {
        const XmlElement* element = pending.back();
        pending.pop_back();
        if (element->Name() == u"Item" && element->Attribute(u"ListCode") == listCode)
            return element;
        for (const XmlElement& child : element->Children())
            pending.push_back(&child);
    }
    return nullptr;
}

} // namespace kovalt
