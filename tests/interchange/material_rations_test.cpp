/*
 * Takes rations of one material through the clipboard and back: they are written as GBK bytes,
 * read into a list and pasted beside a ration of another material. The paste is given no target
 * row, only a side, so the ration added last before it decides which material receives the list.
 */
#include "foundation/settings/version.h"
#include "interchange/clipboard/clip_document.h"
#include "interchange/clipboard/material_rations.h"
#include "interchange/clipboard/pastable_document.h"
#include "model/materials/material_data.h"
#include "model/materials/material_fixture.h"
#include "model/materials/material_tables.h"
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

using MaterialRationLists = MaterialProject;

TEST_F(MaterialRationLists, RationsGoToTheCurrentRowOfAnotherMaterial)
{
    const TKvMaterialRationsRecord& quarrying = AddRation(kRubble, MaterialSide::Origin, u"8-1-1-1");
    const std::vector<const TKvMaterialRationsRecord*> copied{&quarrying};
    const QByteArray bytes = MaterialRationListBytes(Project(), copied);
    EXPECT_TRUE(FromGbk(bytes).contains(
        uR"(<HeadInfo ExeVer="%1" XMLVer="10.0.0.2" XMLArea="全国"/>)"_s.arg(GetAppVersion(4))));
    const ClipDocument list = ReadClipDocument(bytes, ClipKind::MaterialRations);
    ASSERT_TRUE(CheckClipboardVersion(list));
    ASSERT_EQ(list.rations.size(), 1u);

    const TKvMaterialRationsRecord& own = AddRation(kStone, MaterialSide::Origin, u"8-1-1-2");
    // The result counts the rations pasted. The new one goes directly after the current row, so it
    // takes that row's serial number plus one and its owner, but keeps the copied quantity and
    // number of lines.
    ASSERT_EQ(PasteMaterialRations(Project(), list, MaterialSide::Origin), 1);
    const auto rations = Materials().Tables().RationsOfRow(own.BillsID(), MaterialSide::Origin);
    ASSERT_EQ(rations.size(), 2);
    const TKvMaterialRationsRecord& pasted = *std::next(rations.begin());
    EXPECT_EQ(pasted.Code(), u"8-1-1-1");
    EXPECT_EQ(pasted.OwnerID(), own.OwnerID());
    EXPECT_EQ(pasted.SerialNo(), own.SerialNo() + 1);
    EXPECT_EQ(pasted.Quantity(), quarrying.Quantity());
    EXPECT_EQ(Materials().Tables().LinesOfRation(pasted.ID()).size(),
              Materials().Tables().LinesOfRation(quarrying.ID()).size());
}

TEST_F(MaterialRationLists, ARationThatUsesTheMaterialItselfIsRefused)
{
    const TKvMaterialRationsRecord& crushing = AddRation(kStone, MaterialSide::Origin, u"8-1-1-2"); // uses rubble
    const std::vector<const TKvMaterialRationsRecord*> copied{&crushing};
    const ClipDocument list = ReadClipDocument(MaterialRationListBytes(Project(), copied), ClipKind::MaterialRations);

    // This makes rubble the receiving material. The copied ration consumes rubble, so pasting it
    // here would make rubble an ingredient of itself.
    AddRation(kRubble, MaterialSide::Origin, u"8-1-1-1");
    const TKvProjectGLJRecord& rubble = Resource(kRubble);
    // Set up before the paste, because the warning comes up while the paste runs. The refused
    // ration then leaves the count at 0.
    ExpectWarning(
        u"定额[8-1-1-2]中包含工料机[%1]%2，与当前工料机编号相同，添加定额失败！"_s.arg(rubble.Code(), rubble.Name()));
    EXPECT_EQ(PasteMaterialRations(Project(), list, MaterialSide::Origin), 0);
}

} // namespace
} // namespace kovalt
