/*
 * Looks up the category number of a resource by its code, name, specs and unit in a hash filled
 * from one table. Stored rows and queries pass through the same key folding, which is what makes
 * them meet.
 */
#include "libraries/resources/glj_extend.h"

#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "libraries/resources/resource_records.h"
#include "platform/paths.h"

namespace kovalt {
namespace {

constexpr int kNoCategory = -1;

QString CaselessKey(ResourceKey key)
{
    // The unit is lowered before ComparableKey, so that UnitKey gets one casing however the unit
    // was typed.
    key.unit = key.unit.toLower();
    return ComparableKey(key).toLower();
}

} // namespace

void TGLJExtendDM::Open(const QString& fileName)
{
    if (!CheckLibraryFileExists(fileName, u"抱歉！找不到文件: "))
        return;
    m_categories.clear();
    constexpr QStringView sql =
        u"SELECT Code, Name, Specs, Unit, Category FROM GLJCategory ORDER BY Code, Name, Specs, Unit, ID";
    ForEachRow(*ReadDatabaseFile(fileName), sql, [this](const SqlStatement& row) {
        const QString key = CaselessKey({row.TextAt(0), row.TextAt(1), row.TextAt(2), row.TextAt(3)});
        // The first row of a key wins; among rows alike in all four columns that is the one with
        // the lowest ID.
        if (!m_categories.contains(key))
            m_categories.insert(key, row.IntAt(4));
    });
}

int TGLJExtendDM::GetCategory(QStringView key) const
{
    const std::optional<ResourceKey> parts = ParseGLJKey(key);
    return parts ? m_categories.value(CaselessKey(*parts), kNoCategory) : kNoCategory;
}

TGLJExtendDM& GetGLJExtendDM()
{
    return Libraries::Current().Shared<TGLJExtendDM>(
        [](TGLJExtendDM& categories) { categories.Open(GetAppPath() + u"Data/GLJExtend.dat"_s); });
}

} // namespace kovalt
