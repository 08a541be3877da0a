/*
 * Loads a table of names and values into a map that ignores case, answers reads from it and writes
 * back only what was set. Set marks an entry as pending and Save clears the marks. A copy from
 * Current can later be compared by ChangeSince, and Put applies either side of the difference.
 */
#include "model/project/property_cache.h"

#include "data/provider/property_table.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

QString StoredText(const Variant& value)
{
    // A date is compared by its date text, so it equals the same date held as plain text.
    const auto* date = value.GetIf<DateTime>();
    return date ? date->ToDateString() : value.ToString();
}

// As the table would store them.
bool ReadTheSame(const Variant& a, const Variant& b)
{
    // The null test keeps a null apart from a value whose text happens to be the same.
    return a.IsNull() == b.IsNull() && StoredText(a) == StoredText(b);
}

} // namespace

PropertyCache::PropertyCache(SqlDatabase& database, QString table)
    : m_database(database)
    , m_table(std::move(table))
{
}

void PropertyCache::Load()
{
    m_entries.clear();
    auto rows = m_database.Prepare(u"SELECT Name, ItemValue FROM %1 ORDER BY ID"_s.arg(QuoteIdentifier(m_table)));
    // When names repeat or differ only in case, the row with the lowest ID wins, as try_emplace
    // leaves an existing entry alone.
    while (rows.Step())
        m_entries.try_emplace(rows.TextAt(0), Entry{rows.ValueAt(1)});
}

void PropertyCache::Save()
{
    TKvPropertyTable table(&m_database, m_table);
    SqlTransaction transaction(m_database);
    for (const auto& [key, entry] : m_entries) {
        if (entry.pending)
            table.SetValue(key, entry.value);
    }
    transaction.Commit();
    // Cleared only after the commit, so values whose writing failed with an exception stay pending
    // for the next Save.
    for (auto& [key, entry] : m_entries)
        entry.pending = false;
}

Variant PropertyCache::Value(QStringView key) const
{
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? Variant{} : found->second.value;
}

PropertyCache::Values PropertyCache::Current() const
{
    Values values;
    for (const auto& [key, entry] : m_entries)
        values.emplace_back(key, entry.value);
    return values;
}

std::pair<PropertyCache::Values, PropertyCache::Values> PropertyCache::ChangeSince(const Values& values) const
{
    const std::map<QString, Variant, IgnoringCase> then(values.begin(), values.end());
    std::pair<Values, Values> change;
    const auto note = [&change](const QString& key, const Variant& old, const Variant& now) {
        if (!ReadTheSame(old, now)) {
            change.first.emplace_back(key, old);
            change.second.emplace_back(key, now);
        }
    };
    for (const auto& [key, entry] : m_entries) {
        const auto found = then.find(key);
        note(key, found == then.end() ? Variant{} : found->second, entry.value);
    }
    // The first loop sees only keys present now; this one adds those that have gone since, as
    // changes to null.
    for (const auto& [key, value] : then) {
        if (!m_entries.contains(key))
            note(key, value, Variant{});
    }
    return change;
}

bool PropertyCache::Put(const Values& values)
{
    bool changed = false;
    for (const auto& [key, value] : values)
        changed |= Set(key, value);
    return changed;
}

bool PropertyCache::Set(QStringView key, const Variant& value)
{
    // Null for an absent key is no change, while null for a key with a value is kept as a pending
    // entry, not erased.
    if (ReadTheSame(Value(key), value))
        return false;
    m_entries[key.toString()] = {.value = value, .pending = true};
    return true;
}

} // namespace kovalt
