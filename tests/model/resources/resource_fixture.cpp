/*
 * Builds the library data and the editing steps that the resource tests share. The helpers work
 * through the same grids as a user, and these grids depend on a current row: CalculateMaterial
 * selects a material, Append selects the row it adds, and the next grid then shows what belongs to
 * that row. Calls therefore have to go from the outer grid to the inner one.
 */
#include "model/resources/resource_fixture.h"

#include "model/resources/resource_merging.h"

namespace kovalt {

void ResourceProject::SetUp()
{
    // The base class comes first, because Resources() needs the project it sets up.
    RationProject::SetUp();
    Resources().SetHideUnused(false);
}

std::map<QString, QString> ResourceProject::LibraryTables() const
{
    // The first three tables are extended, but the machine table is replaced as a whole, so it
    // repeats its header and the bulldozer's row. The IDs 21 and 22 must agree in the resource,
    // ration and machine tables.
    auto tables = RationProject::LibraryTables();
    tables[u"GLJList.csv"_s] +=
        u"21,8005002,试验搅拌机,,台班,60,8,0\n22,8017005,75kw以内柴油发电机组,试验,台班,350,8,0\n"_s;
    tables[u"RationItems.csv"_s] += u"7,10101007,1-1-1-7,拌和,拌和,10m3,95,1,1\n"_s;
    tables[u"Ration_GLJ.csv"_s] += u"7,21,8,1,0\n7,22,8,0.1,0\n"_s;
    tables[u"MachinePrice.csv"_s] = uR"(ID,Code,Name,Specs,Unit,BasePrice,ZJ,DXL,JCXL,AZFZ,RG,CY,Dian,RGType
5,8001002,试验推土机,,台班,700,150,50,40,10,2,50,0,0
21,8005002,试验搅拌机,,台班,60,20,0,0,0,0,0,50,0
22,8017005,75kw以内柴油发电机组,试验,台班,350,100,0,0,0,0,50,0,0
)"_s;
    return tables;
}

void ResourceProject::TypeResource(const QString& code, QStringView field, const QString& text)
{
    // A resource with no amount is filtered out while unused ones are hidden, and then it has no
    // row to type into.
    Resources().SetHideUnused(false);
    Type(Resources().lmvProjectGLJ(), Resource(code), field, text);
}

TlmDataRecord& ResourceProject::Append(TlmDataView& view, QStringView field, const QString& text)
{
    // The step spans the new row and its text, so one undo removes both.
    const UndoStep step(Project().OpManager(), u"新增"_s);
    TlmDataRecord* row = FillNewRecord(view.AppendRecord(EditState::Open), [&](TlmDataRecord& added) {
        view.SetCellText(view.IndexOf(&added), view.FindColumn(field)->Index(), text);
    });
    // A refused text may leave no row; throwing here keeps callers from working on another row
    // that happens to be current.
    if (!view.GotoRecord(row))
        throw Error(u"No row came of '%1'"_s.arg(text));
    return *row;
}

TMaterialData::Material& ResourceProject::CalculateMaterial(const QString& code)
{
    Resources().SetHideUnused(false);
    // The index is valid only for the filter just set. Passing it as both ends of the range adds
    // this one material.
    const int row = Resources().lmvProjectGLJ().IndexOf(&Resource(code));
    const UndoStep step(Project().OpManager(), u"新增计算材料"_s);
    Resources().AddCalcMaterials(row, row);
    Materials().LocateMaterial(Resource(code).ID());
    return *Materials().FindMaterialPrice(Resource(code).ID());
}

TMaterialData::Ration& ResourceProject::ProduceOnSite(const QString& code, const QString& rationCode,
                                                      const QString& quantity)
{
    // The source goes to the current material and the ration to the current source, so these steps
    // cannot be swapped.
    CalculateMaterial(code);
    Append(Materials().lmvMtOrgPrice(), u"Location", u"料场"_s);
    auto& ration = static_cast<TMaterialData::Ration&>(Append(Materials().lmvMtOrgRations(), u"Code", rationCode));
    Type(Materials().lmvMtOrgRations(), ration, u"Quantity", quantity);
    return ration;
}

void ResourceProject::ComposeElectricity()
{
    auto& view = Electricity().lmvRows();
    Electricity().BeginEdit();
    Type(view, *view.GetRecord(0), u"Price", u"0.65"_s);
    // Row 0 is the grid. The appended set starts with a share of 1, so its share has to be typed
    // as well.
    Type(view, *view.GetRecord(0), u"SumRate", u"0.8"_s);
    Type(view, Append(view, u"Name", u"75kw以内柴油发电机组"_s), u"SumRate", u"0.2"_s);
    // Until this call the mix exists only in the open edit and does not reach the resource's
    // price.
    Electricity().Commit();
}

TKvRationRecord& ResourceProject::AddItem(const QString& code, double quantity)
{
    const TKvProjectGLJRecord& resource = Resource(code);
    return *Rations().NewItemRecord([&](TKvRationRecord& item) {
        item.SetBillsItemID(Earthwork().ID());
        SetKeyOf(item, resource.KeyParts());
        item.SetGLJID(resource.ID());
        item.SetQuantity(quantity);
        // The item holds its own copies of both prices, so later changes to the resource have to
        // be carried over to it.
        item.SetUnitDirectFee(resource.BudgetPrice());
        item.SetRationUnitDirectFee(resource.BasePrice());
    });
}

} // namespace kovalt
