/*
 * Reads the key = value text of a manifest into a Manifest. ParseManifest hands each line to
 * ParseLine, which cuts it into a key and a value that remember their position, and Apply stores
 * the value. Apply and its helpers throw plain errors, to which ParseLine adds the file name and
 * position. Whether the keys fit together is checked after the last line, so they may come in any
 * order.
 */
#include "tools/data/manifest.h"

#include "data/schema/schemas.h"
#include "foundation/settings/version.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt::datatool {

namespace {

using Form = Container::Form;

// Manifests keep pointers into this table. "CommonData" and "CommonStream" share a key and differ
// in their form, which decides between a schema and a content file.
constexpr Container kContainers[] = {
    {u"Plain", Form::Plain},
    {u"Project", Form::DataFile, ArchiveKey::Project, DataFileKind::Project},
    {u"RationLib", Form::DataFile, ArchiveKey::RationLib, DataFileKind::RationLib},
    {u"FeeRate", Form::DataFile, ArchiveKey::FeeRate, DataFileKind::FeeRate},
    {u"UnitPrice", Form::DataFile, ArchiveKey::UnitPrice, DataFileKind::UnitPrice},
    {u"CommonData", Form::DataFile, ArchiveKey::CommonData},
    {u"ReportTemplate", Form::Stream, ArchiveKey::ReportTemplate},
    {u"BillsFairy", Form::Stream, ArchiveKey::BillsFairy},
    {u"CommonStream", Form::Stream, ArchiveKey::CommonData},
};

const Container& ContainerNamed(const QString& name)
{
    const auto found = std::ranges::find_if(kContainers, [&](const Container& c) { return SameText(c.name, name); });
    if (found == std::end(kContainers))
        throw Error(u"unknown container \"%1\""_s.arg(name));
    return *found;
}

const DatabaseSchema& SchemaNamed(const QString& name)
{
    const DatabaseSchema* schema = FindSchema(name);
    if (!schema)
        throw Error(u"unknown schema \"%1\""_s.arg(name));
    return *schema;
}

int NumberUpTo(const QString& text, int largest)
{
    // The fallback of -1 puts text that is no number into the same range check as a negative one.
    // With `largest` 1, "0" and "1" pass, while "2", "-3" and "x" throw.
    const int number = StrToIntDef(text, -1);
    if (number < 0 || number > largest)
        throw Error(u"expected a number from 0 to %1"_s.arg(largest));
    return number;
}

// False for a key that manifests do not have.
bool Apply(Manifest& manifest, const QString& key, const Token& value)
{
    TKvFileHeader& header = manifest.header;
    const QString& text = value.text;
    // A repeated key replaces the earlier value, except for "tables" and "property", which collect
    // theirs in order. "version" is tested twice so that a malformed one gets its own message
    // instead of passing for an unknown key.
    if (key == u"container")
        manifest.container = &ContainerNamed(text);
    else if (key == u"schema")
        manifest.schema = &SchemaNamed(text);
    else if (key == u"tables")
        manifest.tableFolders.push_back(value);
    else if (key == u"content")
        manifest.content = value;
    else if (key == u"property")
        manifest.properties.push_back(value);
    else if (key == u"title")
        header.SetTitle(text);
    else if (key == u"sub_kind")
        header.SetSubKind(ProjectSubKind{NumberUpTo(text, static_cast<int>(ProjectSubKind::BillsBudget))});
    else if (key == u"new_file")
        header.SetNewFileFlag(NumberUpTo(text, 1));
    else if (key == u"key_binding")
        header.SetKeyBinding(KeyBinding{NumberUpTo(text, 1)});
    else if (key == u"version" && ParseVersionText(text))
        header.SetFileVersion(text);
    else if (key == u"version")
        throw Error(u"expected a version of four numbers"_s);
    else
        return false;
    return true;
}

Token TrimmedPart(const QString& line, int lineNumber, qsizetype from, qsizetype to)
{
    // Leading spaces are skipped by hand because the column must be that of the first visible
    // character. In "schema = Fee" the value's part starts at index 8, `from` moves on to 9, and
    // the column is 10.
    while (from < to && line[from].isSpace())
        ++from;
    return {line.mid(from, to - from).trimmed(), lineNumber, static_cast<int>(from) + 1};
}

void ParseLine(Manifest& manifest, const QString& line, int lineNumber)
{
    // The first "=" alone splits the line, so a value may contain others: "property = a=b" has the
    // value "a=b".
    const qsizetype equals = line.indexOf(u'=');
    const Token key = TrimmedPart(line, lineNumber, 0, equals < 0 ? line.size() : equals);
    // "#" starts a comment just at the beginning of a line; after a value it belongs to the value.
    // A line such as "= x" is not blank and ends as an unknown key.
    if (key.text.startsWith(u'#') || line.trimmed().isEmpty())
        return;
    if (equals < 0)
        throw SourceError(manifest.fileName, key, u"expected key = value"_s);

    const Token value = TrimmedPart(line, lineNumber, equals + 1, line.size());
    try {
        if (Apply(manifest, key.text, value))
            return;
    } catch (const Error& error) {
        throw SourceError(manifest.fileName, value, error.Message());
    }
    // Thrown outside the try block, since a SourceError is an Error too and the handler would put
    // a second position in front of it.
    throw SourceError(manifest.fileName, key, u"unknown key \"%1\""_s.arg(key.text));
}

void CheckComplete(const Manifest& manifest)
{
    if (!manifest.container)
        throw SourceError(manifest.fileName, {}, u"the key \"container\" is missing"_s);
    const bool stream = manifest.container->form == Form::Stream;
    // A stream must have content and no schema, the other forms a schema and no content. A stream
    // with both passes the first test and fails the second.
    if (stream != manifest.content.has_value() || stream == (manifest.schema != nullptr)) {
        throw SourceError(manifest.fileName, {},
                          stream ? u"this container needs \"content\" and takes no \"schema\""_s
                                 : u"this container needs \"schema\" and takes no \"content\""_s);
    }
}

} // namespace

Manifest ParseManifest(const QString& text, const QString& fileName)
{
    Manifest manifest{.fileName = fileName};
    int lineNumber = 0;
    for (const QString& line : text.split(u'\n'))
        ParseLine(manifest, line, ++lineNumber);
    CheckComplete(manifest);
    return manifest;
}

} // namespace kovalt::datatool
