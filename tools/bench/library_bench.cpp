/*
 * Writes a large ration library from generated tables into a temporary folder, then times opening
 * it and finding every ration by its code. The tables refer to each other by ID, so the formulas
 * in BuildLibrary must stay within the ranges of the rows that it writes.
 */
#include "bench.h"

#include "foundation/settings/settings.h"
#include "libraries/libraries.h"
#include "libraries/rations/ration_lib.h"
#include "tools/data/data_builder.h"

#include <QTemporaryDir>

namespace kovalt::bench {
namespace {

constexpr int kRations = 10000;
constexpr int kResources = 2000;
constexpr int kLinesPerRation = 8;
constexpr int kRationsPerSection = 20;
constexpr int kFirstCode = 10101001;
constexpr int kRuns = 5;

void BuildLibrary(const QString& path, int rationCount)
{
    QString resources = u"ID,Code,Name,Specs,Unit,BasePrice,Type\n"_s;
    for (int id = 1; id <= kResources; ++id)
        resources += u"%1,%2,材料%1,规格%1,t,%1.5,4\n"_s.arg(id).arg(2001000 + id);

    QString rations = u"ID,IDCode,Code,Name,Caption,Unit,BasePrice,SectionID\n"_s;
    QString lines = u"RationID,GLJID,Amount,Type\n"_s;
    QString minors = u"RationID,MinorIndex,Param1,MinorID1,StdValue1,Step1\n"_s;
    QString offers = u"SectionID,RationID,CoeID,Order\n"_s;
    for (int id = 1; id <= rationCount; ++id) {
        // Integer division: rations 1 to 19 fall in section 0, and 20 to 39 in section 1.
        const int section = id / kRationsPerSection;
        rations += u"%1,%2,%2,自卸汽车运土%1,自卸汽车运土%1,1000m3,%1,%3\n"_s.arg(id).arg(kFirstCode + id).arg(section);
        for (int line = 0; line < kLinesPerRation; ++line)
            lines += u"%1,%2,%3.25,4\n"_s.arg(id).arg((id * 7 + line * 131) % kResources + 1).arg(id % 97);
        // Rations 1, 5, 9 and so on name the next one as their minor. The count is a multiple of
        // four, so that ration always exists.
        if (id % 4 == 1)
            minors += u"%1,0,运距,%2,1,0.5\n"_s.arg(id).arg(id + 1);
        offers += u"%1,%2,%3,1\n"_s.arg(section).arg(id).arg(id % 50);
    }
    datatool::BuildDataFileFromText(u"container = RationLib\nschema = RationLib"_s,
                                    {{u"GLJList.csv"_s, resources},
                                     {u"RationItems.csv"_s, rations},
                                     {u"Ration_GLJ.csv"_s, lines},
                                     {u"MinorRation.csv"_s, minors},
                                     {u"Ration_Coe.csv"_s, offers}},
                                    path);
}

void Run(const Options& options)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"large.zvr"_s);
    const int rationCount = kRations * options.scale;
    BuildLibrary(path, rationCount);

    Settings settings;
    Libraries libraries;
    TKvRationLibs& pool = GetRationLibs();
    // Closing within the run makes the next one open the file again.
    Report("library_open", MedianMilliseconds(kRuns, [&] { pool.Close(pool.Open(path)); }));

    // Opened once more, as each timed run closed its handle.
    const TKvRationLib* library = pool.FindByHandle(pool.Open(path));
    Report("library_find_all", MedianMilliseconds(kRuns, [&] {
               for (int id = 1; id <= rationCount; ++id) {
                   // Codes start at 10101002 for ration 1, as in BuildLibrary. A miss stops the
                   // suite, so a failed lookup cannot pass as a fast one.
                   if (!library || !library->FindRation(QString::number(kFirstCode + id)))
                       throw Error(u"A ration of the benchmark's library was not found"_s);
               }
           }));
}

const Registration kSuite("libraries", &Run);

} // namespace
} // namespace kovalt::bench
