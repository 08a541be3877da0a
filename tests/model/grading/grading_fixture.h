/*
 * Creates a budget project with two small libraries in data files, and gives the grading tests
 * short ways to add bills and read their records. SetUp writes the library files before it hands
 * their paths to the project's library data. Tests then add bills that agree with the library rows
 * or depart from them.
 */
#pragma once

#include "foundation/settings/config_info.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/grading/bills_grade_data.h"
#include "model/grading/grade_walk.h"
#include "model/model_fixture.h"
#include "model/project/fixed_bill.h"
#include "tools/data/data_builder.h"

namespace kovalt {

/// A budget graded against a small item library: 1 建安费, below it 101 临时工程 (公路公里) with 10101 临时道路 (km),
/// which has no coded children, and 102 路基工程 (km) with 10202 路基挖方 (m3/m).
class GradingProject : public ModelFixture
{
protected:
    void SetUp() override
    {
        GetConfigInfo().SetRegionalVariant(true);
        NewProject(ProjectType::Budget);
        // NextID chains siblings, and -1 ends a chain: 1 leads to 2, and below it 11 leads to 12.
        // A ParentID of -1 marks a top row. The IDs are the library's own: the row with ID 11 has
        // the code 101.
        BuildLibrary(u"Data/items.dat"_s, u"ID,ParentID,NextID,Code,B_Code,Name,Unit\n"
                                          u"1,-1,2,1,,第一部分 建筑安装工程费,公路公里\n"
                                          u"11,1,12,101,,临时工程,公路公里\n"
                                          u"111,11,-1,10101,,临时道路,km\n"
                                          u"12,1,-1,102,,路基工程,km\n"
                                          u"121,12,-1,10202,,路基挖方,m3/m\n"
                                          u"2,-1,-1,2,,第二部分 土地使用及拆迁补偿费,公路公里"_s);
        BuildLibrary(u"Data/quantities.dat"_s, u"ID,ParentID,NextID,Code,B_Code,Name,Unit\n"
                                               u"1,-1,-1,,203-1,挖土方,m3"_s);
        Libraries().SetItemLibPath(HomePath(u"Data/items.dat"_s));
        Libraries().SetBQLibPath(HomePath(u"Data/quantities.dat"_s));
    }

    void BuildLibrary(const QString& path, const QString& rows)
    {
        datatool::BuildDataFileFromText(u"container = Plain\nschema = BillsLib"_s, {{u"BillsTree.csv"_s, rows}},
                                        HomePath(path));
    }

    TKvBillsGradeData& Grading() const { return Project().GradeData(); }
    TKvStdItemLibData& Libraries() const { return Grading().StdItemLibs(); }
    // Refers to the bill's own record, so a call after a regrade reads the new values.
    const TKvBillsRecord& Graded(const TKvBillsItem& bill) const { return bill.Record(); }

    TKvBillsItem& Under(int parentId, const QString& code, const QString& name, const QString& units)
    {
        return AddBill({.code = code, .name = name, .units = units, .parentId = parentId});
    }
    // Without a quantity the bill counts as lacking its design quantity, which costs points when
    // it is graded.
    TKvBillsItem& Under(const TKvBillsItem& parent, const QString& code, const QString& name, const QString& units,
                        const QString& quantity = {})
    {
        return AddBill({.code = code, .name = name, .units = units, .quantity = quantity, .parentId = parent.ID()});
    }
};

} // namespace kovalt
