#pragma once

#include <QString>

namespace kovalt {

class XmlElement;

/// The data check code (数据校验码) of a tender/bid document: the MD5 of the GBK text made of the attribute values of
/// the tender or bid element and of every section's summary row, in document order, without names or separators,
/// trimmed. The bills are not covered, so a bidder may not alter the summary without the owner noticing.
QString ComputeCheckCode(const XmlElement& tenderElement, const XmlElement& summaryTitle);

/// The values that the code is made of, before trimming and digesting.
QString CheckCodeText(const XmlElement& tenderElement, const XmlElement& summaryTitle);

} // namespace kovalt
