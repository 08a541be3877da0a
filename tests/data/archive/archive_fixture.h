/*
 * Gives the archive tests small project files to open, change, damage and read back. A test makes
 * a file, edits it through an open archiver's database or patches its raw bytes, and then reads
 * the stored result with a fresh archiver.
 */
#pragma once

#include "data/archive/database_archivers.h"
#include "platform/files.h"
#include "platform/sqlite.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "tools/data/data_builder.h"

namespace kovalt {

// Makes small project files in a fresh user's folder.
class ArchiveFixture : public HomeFixture
{
protected:
    // Its one bill is named "old".
    QString MakeProject(const QString& name = u"甲标段.zvp"_s, const QString& moreManifest = {}) const
    {
        const QString path = HomePath(u"files/"_s + name);
        datatool::BuildDataFileFromText(u"container = Project\nschema = Project\n"_s + moreManifest,
                                        {{u"Bills.csv"_s, u"ID,Name\n1,old"_s}}, path);
        return path;
    }

    // Hidden files are listed because backups have names that begin with a dot.
    QStringList FilesInFolder() const { return QDir(HomePath(u"files"_s)).entryList(QDir::Files | QDir::Hidden); }

    static bool Open(TKvFileArchiver& file, const QString& path) { return file.SetFileName(path) && file.OpenFile(); }

    // Changes just the open database; the file on disk follows with the next save.
    static void RenameBill(TKvMDBArchiver& file, const QString& name)
    {
        file.GetConnection().Execute(u"UPDATE Bills SET Name = ?", {name});
    }

    // Empty when the file does not open.
    static QString StoredBillName(const QString& path)
    {
        // A new archiver reads what was saved, not what another one still holds unsaved.
        TKvProjectFileArchiver file;
        if (!file.SetFileName(path) || !file.Open())
            return {};
        return file.GetConnection().QueryValue(u"SELECT Name FROM Bills WHERE ID = 1").ToString();
    }

    // Replaces as many bytes as it writes, so later offsets stay valid.
    static void Patch(const QString& path, int offset, const QByteArray& bytes)
    {
        WriteScratchFile(path, ReadFile(path).replace(offset, bytes.size(), bytes));
    }
};

} // namespace kovalt
