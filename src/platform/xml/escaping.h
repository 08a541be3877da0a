#pragma once

#include "platform/xml.h"

namespace kovalt {

enum class XmlPlace { Content, Attribute };

// Appends the text as XML holds it there. Characters that XML cannot hold are left out; those that the encoding
// lacks become character references.
void AppendEscaped(QString& out, QStringView text, XmlPlace place, XmlEncoding encoding);

} // namespace kovalt
