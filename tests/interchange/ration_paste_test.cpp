/*
 * Copies rations out of a bill as bytes, pastes them back into the same section and checks the
 * bill's rows. A test fills the earthwork bill, turns chosen rows into a list with
 * RationListBytes, reads that with ReadClipDocument and hands the document to PasteRations, which
 * returns the number of rows pasted. What changes between taking the bytes and pasting, such as a
 * price or the correction table, shows which side a value comes from.
 */
#include "clipboard_fixture.h"

#include "data/history/operation_manager.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/clip_writer.h"
#include "interchange/clipboard/pastable_document.h"
#include "interchange/clipboard/ration_paste.h"
#include "libraries/resources/correct_glj.h"
#include "model/resources/project_glj.h"
#include "platform/sqlite.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class RationPasting : public RationProject
{
protected:
    // Returns the first row with the code, so it is unambiguous only while the bill holds no
    // pasted copy of that row. A missing code throws instead of returning a reference to nothing.
    const TKvRationRecord& Item(const QString& code) const
    {
        for (const TKvRationRecord& row : Rations().ListBillRations(Earthwork().ID()))
            if (row.Code() == code)
                return row;
        throw std::logic_error("no such item");
    }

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
    // The pointers are used after another ration has been added, so records must keep their
    // addresses while the list grows.
    const TKvRationRecord* second = &ApplyRation(u"1-1-1-2"_s);
    const TKvRationRecord* third = &ApplyRation(u"1-1-1-3"_s);
    const std::vector<const TKvRationRecord*> copied{second, third};
    const QByteArray list = RationListBytes(Project(), copied);

    const ClipDocument document = ReadClipDocument(list, ClipKind::Rations);
    ASSERT_TRUE(CheckClipboardVersion(document));
    // Position 0 is the first row. The copies take serials 2 and 3, and the old rows 2 and 3 move
    // to 4 and 5.
    ASSERT_EQ(PasteRations(Project(), document, 0, RationViewKind::Rations), 2);
    EXPECT_EQ(CodesAndSerials(),
              (QStringList{u"1 1-1-1-1"_s, u"2 1-1-1-2"_s, u"3 1-1-1-3"_s, u"4 1-1-1-2"_s, u"5 1-1-1-3"_s}));
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"粘贴");

    // At the end of the list, and into an empty bill.
    ASSERT_EQ(PasteRations(Project(), document, 4, RationViewKind::Rations), 2);
    // Position 4 was the fifth and last row, so the two copies become 6 and 7.
    EXPECT_EQ(CodesAndSerials().back(), u"7 1-1-1-3");
}

TEST_F(RationPasting, PastedRationsKeepTheirQuantitiesAndTakeTheTargetsPrices)
{
    TKvRationRecord& source = ApplyRation(u"1-1-1-1"_s);
    Type(source, u"Quantity", u"7"_s);
    const std::vector<const TKvRationRecord*> copied{&source};
    const QByteArray list = RationListBytes(Project(), copied);
    // The price changes after the bytes were taken, so 500 can reach the pasted line only from the
    // project.
    Project().ProjectGLJ().SetBudgetPrice(Resource(kCement).ID(), 500_yuan);

    ASSERT_EQ(PasteRations(Project(), ReadClipDocument(list, ClipKind::Rations), 0, RationViewKind::Rations), 1);
    const TKvRationRecord& pasted = *std::next(Rations().ListBillRations(Earthwork().ID()).begin());
    EXPECT_EQ(pasted.Quantity(), 0.7); // 7 m3 typed into a ration of 10m3
    EXPECT_EQ(Line(pasted, kCement).BudgetPrice(), 500_yuan);
}

TEST_F(RationPasting, ItemsKeepTheirResourcesInEitherGrid)
{
    Rations().AddResourceItems({Resource(kCement).Key()}, LibID(), PickedAs::QuantityPriceItems);
    Rations().AddResourceItems({Resource(kPump).Key()}, LibID(), PickedAs::Equipment);
    struct Case
    {
        RationViewKind grid;
        QString code;
    };
    for (const Case& entry : {Case{RationViewKind::Rations, kCement}, Case{RationViewKind::Equipment, kPump}}) {
        const std::vector<const TKvRationRecord*> copied{&Item(entry.code)};
        const QByteArray list = RationListBytes(Project(), copied);
        ASSERT_EQ(PasteRations(Project(), ReadClipDocument(list, ClipKind::Rations), 0, entry.grid), 1);
        const TKvProjectGLJRecord& resource = Resource(entry.code);
        // Counts the rows with the code: the source and its copy make 2. Without the count the
        // loop would pass even if it met no such row.
        int bound = 0;
        for (const TKvRationRecord& row : Rations().ListBillRations(Earthwork().ID())) {
            if (row.Code() != entry.code)
                continue;
            EXPECT_EQ(row.GLJID(), resource.ID());
            EXPECT_EQ(row.GLJMode(), 1);
            EXPECT_EQ(row.UnitDirectFee(), resource.BudgetPrice());
            ++bound;
        }
        EXPECT_EQ(bound, 2) << entry.code.toStdString();
    }
}

TEST_F(RationPasting, PastedResourcesGoThroughTheCorrectionTable)
{
    TKvRationRecord& source = ApplyRation(u"1-1-1-1"_s);
    const std::vector<const TKvRationRecord*> copied{&source};
    const QByteArray list = RationListBytes(Project(), copied);
    const ResourceKey old = Resource(kCement).KeyParts();
    {
        SqlDatabase file;
        // The row names the old code, name, specs and unit and changes the name alone, since %1,
        // %3 and %4 stand on both sides.
        file.ExecuteScript(u"CREATE TABLE GLJList (OldCode, OldName, OldSpecs, OldUnit, NewCode, NewName, NewSpecs, "
                           "NewUnit, Ver); INSERT INTO GLJList VALUES ('%1', '%2', '%3', '%4', '%1', '新水泥', '%3', "
                           "'%4', '1')"_s.arg(old.code, old.name, old.specs, old.unit));
        WriteHomeFile(u"Data/CorrectGLJ"_s, file.Serialize());
        GetCorrectGLJ().Open();
    }

    ASSERT_EQ(PasteRations(Project(), ReadClipDocument(list, ClipKind::Rations), 0, RationViewKind::Rations), 1);
    const TKvRationRecord& pasted = *std::next(Rations().ListBillRations(Earthwork().ID()).begin());
    const TKvGLJRecord& line = Line(pasted, kCement);
    EXPECT_EQ(line.Name(), u"新水泥");
    EXPECT_EQ(line.RName(), u"新水泥");
    // Looking up by the line's own id proves that the line is bound to the corrected resource, not
    // merely renamed.
    const TKvProjectGLJRecord* corrected = Project().ProjectGLJ().FindByID(line.GLJID());
    ASSERT_NE(corrected, nullptr);
    EXPECT_EQ(corrected->Name(), u"新水泥");
    // The block's prices are all there is for the new resource.
    EXPECT_EQ(corrected->BudgetPrice(), Resource(kCement).BudgetPrice());
}

} // namespace
} // namespace kovalt
