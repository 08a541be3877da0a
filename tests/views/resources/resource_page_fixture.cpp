/*
 * Sets up a project with two bills for the resource page tests and drives that page with the same
 * clicks and keys a user would make. SetUp fills the model first and enters the page last, so the
 * page opens on bills that already have their rations. The helpers find cells by code, label or
 * field name, never by fixed position. An assertion that fails inside a helper ends that helper
 * only, and the calling test goes on.
 */
#include "views/resources/resource_page_fixture.h"

#include "controls/grid/editors/cell_editor.h"
#include "libraries/prices/fee_tax_file.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_tree.h"
#include "model/machines/machine_data.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace kovalt {

void ResourcePage::SetUp()
{
    TKvProject& project = NewProject();
    project.Property().SetMtDataFileID(0);
    const int chapter = project.BillsTree().FirstNode()->FirstChild()->ID();
    for (const auto& [name, code] : {std::pair(u"挖土"_s, u"1-1-9-2"_s), std::pair(u"墩身"_s, u"4-6-2-2"_s)}) {
        TKvBillsItem* bill = project.BillsTree().AddItemWithID(project.BillsData().NewBillID(), chapter);
        bill->GetRecord()->SetName(name);
        bill->GetRecord()->SetQuantity(1);
        // AddRation is given no bill, so the new bill has to be current before the ration is
        // added.
        bill->MakeCurrent();
        ASSERT_TRUE(project.RationData().AddRation(code, {.quantity = 1}));
    }
    EnterPage();
}

void ResourcePage::EnterPage()
{
    // The notice has to be expected before the command that brings it up, and only while no
    // standard is open.
    if (!Resources().MachineData().FeeTax().IsOpen())
        ExpectNotice(u"您尚未选择车船税养路费标准"_s);
    Run(u"actnShowGLJs");
}

void ResourcePage::Calculate(const QString& material)
{
    DoubleClickCell(List(), RowOf(material), u"Name");
    ASSERT_EQ(Materials().CurrentMaterialID(), Resources().IDByCode(material));
}

void ResourcePage::TypeDetail(const QString& label, const QString& text)
{
    TWQGrid& detail = Grid(u"materialDetail"_s);
    Focus(detail);
    // The label must be present in the first column, since without a match the typing goes to the
    // cell that was already current.
    for (int row = 0; row < detail.RowCount(); ++row) {
        if (detail.GetCellText({0, row}) == label)
            detail.Selection().SetCurrent({1, row});
    }
    Type(text);
    Key(text.isEmpty() ? Qt::Key_Delete : Qt::Key_Return);
}

void ResourcePage::Choose(TWQGrid& grid, int row, QStringView field, const QString& item)
{
    Focus(grid);
    grid.Selection().SetCurrent(CellOf(grid, row, field));
    Key(Qt::Key_Down, Qt::AltModifier);
    auto* combo = qobject_cast<QComboBox*>(grid.Editor().Control());
    // The cast gives null when the editor is no combo box, and findText gives -1 for a missing
    // item; both stop here, before the pointer is used.
    ASSERT_TRUE(combo && combo->findText(item) >= 0) << item.toStdString();
    combo->view()->setCurrentIndex(combo->model()->index(combo->findText(item), 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    Settle();
    grid.SetEditing(false);
}

bool ResourcePage::CanEdit(TWQGrid& grid, int row, QStringView field)
{
    return grid.GetCellAt(CellOf(grid, row, field)).CanEdit();
}

void ResourcePage::TypeLorryRoute(TWQGrid& grid, int row, QStringView conveyanceField)
{
    TypeInCell(grid, row, u"Locations", u"砂场-工地"_s);
    Choose(grid, row, conveyanceField, u"汽车"_s);
    TypeInCell(grid, row, u"UnitPrice", u"0.5"_s);
    TypeInCell(grid, row, u"Length", u"20"_s);
    TypeInCell(grid, row, u"ZXPrice", u"2"_s);
    TypeInCell(grid, row, u"ZXCount", u"1"_s);
}

} // namespace kovalt
