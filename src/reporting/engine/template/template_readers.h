#pragma once

#include "reporting/engine/template/item_reader.h"
#include "reporting/engine/template/page_geometry.h"

namespace kovalt {

class XmlElement;

// The first child of that name, added when there is none.
XmlElement& TemplateSection(XmlElement& root, const QString& name);

// Both throw for a damaged template. TemplateItem::Element of each item read from XML is its place in elements.
ReportTemplate ReadXmlTemplate(XmlElement& root, std::vector<XmlElement*>& elements, const NarrowFontHook& narrowFont);
ReportTemplate ReadIniTemplate(const IniFile& ini, const NarrowFontHook& narrowFont);

// A section that has a band: its values and its items.
struct BandSource
{
    SectionValues values;
    ItemSources items;
};

// Places and fills the six bands. Each is asked for by its section's name and the stem of its INI keys.
void ReadBands(ReportTemplate& report, ItemReader& reader, TemplateForm form,
               const std::function<BandSource(const QString& section, const QString& stem)>& sourceOf);

} // namespace kovalt
