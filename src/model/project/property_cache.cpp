#include "model/project/property_cache.h"

#include "data/provider/property_table.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

QString StoredText(const Variant& value)
{
    const auto* date = value.GetIf<DateTime>();
    return date ? date->ToDateString() : value.ToString();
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

bool PropertyCache::Restore(const Values& values)
{
    bool changed = false;
    const Values now = Current();
    for (const auto& [key, value] : now) {
        const bool kept = std::ranges::any_of(
            values, [&](const auto& old) { return old.first.compare(key, Qt::CaseInsensitive) == 0; });
        if (!kept)
            changed |= Set(key, Variant{});
    }
    for (const auto& [key, value] : values)
        changed |= Set(key, value);
    return changed;
}

bool PropertyCache::Set(QStringView key, const Variant& value)
{
    const Variant old = Value(key);
    if (old.IsNull() == value.IsNull() && StoredText(old) == StoredText(value))
        return false;
    m_entries[key.toString()] = {.value = value, .pending = true};
    return true;
}

} // namespace kovalt
