/*
 * Runs the report builder on a small pair of XML sources and checks which files come out, what
 * properties they carry and how mistakes are reported. The fixture's Build writes the sources,
 * runs the builder and returns the sorted names in the output folder. Within a test that folder
 * survives from one call to the next, which is what makes the removal of old files visible.
 */
#include "tools/data/reports/report_builder.h"

#include "data/archive/stream_archivers.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "support/home_fixture.h"
#include "support/printers.h"

#include <QDir>

namespace kovalt::datatool {
namespace {

class ReportBuilder : public HomeFixture
{
protected:
    QStringList Build(const QByteArray& body) const
    {
        // Edition a has a bid and b has none, and side T exists only where bid is not empty, which
        // yields a, aT and b. The loop definition refers to itself but does no harm until a report
        // uses it.
        WriteHomeFile(u"source/common.xml"_s, R"(<common>
            <edition version="a" bid="yes"/><edition version="b" bid=""/>
            <side side=""/><side side="T" if="${bid}"/>
            <define name="loop">${loop}</define><kind name="text" type="7"/>
            <file name="${version}${side}.zrt"><property>V=${version}</property><property>S=${side}</property></file>
            </common>)");
        WriteHomeFile(u"source/list.xml"_s, "<report>" + body + "</report>");
        BuildReports(HomePath(u"source"_s), HomePath(u"out"_s));
        return QDir(HomePath(u"out"_s)).entryList(QDir::Files);
    }
};

TEST_F(ReportBuilder, WritesAFileForEachEditionAndSideAndRemovesWhatIsNoLongerListed)
{
    EXPECT_EQ(Build("<listing/>").join(u' '), u"a.zrt aT.zrt b.zrt"_s);
    EXPECT_EQ(ReadReportProperties(HomePath(u"out/aT.zrt"_s)), u"V=a\r\nS=T"_s);
    // Edition a is now left out, so both files that the first call wrote for it must go.
    EXPECT_EQ(Build(R"(<listing unless="${bid}"/>)").join(u' '), u"b.zrt"_s);
}

TEST_F(ReportBuilder, AMistakeStopsTheBuildAndNamesItsFile)
{
    // The fifth body is itself correct; it fails because the loop below already puts one listing
    // in front of it.
    const std::pair<QByteArray, QString> mistakes[] = {
        {"<rows><from>${typo}</from></rows>", u"${typo} is not defined"_s},
        {"<rows><from>${loop}</from></rows>", u"${loop} is defined by itself"_s},
        {R"(<rows><field name="x" kind="odd" value="1"/></rows>)", u"there is no kind \"odd\""_s},
        {R"(<band><item field="x"/></band>)", u"there is no field \"x\""_s},
        {"<listing/>", u"a.zrt is built twice"_s},
        {R"(<rows view="9"/>)", u"no <view> names the columns of data view 9"_s},
    };
    for (const auto& [body, message] : mistakes) {
        try {
            Build("<listing/>" + body);
            // Reached only if the build did not throw; the loop then goes on with the next
            // mistake.
            ADD_FAILURE() << body.toStdString();
        } catch (const Error& error) {
            // The whole message is compared. It names list.xml, the report being built, even where
            // the faulty definition stands in common.xml.
            EXPECT_EQ(error.Message(), HomePath(u"source/list.xml: "_s) + message);
        }
    }
}

} // namespace
} // namespace kovalt::datatool
