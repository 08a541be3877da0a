/*
 * Reads pairs of outdated and new resource keys from a database file in the data folder and keeps
 * them in memory for the object shared through Libraries.
 */
#include "libraries/resources/correct_glj.h"

#include "foundation/settings/config_info.h"
#include "libraries/libraries.h"
#include "libraries/library_files.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace kovalt {

QString TKvCorrectGLJ::FileName()
{
    return WithTrailingSlash(GetConfigInfo().DataFilePath()) + u"CorrectGLJ"_s;
}

void TKvCorrectGLJ::Open()
{
    const QString fileName = FileName();
    if (!QFileInfo::exists(fileName))
        return;

    std::vector<GLJCorrection> corrections;
    constexpr QStringView sql = u"SELECT OldCode, OldName, OldSpecs, OldUnit, NewCode, NewName, NewSpecs, NewUnit, Ver "
                                u"FROM GLJList ORDER BY rowid";
    ForEachRow(*ReadDatabaseFile(fileName), sql, [&](const SqlStatement& row) {
        // Four adjacent columns make one key, so the order in the SELECT matters: 0 to 3 are the
        // old key, 4 to 7 the new one and 8 the version.
        const auto keyAt = [&](int first) {
            return ResourceKey{row.TextAt(first), row.TextAt(first + 1), row.TextAt(first + 2), row.TextAt(first + 3)};
        };
        corrections.push_back({keyAt(0), keyAt(4), row.TextAt(8)});
    });
    // Taken over only after the last row, so an exception while reading leaves the earlier list
    // and state as they were.
    m_corrections = std::move(corrections);
    m_active = true;
}

TKvCorrectGLJ& GetCorrectGLJ()
{
    return Libraries::Current().Shared<TKvCorrectGLJ>([](TKvCorrectGLJ& corrections) { corrections.Open(); });
}

} // namespace kovalt
