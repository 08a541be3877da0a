/*
 * Defines the tables of the projects database as one static object that UpgradeProjectsDatabase
 * hands to the updater. Stored tables are matched to it by table and column name, so renaming a
 * column here adds a new one beside the old and moves no values.
 */
#include "data/schema/schemas.h"
#include "data/schema/tables/notation.h"

namespace kovalt {

using namespace schema;

const DatabaseSchema& ProjectsDatabaseSchema()
{
    // Projects.SerialNo is optional, so when an upgrade adds it to an old table the rows stay
    // null; UpgradeProjectsDatabase looks for those nulls and then copies ID into SerialNo. If it
    // were Required, the updater would write 0 and that copy would not be triggered. In
    // ProjectProperties, Version and Value1..90 make 91 text columns, and WithKeyRebuild lets the
    // upgrade replace a stored key that is not ID.
    static const DatabaseSchema definition{u"ProjectsDatabase"_s, QString(), {
        Table(u"Projects", {
            {kInteger, u"ID", Key},
            {kInteger, u"ParentID NextID", Required},
            {Text(255), u"Name"},
            {kSmallint, u"Type", Required},
            {Text(20), u"Author"},
            {kDateTime, u"EditDate"},
            {Text(255), u"FileName"},
            {Text(20), u"Auditor Principal"},
            {kBit, u"Selected"},
            {kSmallint, u"ProjectType"},
            {kInteger, u"SerialNo"},
            {Text(255), u"MemoStr"},
        }),
        Table(u"RelaFiles", {
            {kInteger, u"ID", Key},
            {kInteger, u"BuildProjectID ProjectID", Required},
            {Text(255), u"Name FileName"},
            {kInteger, u"FileType", Required},
        }),
        Table(u"ProjectProperties", {
            {kInteger, u"ID", Key},
            {kBit, u"Changed"},
            {Text(255), u"Version Value1..90"},
        }).WithKeyRebuild(),
        Table(u"DBVer", {
            {kInteger, u"ID", Key},
            {kInteger, u"DBVersion"},
        }),
        Table(u"Tenders", {
            {kInteger, u"ID", Key},
            {kInteger, u"BPID SerialNo"},
            {Text(255), u"Name FileName"},
            {kDateTime, u"EditDate"},
            {Text(20), u"Author Auditor Principal"},
            {kBit, u"Selected"},
            {kSmallint, u"ProjectType"},
        }),
        Table(u"BidGrade", {
            {kInteger, u"BPID BidID", Key},
            {kCurrency, u"BidPriceScore CreditScore"},
            {kBit, u"Valid"},
            {Text(255), u"ValidMemoStr MemoStr"},
            {kBit, u"Selected"},
            {Text(255), u"CreditLevel"},
        }),
        Table(u"BidGradeCalc", {
            {kInteger, u"BPID", Key},
            {kCurrency, u"ControlPrice FloatRate BottomPrice BasePrice ValidAvgPrice ValidCount ValidTotalPrice"},
            {kCurrency, u"ValidMaxPrice ValidMinPrice ValidHigh ValidLow"},
        }),
    }};
    return definition;
}

} // namespace kovalt
