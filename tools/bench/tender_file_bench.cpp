/*
 * Exports the section's bid file three times to one path, reports the median time and fails if
 * nothing was written.
 */
#include "tender_file_bench.h"

#include "bench.h"

#include "interchange/cities/exchange_exports.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QDir>
#include <QFileInfo>

namespace kovalt::bench {
namespace {

constexpr int kRuns = 3;

} // namespace

void MeasureBidExport(TKvProject& project, const QString& keepFolder)
{
    const QString fileName =
        QDir(keepFolder.isEmpty() ? GetAppPath() : keepFolder).absoluteFilePath(u"reference.czgltb"_s);
    Report("bid_export", MedianMilliseconds(kRuns, [&] { ExportChizhouFile(project, fileName, ExportKind::Bid); }));
    // QFileInfo gives size 0 for a missing file too, so this also catches an export that created
    // no file.
    if (QFileInfo(fileName).size() == 0)
        throw Error(u"the bid export wrote nothing"_s);
    if (keepFolder.isEmpty())
        QFile::remove(fileName);
}

} // namespace kovalt::bench
