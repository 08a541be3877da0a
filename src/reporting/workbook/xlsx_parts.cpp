/*
 * Builds the XML parts of an .xlsx package that surround the sheets: content types, relationships,
 * properties, workbook, theme, shared texts and styles. The public functions return finished
 * parts, apart from SpreadsheetPartStart, which leaves its root element open for the caller to
 * close. Numbering ties the parts together: the first sheet is sheet1.xml in ContentTypes and
 * WorkbookRelationships and rId1 in SheetList, and Styles keeps the workbook's order of formats. A
 * change of order in one place has to be made in the others. Names, texts and format codes from
 * the workbook pass through Escaped.
 */
#include "reporting/workbook/xlsx_parts.h"

#include "foundation/settings/version.h"
#include "reporting/workbook/workbook.h"

#include <QDateTime>

namespace kovalt::xlsx {

namespace {

const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                "\r\n";
const QByteArray kSchemas = "http://schemas.openxmlformats.org/";
// Depends on kSchemas, so the order of these constants matters: globals of one source file are
// initialised in the order of their definition.
const QByteArray kDocumentRelationships = kSchemas + "officeDocument/2006/relationships";
const QByteArray kPackageRelationships = kSchemas + "package/2006/relationships";

QByteArray Number(qint64 value)
{
    return QByteArray::number(value);
}

// Judges one UTF-16 unit: half of a surrogate pair passes only beside its other half. Tab and line
// feed pass, while a carriage return and the other control characters below the blank do not, and
// neither do 0xFFFE and 0xFFFF.
bool IsAllowedInXml(QStringView text, qsizetype at)
{
    const QChar character = text[at];
    if (character.isHighSurrogate())
        return at + 1 < text.size() && text[at + 1].isLowSurrogate();
    if (character.isLowSurrogate())
        return at > 0 && text[at - 1].isHighSurrogate();
    return character == u'\n' || character == u'\t' || (character >= u' ' && character.unicode() < 0xFFFE);
}

// Checks the frame, not whether the four characters between are hex digits. Escaping one too many
// does no harm, as a reader turns _x005F_ back into the underscore.
bool LooksLikeEscape(QStringView text)
{
    return text.size() >= 7 && text.startsWith(u"_x") && text[6] == u'_';
}

/// A character that XML cannot hold becomes _xHHHH_; so does the start of a text that merely looks like one.
QByteArray Escaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        // The text _x0041_ becomes _x005F_x0041_, since its first underscore alone is replaced; a
        // reader would otherwise show A. A carriage return becomes _x000D_, padded to four digits.
        if (IsAllowedInXml(text, at) && !LooksLikeEscape(text.sliced(at)))
            result += text[at];
        else
            result += u"_x%1_"_s.arg(QString::number(text[at].unicode(), 16).toUpper(), 4, u'0');
    }
    // This also turns double quotes into entities, so the result can stand in an attribute as well
    // as in an element.
    return result.toHtmlEscaped().toUtf8();
}

/// The program's major and minor version in the form XX.YYYY that the format asks for: 10.1 is "10.0001".
QByteArray ApplicationVersion()
{
    // value() gives an empty string for a missing part, so a version of just 10 becomes 10.0000.
    const QStringList parts = GetAppVersion(2).split(u'.');
    return (parts.value(0) + u'.' + parts.value(1).rightJustified(4, u'0')).toLatin1();
}

QByteArray Override(const QByteArray& part, const QByteArray& type)
{
    return R"(<Override PartName=")" + part + R"(" ContentType="application/vnd.openxmlformats-)" + type + R"(+xml"/>)";
}

// Type is a full URI. Target is a path relative to the folder of the part that owns the list, so
// it is xl/workbook.xml for the package but styles.xml for the workbook.
struct Relationship
{
    QByteArray type;
    QByteArray target;
};

QByteArray Relationships(const std::vector<Relationship>& relationships)
{
    QByteArray xml = kDeclaration + R"(<Relationships xmlns=")" + kPackageRelationships + R"(">)";
    // Ids follow the position, from rId1 on. SheetList counts on this, so the entries must not be
    // sorted, nor others put before the sheets.
    int id = 0;
    for (const auto& [type, target] : relationships)
        xml += R"(<Relationship Id="rId)" + Number(++id) + R"(" Type=")" + type + R"(" Target=")" + target + R"("/>)";
    return xml + "</Relationships>";
}

QByteArray FontElement(const SheetFont& font)
{
    QByteArray xml = "<font>";
    xml += font.bold ? "<b/>" : "";
    xml += font.italic ? "<i/>" : "";
    xml += font.strikeOut ? "<strike/>" : "";
    xml += font.underline ? "<u/>" : "";
    return xml + R"(<sz val=")" + Number(font.size) + R"("/><color indexed="8"/><name val=")" + Escaped(font.name) +
           R"("/><charset val="134"/></font>)";
}

QByteArray LineElement(const QByteArray& side, SheetLine line, int rgb)
{
    // Indexed by the value of SheetLine; the empty entry for None is not reached, because that
    // case returns first.
    constexpr const char* kStyles[] = {"", "thin", "medium", "thick"};
    if (line == SheetLine::None)
        return '<' + side + "/>";
    // Black lines keep the sheet's own line colour.
    const QByteArray color =
        rgb == 0 ? QByteArray(R"(<color indexed="64"/>)")
                 : R"(<color rgb="FF)" + QByteArray::number(rgb, 16).rightJustified(6, '0').toUpper() + R"("/>)";
    // The colour was padded to six digits behind the opaque FF: 0x00FF00 prints as ff00 and
    // becomes FF00FF00.
    return '<' + side + R"( style=")" + kStyles[static_cast<int>(line)] + R"(">)" + color + "</" + side + '>';
}

// The schema fixes this order of the sides, with the diagonal after them.
QByteArray BorderElement(const SheetBorder& border)
{
    return "<border>" + LineElement("left", border.left, border.leftColor) +
           LineElement("right", border.right, border.rightColor) + LineElement("top", border.top, border.topColor) +
           LineElement("bottom", border.bottom, border.bottomColor) + "<diagonal/></border>";
}

QByteArray AlignmentElement(const SheetFormat& format)
{
    // Both arrays are indexed by enum values, so a new enumerator needs an entry at its place.
    constexpr const char* kHorizontal[] = {"general", "left", "center", "right"};
    constexpr const char* kVertical[] = {"top", "center", "bottom"};
    QByteArray xml = QByteArray(R"(<alignment horizontal=")") + kHorizontal[static_cast<int>(format.horizontal)] +
                     R"(" vertical=")" + kVertical[static_cast<int>(format.vertical)] + '"';
    // Wrapping excludes shrinking, the rule FormatRecord follows for .xls files.
    if (format.wrap)
        xml += R"( wrapText="1")";
    else if (format.shrink)
        xml += R"( shrinkToFit="1")";
    if (format.rotation != SheetRotation::None)
        xml += R"( textRotation=")" + Number(static_cast<int>(format.rotation)) + '"';
    return xml + "/>";
}

/// Numbers below this are the spreadsheet's own formats.
constexpr int kFirstOwnNumberFormat = 164;

QByteArray NumberFormats(const NumberedSet<QString>& codes)
{
    if (codes.Count() == 0)
        return {};
    QByteArray xml = R"(<numFmts count=")" + Number(codes.Count()) + R"(">)";
    // Ids count up from 164 in the set's order, which is how Styles works them out for its
    // references: the second code is 165.
    int id = kFirstOwnNumberFormat;
    for (const QString& code : codes.Values())
        xml += R"(<numFmt numFmtId=")" + Number(id++) + R"(" formatCode=")" + Escaped(code) + R"("/>)";
    return xml + "</numFmts>";
}

// Writes the items in the set's order, so that an item's position equals the number Add gave it,
// which fontId and borderId refer to.
template <typename T>
QByteArray CountedList(const QByteArray& name, const NumberedSet<T>& items, QByteArray (*element)(const T&))
{
    QByteArray xml = '<' + name + R"( count=")" + Number(items.Count()) + R"(">)";
    for (const T& item : items.Values())
        xml += element(item);
    return xml + "</" + name + '>';
}

} // namespace

// Attributes follow the namespace directly, so a non-empty value must begin with a blank, as in
// SharedStrings. The prefix r is declared for the r:id in SheetList.
QByteArray SpreadsheetPartStart(const char* root, const QByteArray& attributes)
{
    return kDeclaration + '<' + root + R"( xmlns=")" + kSchemas + R"(spreadsheetml/2006/main" xmlns:r=")" +
           kDocumentRelationships + '"' + attributes + '>';
}

QByteArray ContentTypes(const Workbook& workbook)
{
    QByteArray xml = kDeclaration + R"(<Types xmlns=")" + kSchemas + R"(package/2006/content-types">)";
    xml += R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
           R"(<Default Extension="xml" ContentType="application/xml"/>)";
    xml += Override("/xl/theme/theme1.xml", "officedocument.theme");
    xml += Override("/xl/styles.xml", "officedocument.spreadsheetml.styles");
    xml += Override("/xl/workbook.xml", "officedocument.spreadsheetml.sheet.main");
    xml += Override("/docProps/app.xml", "officedocument.extended-properties");
    xml += Override("/xl/sharedStrings.xml", "officedocument.spreadsheetml.sharedStrings");
    for (qint64 sheet = 1; sheet <= std::ssize(workbook.Sheets()); ++sheet)
        xml += Override("/xl/worksheets/sheet" + Number(sheet) + ".xml", "officedocument.spreadsheetml.worksheet");
    return xml + Override("/docProps/core.xml", "package.core-properties") + "</Types>";
}

QByteArray PackageRelationships()
{
    return Relationships({{kDocumentRelationships + "/officeDocument", "xl/workbook.xml"},
                          {kPackageRelationships + "/metadata/core-properties", "docProps/core.xml"},
                          {kDocumentRelationships + "/extended-properties", "docProps/app.xml"}});
}

QByteArray ApplicationProperties(const Workbook& workbook)
{
    // Serves twice, as the number in the heading pair and as the size of the list of titles, which
    // must match the names written below.
    const QByteArray count = Number(std::ssize(workbook.Sheets()));
    QByteArray xml = kDeclaration + R"(<Properties xmlns=")" + kSchemas +
                     R"(officeDocument/2006/extended-properties" xmlns:vt=")" + kSchemas +
                     R"(officeDocument/2006/docPropsVTypes">)";
    xml += "<Application>Kovalt</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
           R"(<HeadingPairs><vt:vector size="2" baseType="variant">)"
           "<vt:variant><vt:lpstr>工作表</vt:lpstr></vt:variant>";
    xml += "<vt:variant><vt:i4>" + count + "</vt:i4></vt:variant></vt:vector></HeadingPairs>";
    xml += R"(<TitlesOfParts><vt:vector size=")" + count + R"(" baseType="lpstr">)";
    for (const Worksheet& sheet : workbook.Sheets())
        xml += "<vt:lpstr>" + Escaped(sheet.Name()) + "</vt:lpstr>";
    return xml +
           "</vt:vector></TitlesOfParts><Company>Kovalt</Company><LinksUpToDate>false</LinksUpToDate>"
           "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
           "<AppVersion>" +
           ApplicationVersion() + "</AppVersion></Properties>";
}

QByteArray CoreProperties()
{
    // Read once so that creation and modification carry the same moment. In UTC, ISODate ends in
    // Z, which W3CDTF takes as the time zone.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    return kDeclaration + R"(<cp:coreProperties xmlns:cp=")" + kSchemas +
           R"(package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" )"
           R"(xmlns:dcterms="http://purl.org/dc/terms/" xmlns:dcmitype="http://purl.org/dc/dcmitype/" )"
           R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           "<dc:creator>Kovalt</dc:creator><cp:lastModifiedBy>Kovalt</cp:lastModifiedBy>"
           R"(<dcterms:created xsi:type="dcterms:W3CDTF">)" +
           now + R"(</dcterms:created><dcterms:modified xsi:type="dcterms:W3CDTF">)" + now +
           "</dcterms:modified></cp:coreProperties>";
}

QByteArray SheetList(const Workbook& workbook)
{
    QByteArray xml = SpreadsheetPartStart("workbook");
    xml += R"(<fileVersion appName="xl" lastEdited="4" lowestEdited="4" rupBuild="4505"/>)"
           R"(<workbookPr defaultThemeVersion="124226"/><bookViews>)"
           R"(<workbookView xWindow="360" yWindow="345" windowWidth="14655" windowHeight="4305"/></bookViews><sheets>)";
    int number = 0;
    for (const Worksheet& sheet : workbook.Sheets()) {
        const QByteArray id = Number(++number);
        xml += R"(<sheet name=")" + Escaped(sheet.Name()) + R"(" sheetId=")" + id + R"(" r:id="rId)" + id + R"("/>)";
    }
    return xml + R"(</sheets><calcPr calcId="124519"/></workbook>)";
}

QByteArray WorkbookRelationships(const Workbook& workbook)
{
    std::vector<Relationship> relationships;
    // The sheets come first to get rId1 up to their count; with three sheets the theme is rId4,
    // the styles rId5 and the shared texts rId6.
    for (qint64 sheet = 1; sheet <= std::ssize(workbook.Sheets()); ++sheet)
        relationships.push_back({kDocumentRelationships + "/worksheet", "worksheets/sheet" + Number(sheet) + ".xml"});
    relationships.push_back({kDocumentRelationships + "/theme", "theme/theme1.xml"});
    relationships.push_back({kDocumentRelationships + "/styles", "styles.xml"});
    relationships.push_back({kDocumentRelationships + "/sharedStrings", "sharedStrings.xml"});
    return Relationships(relationships);
}

QByteArray Theme()
{
    constexpr std::pair<const char*, const char*> kColors[] = {
        {"dk1", "000000"},     {"lt1", "FFFFFF"},     {"dk2", "203858"},     {"lt2", "F0F0F0"},
        {"accent1", "3070B0"}, {"accent2", "C04840"}, {"accent3", "509850"}, {"accent4", "8060A0"},
        {"accent5", "40A0B8"}, {"accent6", "E89038"}, {"hlink", "0000FF"},   {"folHlink", "800080"},
    };
    // The schema asks for three each of fills, lines, effects and backgrounds.
    const auto styles = [](const QByteArray& list, const QByteArray& style) -> QByteArray {
        return "<a:" + list + '>' + style.repeated(3) + "</a:" + list + '>';
    };
    // phClr stands for the colour of whatever uses the style, so one fill serves fills, lines and
    // backgrounds.
    const QByteArray fill = R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
    const QByteArray fonts = R"(<a:latin typeface="宋体"/><a:ea typeface="宋体"/><a:cs typeface=""/>)";

    QByteArray xml = kDeclaration + R"(<a:theme xmlns:a=")" + kSchemas +
                     R"(drawingml/2006/main" name="Kovalt"><a:themeElements><a:clrScheme name="Kovalt">)";
    for (const auto& [name, color] : kColors)
        xml += QByteArray("<a:") + name + R"(><a:srgbClr val=")" + color + R"("/></a:)" + name + '>';
    xml += R"(</a:clrScheme><a:fontScheme name="Kovalt"><a:majorFont>)" + fonts + "</a:majorFont><a:minorFont>" +
           fonts + R"(</a:minorFont></a:fontScheme><a:fmtScheme name="Kovalt">)";
    xml += styles("fillStyleLst", fill) + styles("lnStyleLst", R"(<a:ln w="9525">)" + fill + "</a:ln>");
    xml += styles("effectStyleLst", "<a:effectStyle><a:effectLst/></a:effectStyle>") + styles("bgFillStyleLst", fill);
    return xml + "</a:fmtScheme></a:themeElements></a:theme>";
}

QByteArray SharedStrings(const std::vector<QString>& texts, int useCount)
{
    // Count is the number of uses, uniqueCount the number of entries: three cells that share two
    // texts give 3 and 2. The order of the texts must stay, as cells refer to a text by its
    // position.
    QByteArray xml = SpreadsheetPartStart("sst", R"( count=")" + Number(useCount) + R"(" uniqueCount=")" +
                                                     Number(std::ssize(texts)) + '"');
    // Leading blanks indent the names of bills, so they must survive.
    for (const QString& text : texts)
        xml += R"(<si><t xml:space="preserve">)" + Escaped(text) + "</t></si>";
    return xml + "</sst>";
}

QByteArray Styles(const Workbook& workbook)
{
    NumberedSet<SheetFont> fonts;
    NumberedSet<SheetBorder> borders;
    NumberedSet<QString> numberFormats;
    // Gathered apart because the fonts and borders are numbered while these entries are built, yet
    // their lists come earlier in the part.
    QByteArray formats;
    for (const SheetFormat& format : workbook.Formats()) {
        const bool ownNumbers = !format.numberFormat.isEmpty();
        const int numberFormat = ownNumbers ? kFirstOwnNumberFormat + numberFormats.Add(format.numberFormat) : 0;
        // Add gives a font or border that is already known its earlier number. The two calls sit
        // in one expression but change different sets, so their order does not matter.
        formats += R"(<xf numFmtId=")" + Number(numberFormat) + R"(" fontId=")" + Number(fonts.Add(format.font)) +
                   R"(" fillId="0" borderId=")" + Number(borders.Add(format.border)) + R"(" xfId="0")" +
                   (ownNumbers ? R"( applyNumberFormat="1")" : "") +
                   R"( applyFont="1" applyBorder="1" applyAlignment="1">)" + AlignmentElement(format) + "</xf>";
    }

    // The schema prescribes the sequence: number formats, fonts, fills, borders, style formats,
    // cell formats, cell styles.
    QByteArray xml = SpreadsheetPartStart("styleSheet") + NumberFormats(numberFormats);
    xml += CountedList("fonts", fonts, &FontElement);
    // Spreadsheet programs reserve fills 0 and 1 for these two patterns; the formats written here
    // use fillId 0.
    xml += R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
           R"(<fill><patternFill patternType="gray125"/></fill></fills>)";
    xml += CountedList("borders", borders, &BorderElement);
    xml += R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0">)"
           R"(<alignment vertical="center"/></xf></cellStyleXfs>)";
    // Format n of the workbook is entry n here, without the offset of .xls files, where 15 style
    // records come first.
    xml += R"(<cellXfs count=")" + Number(std::ssize(workbook.Formats())) + R"(">)" + formats + "</cellXfs>";
    return xml + R"(<cellStyles count="1"><cellStyle name="常规" xfId="0" builtinId="0"/></cellStyles>)"
                 R"(<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium9" )"
                 R"(defaultPivotStyle="PivotStyleLight16"/></styleSheet>)";
}

} // namespace kovalt::xlsx
