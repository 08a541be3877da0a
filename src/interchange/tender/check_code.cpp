#include "interchange/tender/check_code.h"

#include "foundation/text/text_helpers.h"
#include "platform/xml.h"

namespace kovalt {
namespace {

void AppendValues(const XmlElement& element, QString& text)
{
    for (const XmlAttribute& attribute : element.Attributes())
        text += attribute.value;
}

} // namespace

QString CheckCodeText(const XmlElement& tenderElement, const XmlElement& summaryTitle)
{
    QString text;
    AppendValues(tenderElement, text);
    for (const XmlElement& row : summaryTitle.Children())
        AppendValues(row, text);
    return text;
}

QString ComputeCheckCode(const XmlElement& tenderElement, const XmlElement& summaryTitle)
{
    return MD5OfTrimmedText(CheckCodeText(tenderElement, summaryTitle));
}

} // namespace kovalt
