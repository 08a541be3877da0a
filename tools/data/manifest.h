#pragma once

#include "data/archive/archive_keys.h"
#include "data/archive/file_header.h"
#include "data/schema/schema.h"
#include "tools/data/source_error.h"

#include <optional>
#include <vector>

namespace kovalt::datatool {

// What surrounds the content.
struct Container
{
    enum class Form { Plain, DataFile, Stream };

    QStringView name;
    Form form;
    ArchiveKey key = ArchiveKey::CommonData;
    DataFileKind kind = {};
};

// The description of one file to build; assets/README.md explains its keys.
struct Manifest
{
    QString fileName; // for messages
    const Container* container = nullptr;
    const DatabaseSchema* schema = nullptr;
    TKvFileHeader header;
    std::vector<Token> tableFolders;
    std::optional<Token> content;
    std::vector<Token> properties;
};

// Throws SourceError.
Manifest ParseManifest(const QString& text, const QString& fileName);

} // namespace kovalt::datatool
