#include "clipboard_fixture.h"

#include "data/history/operation_manager.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/clip_writer.h"
#include "interchange/clipboard/pastable_document.h"
#include "interchange/clipboard/ration_paste.h"
#include "model/resources/project_glj.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class RationPasting : public RationProject
{
protected:
    QStringList CodesAndSerials() const
    {
        QStringList rows;
        for (const TKvRationRecord& row : Rations().ListBillRations(Earthwork().ID()))
            rows << u"%1 %2"_s.arg(row.SerialNo()).arg(row.Code());
        return rows;
    }
};

TEST_F(RationPasting, RowsPastedAfterTheFirstLandBeforeTheSecond)
{
    ApplyRation(u"1-1-1-1"_s);
    const TKvRationRecord* second = &ApplyRation(u"1-1-1-2"_s);
    const TKvRationRecord* third = &ApplyRation(u"1-1-1-3"_s);
    const std::vector<const TKvRationRecord*> copied{second, third};
    const QByteArray list = RationListBytes(Project(), copied);

    const ClipDocument document = ReadClipDocument(list, ClipKind::Rations);
    ASSERT_TRUE(CheckClipboardVersion(document));
    ASSERT_EQ(PasteRations(Project(), document, 0, RationViewKind::Rations), 2);
    EXPECT_EQ(CodesAndSerials(),
              (QStringList{u"1 1-1-1-1"_s, u"2 1-1-1-2"_s, u"3 1-1-1-3"_s, u"4 1-1-1-2"_s, u"5 1-1-1-3"_s}));
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"粘贴");

    // At the end of the list, and into an empty bill.
    ASSERT_EQ(PasteRations(Project(), document, 4, RationViewKind::Rations), 2);
    EXPECT_EQ(CodesAndSerials().back(), u"7 1-1-1-3");
}

TEST_F(RationPasting, PastedRationsKeepTheirQuantitiesAndTakeTheTargetsPrices)
{
    TKvRationRecord& source = ApplyRation(u"1-1-1-1"_s);
    Type(source, u"Quantity", u"7"_s);
    const std::vector<const TKvRationRecord*> copied{&source};
    const QByteArray list = RationListBytes(Project(), copied);
    Project().ProjectGLJ().SetBudgetPrice(Resource(kCement).ID(), 500_yuan);

    ASSERT_EQ(PasteRations(Project(), ReadClipDocument(list, ClipKind::Rations), 0, RationViewKind::Rations), 1);
    const TKvRationRecord& pasted = *std::next(Rations().ListBillRations(Earthwork().ID()).begin());
    EXPECT_EQ(pasted.Quantity(), 0.7); // 7 m3 typed into a ration of 10m3
    EXPECT_EQ(Line(pasted, kCement).BudgetPrice(), 500_yuan);
}

} // namespace
} // namespace kovalt
