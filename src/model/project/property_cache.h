#pragma once

#include "platform/variant.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace kovalt {

class SqlDatabase;

/// One table of named values, held in memory because calculations read it for every bill.
class PropertyCache
{
public:
    PropertyCache(SqlDatabase& database, QString table);

    void Load();
    /// Writes the values that were set since the last time.
    void Save();

    Variant Value(QStringView key) const;
    /// False when the key already reads the same.
    bool Set(QStringView key, const Variant& value);

    using Values = std::vector<std::pair<QString, Variant>>;
    Values Current() const;
    /// The keys that read otherwise now than in values (an absent key reads as null): as they read there, and now.
    std::pair<Values, Values> ChangeSince(const Values& values) const;
    /// Sets the keys of values, and only those; false when none changed.
    bool Put(const Values& values);

private:
    struct Entry
    {
        Variant value;
        bool pending = false;
    };

    struct IgnoringCase
    {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
    };

    SqlDatabase& m_database;
    QString m_table;
    std::map<QString, Entry, IgnoringCase> m_entries;
};

} // namespace kovalt
