#pragma once

#include "interchange/xml/national_port.h"
#include "model/ration_fixture.h"

namespace kovalt {

/// The ration project, exported in the national standard as the project window does it.
class NationalProject : public RationProject
{
protected:
    /// Writes the current project to the name, with the extension of its type, and returns that file.
    QString Export(const QString& name = QStringLiteral("x"));
    /// The main.xml of a written file.
    static XmlDocument ReadExported(const QString& fileName);
    static const XmlElement& Descendant(const XmlElement& element, QStringView name);
    /// The Item element of the bill with that code, anywhere below.
    static const XmlElement* FindItem(const XmlElement& root, const QString& listCode);
    static XmlElement* FindItem(XmlElement& root, const QString& listCode)
    {
        return const_cast<XmlElement*>(FindItem(std::as_const(root), listCode));
    }
};

} // namespace kovalt
