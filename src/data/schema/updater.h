#pragma once

#include "data/schema/schema.h"

#include <functional>
#include <optional>

namespace kovalt {

class EKvUpdater : public Error
{
public:
    using Error::Error;
};

// Brings a database to a list of table definitions and keeps its rows. Each table is upgraded wholly or not at all.
class TKvUpdater
{
public:
    enum class Mode { Modify, Create, ReCreate };
    enum class Stage { ColumnsAdded = 0, KeyDropped = 1, Finished = 2 };
    enum class ExistingTable { Keep, ReCreate };
    struct Versions
    {
        QString currentFileVer = QStringLiteral("100000.0.0.0"); // the target
        QString programVer;                                      // of the program that wrote the file
        QString fileVer;                                         // found in the file
    };

    // Runs in every Setup, whether an upgrade follows or not.
    std::function<void(SqlDatabase&, const Versions&)> OnBeforeUpgrade;
    // What it throws fails the table.
    std::function<void(SqlDatabase&, const QString& table, Stage, Mode)> OnUpdateData;
    std::function<void(SqlDatabase&, const Versions&, bool succeeded)> OnAfterUpgrade;

    void Setup(SqlDatabase& connection, Versions versions);
    // For a database without a version, which always needs the upgrade.
    void Setup(SqlDatabase& connection);
    void SetForce(bool force) { m_force = force; }
    void AddTable(TableSchema table, ExistingTable existing = ExistingTable::Keep);

    bool NeedsUpgrade() const;
    // False when there was nothing to do, or after a warning that lists the tables that failed.
    bool Execute();

private:
    struct Entry
    {
        TableSchema table;
        ExistingTable existing;
    };

    void Upgrade(const TableSchema& table, Mode mode);
    // Whether anything had to change.
    bool Modify(const TableSchema& table);
    void Notify(const TableSchema& table, Stage stage, Mode mode);

    SqlDatabase* m_connection = nullptr;
    Versions m_versions;
    bool m_force = false;
    std::vector<Entry> m_entries;
};

} // namespace kovalt
