/*
 * Compiles the XML report sources into data files, one for each listing, edition and side that
 * applies. For each combination the definitions and attributes are gathered into Variables, the
 * frame and the report are copied with their references filled in, and CompileReport turns the
 * copy into a template. The results stay in memory, by file name, until all sources have compiled.
 * Then BuildReports clears out stale templates and writes the new ones, so an error in a source
 * leaves the output folder as it was.
 */
#include "tools/data/reports/report_builder.h"

#include "platform/strings.h"
#include "platform/xml.h"
#include "tools/data/data_builder.h"
#include "tools/data/reports/report_compiler.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace kovalt::datatool {
namespace {

const QString kCommonFile = u"common.xml"_s;

/// What ${name} stands for in one template.
class Variables
{
public:
    // A name that is already there gets the new value, so the order of the calls decides which
    // source wins.
    void AddAttributes(const XmlElement& element)
    {
        for (const XmlAttribute& attribute : element.Attributes())
            m_values.insert(attribute.name, attribute.value);
    }

    void AddDefinitions(const XmlElement& parent)
    {
        // The text is stored unexpanded, so a definition may refer to names that are added after
        // it.
        for (const XmlElement* definition : parent.ChildrenNamed(u"define"))
            m_values.insert(definition->Attribute(u"name"), definition->Text());
    }

    QString Expand(QString text, int depth = 0) const
    {
        constexpr int kDeepest = 16;
        static const QRegularExpression kReference(uR"(\$\{(\w+)\})"_s);
        // Replaces the first reference and searches again until none is left. Values are expanded
        // before they go in: with a = "${b}-1" and b = "X", "${a}" becomes "X-1". A definition
        // that leads back to itself would recurse for ever, so a reference still found at depth 16
        // counts as a cycle.
        for (auto match = kReference.match(text); match.hasMatch(); match = kReference.match(text)) {
            const auto value = m_values.constFind(match.captured(1));
            if (value == m_values.cend())
                throw Error(u"%1 is not defined"_s.arg(match.captured()));
            if (depth == kDeepest)
                throw Error(u"%1 is defined by itself"_s.arg(match.captured()));
            text.replace(match.capturedStart(), match.capturedLength(), Expand(*value, depth + 1));
        }
        return text;
    }

    /// Leaves out what only concerns the builder, and what "if" or "unless" rules out.
    void CopyChildren(const XmlElement& source, XmlElement& target) const
    {
        for (const XmlElement& child : source.Children()) {
            // Tested before the text is expanded, so an element that is left out may use undefined
            // names in its text and children. Its own "if" and "unless" are still expanded and
            // need theirs defined.
            if (child.Name() == u"define" || child.Name() == u"listing" || !Applies(child))
                continue;
            XmlElement& copy = target.AddChild(child.Name()).SetText(Expand(child.Text()));
            for (const XmlAttribute& attribute : child.Attributes()) {
                if (attribute.name != u"if" && attribute.name != u"unless")
                    copy.SetAttribute(attribute.name, Expand(attribute.value));
            }
            CopyChildren(child, copy);
        }
    }

    bool Applies(const XmlElement& element) const
    {
        // Only emptiness counts, so "0" or "no" is as good as "yes". Without an "if" the default
        // keeps the element.
        return !Expand(element.Attribute(u"if", u"yes"_s)).isEmpty() && Expand(element.Attribute(u"unless")).isEmpty();
    }

private:
    QHash<QString, QString> m_values;
};

struct Template
{
    QString manifest;
    QString content;
};

/// By file name.
using Templates = std::map<QString, Template>;

const XmlElement& FrameOf(const XmlElement& common, const XmlElement& report)
{
    // Compared as written: references in "frame" are not expanded.
    const QString name = report.Attribute(u"frame");
    for (const XmlElement* frame : common.ChildrenNamed(u"frame")) {
        if (frame->Attribute(u"name") == name)
            return *frame;
    }
    throw Error(u"there is no frame \"%1\""_s.arg(name));
}

void AddTemplate(Templates& templates, const XmlElement& common, const XmlElement& report, const Variables& variables)
{
    XmlElement parts(u"parts"_s);
    // The frame's parts go first, because the compiler lets later parts override or extend earlier
    // ones. That way a report can change what its frame sets.
    if (report.HasAttribute(u"frame"))
        variables.CopyChildren(FrameOf(common, report), parts);
    variables.CopyChildren(report, parts);

    const XmlElement* file = common.FindChild(u"file");
    if (!file)
        throw Error(u"%1 has no <file>"_s.arg(kCommonFile));
    // The content name must match the one under which BuildReports passes the text.
    QString manifest = u"container = ReportTemplate\ncontent = template.xml\n"_s;
    for (const XmlElement* property : file->ChildrenNamed(u"property"))
        manifest += u"property = %1\n"_s.arg(variables.Expand(property->Text()));

    const QString fileName = variables.Expand(file->Attribute(u"name"));
    const XmlDocument content = CompileReport(variables.Expand(file->Attribute(u"report")), parts, common);
    if (!templates.emplace(fileName, Template{manifest, content.ToText()}).second)
        throw Error(u"%1 is built twice"_s.arg(fileName));
}

void AddTemplatesOf(Templates& templates, const XmlElement& common, const XmlElement& report)
{
    for (const XmlElement* listing : report.ChildrenNamed(u"listing")) {
        for (const XmlElement* edition : common.ChildrenNamed(u"edition")) {
            for (const XmlElement* side : common.ChildrenNamed(u"side")) {
                // Starts afresh for each combination, so nothing carries over. The last to set a
                // name wins: common definitions, the report's definitions, then the attributes of
                // edition, side, report and listing.
                Variables variables;
                variables.AddDefinitions(common);
                variables.AddDefinitions(report);
                for (const XmlElement* element : {edition, side, &report, listing})
                    variables.AddAttributes(*element);
                if (variables.Applies(*listing) && variables.Applies(*side))
                    AddTemplate(templates, common, report, variables);
            }
        }
    }
}

Templates CompileAll(const QDir& folder)
{
    Templates templates;
    // Follows the file being worked on, so that the handler can name it. Errors in common parts
    // that show up while a report compiles are reported under that report.
    QString reading = folder.filePath(kCommonFile);
    try {
        const XmlDocument common = XmlDocument::Load(reading);
        for (const QString& name : folder.entryList({u"*.xml"_s}, QDir::Files, QDir::Name)) {
            reading = folder.filePath(name);
            if (name != kCommonFile)
                AddTemplatesOf(templates, common.Root(), XmlDocument::Load(reading).Root());
        }
    } catch (const Error& error) {
        throw Error(u"%1: %2"_s.arg(reading, error.Message()));
    }
    return templates;
}

} // namespace

void BuildReports(const QString& sourceFolder, const QString& outputFolder)
{
    const Templates templates = CompileAll(QDir(sourceFolder));
    QDir output(outputFolder);
    output.mkpath(output.absolutePath());
    // Runs after everything has compiled, and looks at *.zrt files alone; others in the folder
    // stay.
    for (const QString& name : output.entryList({u"*.zrt"_s}, QDir::Files)) {
        if (!templates.contains(name))
            output.remove(name);
    }
    for (const auto& [name, built] : templates)
        BuildDataFileFromText(built.manifest, {{u"template.xml"_s, built.content}}, output.filePath(name));
}

} // namespace kovalt::datatool
