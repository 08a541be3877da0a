#include "gather/compare/project_compare.h"
#include "model/project/project_base_data.h"

namespace kovalt {

std::optional<TKvProjectCompareDM::OpenPair> TKvProjectCompareDM::OpenPairForSql(const QString& auditedFile,
                                                                                 const QString& submittedFile)
{
    std::optional<OpenPair> files = OpenComparePair(auditedFile, submittedFile);
    if (!files) {
        ClearSheets();
        return std::nullopt;
    }
    // The sheets read the files' databases, which hold what was last written; an open file may have changed since.
    files->audited.File().FlushData();
    files->submitted.File().FlushData();
    return files;
}

} // namespace kovalt
