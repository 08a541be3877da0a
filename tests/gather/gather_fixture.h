#pragma once

#include "gather/gather_data.h"
#include "model/model_fixture.h"

namespace kovalt {

/// Sections of the construction project 示范路, open in the workspace as a user would have them.
class GatherFixture : public ModelFixture
{
protected:
    struct Figures
    {
        double total = 0;
        double quantity = 0;
        double tenderTotal = 0;
    };

    /// Stores figures into a bill as a calculation would have left them, without calculating.
    static void SetFigures(TKvBillsItem& bill, const Figures& figures);
    TKvBillsItem& AddFigured(const QString& code, const Figures& figures, std::optional<int> parentId = {});

    TKvProjGatherDM& Module();
    SectionList AllSections();
    /// Gathers every section of 示范路.
    void RunGather(GatherKind kind, GatherLevel level = GatherLevel::Lowest, int base = 0);
    /// The gather row of the bill with that code.
    TlmDataRecord& RowOf(const QString& code);
    Variant Value(const QString& code, const QString& field);

private:
    std::unique_ptr<TKvProjGatherDM> m_module;
};

} // namespace kovalt
