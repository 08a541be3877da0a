/*
 * Tests how a resource is found in a dataset or view by its key of code, name, specification and
 * unit, or by code and name. Two records in a memory table serve all tests: one whose
 * specification contains a space, one with an empty specification and an unusual unit spelling.
 */
#include "libraries/resource_lookup.h"

#include "data/dataset/data_view.h"
#include "data/dataset/dataset.h"
#include "data/provider/custom_provider.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class ResourceLookup : public testing::Test
{
protected:
    // Fields and provider must be set before the table opens, and records are added only after
    // that.
    ResourceLookup()
    {
        for (const QStringView name : {u"Code", u"Name", u"Specs", u"Unit"})
            table.Fields().Add(name, FieldType::WideString);
        table.SetProvider(std::make_unique<TlmMemoryProvider>());
        table.Open();
        pipe = Add({"2003008", "钢管", "DN 50", "t"});
        water = Add({"3005004", "水", "", "à"});
    }

    TlmDataRecord* Add(const QStringList& parts)
    {
        TlmDataRecord* record = table.AddRecord();
        for (int field = 0; field < parts.size(); ++field)
            record->GetValue(field).SetAsString(parts[field]);
        return record;
    }

    TlmDataSet table;
    TlmDataRecord* pipe;
    TlmDataRecord* water;
};

TEST_F(ResourceLookup, FindsARecordByItsKey)
{
    // A part containing a space is quoted in the key. The lookups below need all four parts, and
    // an empty specification does not match a filled one.
    EXPECT_EQ(GetGLJKeyOfRecord(*pipe), "2003008;钢管;'DN 50';t");
    EXPECT_EQ(LocateGLJByKey(table, GetGLJKeyOfRecord(*pipe)), pipe);
    EXPECT_EQ(LocateGLJByKey(table, u"2003008;钢管;;t"), nullptr);
    EXPECT_EQ(LocateGLJByKey(table, u"2003008;钢管"), nullptr);
    EXPECT_EQ(DataSetHasGLJKey(table, u"2003008;钢管;'dn 50';T"), pipe);
    EXPECT_EQ(LocateGLJByCodeName(table, {}, "水"), water);
    EXPECT_EQ(LocateGLJByCodeName(table, "2003008", "水"), nullptr);
}

TEST_F(ResourceLookup, AnySpellingOfTheUnitAndAnEmptySpecificationMatch)
{
    EXPECT_EQ(LocateGLJByKey(table, u"3005004;水;;m3"), water);
    // The same search must also succeed once an index covers the key fields, even though the
    // stored unit is spelled differently from the one sought.
    table.AddIndex(u"idxKey", u"Code;Name;Specs;Unit");
    EXPECT_EQ(LocateGLJByKey(table, u"3005004;水;;m³"), water);

    TlmDataView view(&table);
    view.Open();
    EXPECT_TRUE(LocateGLJInView(view, u"3005004;水;;m3"));
    EXPECT_EQ(view.CurrentRecord(), water);
}

} // namespace
} // namespace kovalt
