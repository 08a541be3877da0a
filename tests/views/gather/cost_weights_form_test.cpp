#include "views/gather/cost_weights_form.h"

#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "shell/app_fixture.h"

#include <QTableWidget>

#include <algorithm>

namespace kovalt {
namespace {

using CostWeights = AppFixture;

TEST_F(CostWeights, ACancelledBrowseAnalysesNothing)
{
    OnDialog<TKvProjectAnalyseForm>([&](TKvProjectAnalyseForm& form) {
        const int rows = form.Grid().rowCount();
        // The browser is dismissed, and no hint to choose a file follows.
        OnDialog([](QDialog& browser) { browser.reject(); });
        form.Browse();
        VerifyPrompts();
        EXPECT_EQ(form.Grid().rowCount(), rows);
    });
    Run(u"actnProjectAnalyse");
}

// In a calculated budget every row priced by rations is shared out whole: the indirect costs are the rations'
// management and statutory fees. 土工合成材料 costs 115,520, of which 2,603 + 6,913 are indirect: 8.24 %.
TEST_F(CostWeights, TheSharesOfABudgetsRowsMakeUpTheirCost)
{
    const QString fileName = OpenExample(ProjectType::Budget).BaseData().FileName();
    TKvProjectAnalyseDM analysis;
    ASSERT_TRUE(analysis.Analyse(fileName));
    const auto row = std::ranges::find(analysis.Rows(), u"土工合成材料"_s, &CostWeightRow::name);
    ASSERT_NE(row, analysis.Rows().end());
    EXPECT_EQ(row->buildFee, 115520_yuan);
    EXPECT_EQ(row->indirectPercent, 8.24);
    for (const CostWeightRow& shares : analysis.Rows()) {
        const double sum = shares.labourPercent + shares.materialPercent + shares.machinePercent +
                           shares.otherDirectPercent + shares.indirectPercent + shares.profitPercent +
                           shares.taxPercent;
        // A formula or a fixed amount is none of these; the sheet has no column for the price of equipment.
        if (sum == 0 || shares.name == u"平面交叉")
            continue;
        SCOPED_TRACE(shares.name.toStdString());
        // Seven shares each rounded to 0.01 may miss 100 by less than 0.035.
        EXPECT_NEAR(sum, 100, 0.035);
    }
}

} // namespace
} // namespace kovalt
