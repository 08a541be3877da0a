#include "views/gather/cost_weights_form.h"

#include "shell/app_fixture.h"

#include <QTableWidget>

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

} // namespace
} // namespace kovalt
