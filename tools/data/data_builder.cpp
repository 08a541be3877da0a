/*
 * Builds a data file from a manifest and its sources, which come from disk or from a map of texts.
 * A manifest that names a content file gives a stream file; otherwise the CSV texts fill a
 * database, written plain or behind a header as a packed body. Both entry points finish the whole
 * content before ReplaceFile is called.
 */
#include "tools/data/data_builder.h"

#include "data/archive/archive_body.h"
#include "data/archive/compatibility.h"
#include "data/archive/stream_archivers.h"
#include "foundation/files/folders.h"
#include "foundation/settings/version.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tools/data/manifest.h"
#include "tools/data/table_import.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt::datatool {

namespace {

constexpr QStringView kManifestName = u"manifest.txt";

using SourceFiles = std::map<QString, QString>; // texts by file name

QByteArray BuildDatabase(const DatabaseSchema& schema, const SourceFiles& files)
{
    SqlDatabase database;
    CreateTables(database, schema);
    // The map is sorted by file name, so the import order does not depend on how a folder is
    // listed. Texts of the same base name in different folders go to the same table.
    for (const auto& [fileName, text] : files) {
        const QString name = ChangeFileExt(ExtractFileName(fileName), {});
        const TableSchema* table = schema.FindTable(name);
        if (!table)
            throw SourceError(fileName, {}, u"schema %1 has no table \"%2\""_s.arg(schema.name, name));
        ImportCsv(database, *table, text, fileName);
    }
    return database.Serialize();
}

QByteArray WrapDatabase(const Manifest& manifest, QByteArrayView database)
{
    TKvFileHeader header = manifest.header;
    header.SetFileKind(manifest.container->kind);
    // The manifest's version wins, then the schema's; the application's own is used only if both
    // are empty.
    if (header.FileVersion().isEmpty())
        header.SetFileVersion(manifest.schema->version.isEmpty() ? GetAppVersion() : manifest.schema->version);
    if (header.GetKeyBinding() == KeyBinding::Salted)
        header.SetSalt(RandomHeaderBytes(TKvFileHeader::kSaltSize));
    if (header.FileKind() == DataFileKind::Project)
        header.SetNotes(JoinCompatibilityNotes({}));
    // The header must be final from here on. BodyKey takes it to make the key, and the same header
    // is written in front of the body, so a salt set later would not match what was packed.
    header.StampForSave();
    return header.Bytes() +
           PackBody(kDatabaseEntryName, database, BodyKey(header, DefaultArchiveKey(manifest.container->key)));
}

QByteArray WrapStream(const Manifest& manifest, QByteArrayView content)
{
    QByteArray header(kStreamHeaderSize, '\0');
    if (manifest.container->key == ArchiveKey::CommonData)
        StampCommonStreamHeader(header);

    QStringList lines;
    // The text is stored again after each added property. The first one that makes it too long is
    // therefore the one whose place the error gives.
    for (const Token& property : manifest.properties) {
        lines << property.text;
        if (!SetReportProperties(header, lines.join(u"\r\n")))
            throw SourceError(manifest.fileName, property, u"the properties do not fit into the header"_s);
    }
    return header + PackBody(kStreamEntryName, content, DefaultArchiveKey(manifest.container->key));
}

void WriteDatabaseFile(const Manifest& manifest, const SourceFiles& tables, const QString& output)
{
    const QByteArray database = BuildDatabase(*manifest.schema, tables);
    ReplaceFile(output,
                manifest.container->form == Container::Form::Plain ? database : WrapDatabase(manifest, database));
}

[[noreturn]] void ThrowMissing(const Manifest& manifest, const Token& name)
{
    throw SourceError(manifest.fileName, name, u"\"%1\" does not exist"_s.arg(name.text));
}

QString PathBeside(const Manifest& manifest, const Token& name)
{
    // Names are resolved against the manifest's folder, not the working directory.
    const QString path = QDir::cleanPath(QFileInfo(manifest.fileName).dir().filePath(name.text));
    if (!QFileInfo::exists(path))
        ThrowMissing(manifest, name);
    return path;
}

SourceFiles ReadTables(const Manifest& manifest)
{
    std::vector<Token> folders = manifest.tableFolders;
    // The manifest's own folder comes last. Since the map's keys are cleaned paths, listing it in
    // the manifest as well still yields each file once.
    folders.push_back({u"."_s});

    SourceFiles files;
    for (const Token& name : folders) {
        const QString folder = WithTrailingSlash(PathBeside(manifest, name));
        for (const QString& file : GetFileNames(folder, u"*.csv"_s))
            files[folder + file] = ReadTextFile(folder + file);
    }
    return files;
}

} // namespace

void BuildDataFile(const QString& source, const QString& output)
{
    const QString path = QFileInfo(source).isDir() ? WithTrailingSlash(source) + kManifestName.toString() : source;
    const Manifest manifest = ParseManifest(ReadTextFile(path), path);
    if (manifest.content)
        ReplaceFile(output, WrapStream(manifest, ReadFile(PathBeside(manifest, *manifest.content))));
    else
        WriteDatabaseFile(manifest, ReadTables(manifest), output);
}

void BuildDataFileFromText(const QString& manifestText, const std::map<QString, QString>& files, const QString& output)
{
    const Manifest manifest = ParseManifest(manifestText, kManifestName.toString());
    if (!manifest.content) {
        WriteDatabaseFile(manifest, files, output);
        return;
    }
    // The name must equal a key of the map exactly; no path is resolved here as PathBeside does.
    const auto content = files.find(manifest.content->text);
    if (content == files.end())
        ThrowMissing(manifest, *manifest.content);
    ReplaceFile(output, WrapStream(manifest, content->second.toUtf8()));
}

} // namespace kovalt::datatool
