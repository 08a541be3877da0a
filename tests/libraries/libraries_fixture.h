#pragma once

#include "libraries/libraries.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"
#include "tools/data/data_builder.h"

#include <gmock/gmock.h>

namespace kovalt {

/// An empty user's folder into which a test builds the few library files it needs.
class SmallLibraries : public HomeFixture
{
protected:
    /// The rows of each table as CSV, by the table's name.
    using Tables = std::map<QString, QString>;

    QString Build(const QString& relativePath, const QString& container, const QString& schema, const Tables& tables)
    {
        std::map<QString, QString> files;
        for (const auto& [name, rows] : tables)
            files[name + ".csv"] = rows;
        const QString manifest = u"container = %1\nschema = %2"_s.arg(container, schema);
        datatool::BuildDataFileFromText(manifest, files, HomePath(relativePath));
        return HomePath(relativePath);
    }

    /// For a file of another layout than ours.
    QString BuildBySql(const QString& relativePath, const QString& script)
    {
        SqlDatabase database;
        database.ExecuteScript(script);
        return WriteHomeFile(relativePath, database.Serialize());
    }

    /// Rows such as "('1','旧','','t','2','新','','t')".
    void BuildCorrections(const QString& rows)
    {
        BuildBySql("Data/CorrectGLJ",
                   "CREATE TABLE GLJList (OldCode, OldName, OldSpecs, OldUnit, NewCode, NewName, NewSpecs, NewUnit);"
                   "INSERT INTO GLJList VALUES " +
                       rows + "; ALTER TABLE GLJList ADD COLUMN Ver");
    }

    /// As if the program were started again.
    void Restart() { m_libraries.emplace(); }

    /// While the result lives, no file can be replaced.
    static ReplaceObserver FullDisk()
    {
        return ReplaceObserver([](ReplaceStep, const QString&, const QString&) { throw FileError("磁盘已满"); });
    }

private:
    std::optional<Libraries> m_libraries{std::in_place};
};

} // namespace kovalt
