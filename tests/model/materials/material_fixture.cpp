/*
 * Sets up a project whose library can quarry, crush and haul, and gives the material and machine
 * tests their ways of typing into grids. Most helpers work on the current row: Material and
 * TypeRow set it, and TypeCells, Delete and Shown then use it. AddRation chains these steps, from
 * the material to a new source or haul and on to the ration beneath it.
 */
#include "model/materials/material_fixture.h"

#include "foundation/settings/config_info.h"

namespace kovalt {

void MaterialProject::SetUp()
{
    // The base class comes first, since the lines below change settings of the project it
    // provides.
    RationProject::SetUp();
    GetConfigInfo().SetAutoConvertAmount(true);
    Project().Property().SetFZFeeRate(0.05);
    Project().Property().SetIsCalcGYFeeRate(false);
    Project().ProjectGLJ().SetHideUnused(false);
}

std::map<QString, QString> MaterialProject::LibraryTables() const
{
    // Rows appended with += continue the base library's tables, while the two machine tables are
    // assigned whole with their headers, so the bulldozer has to be listed here too. Resource
    // numbers 20 to 25 and ration numbers 20 to 24 tie the tables together and must agree among
    // them.
    auto tables = RationProject::LibraryTables();
    tables[u"GLJList.csv"_s] += uR"(20,5505001,试验碎石,,m3,80,4,0
21,5505005,试验片石,,m3,60,4,0
22,8007001,试验汽车,,台班,450,8,0
23,8003001,试验摊铺机,,台班,200,8,0
24,3009001,润滑脂,,kg,0.5,4,0
25,3009002,天然气,,m3,2,4,0
)"_s;
    tables[u"MachinePrice.csv"_s] = uR"(ID,Code,Name,Specs,Unit,BasePrice,ZJ,DXL,JCXL,AZFZ,RG,CY,TRQ,RGType
5,8001002,试验推土机,,台班,700,150,50,40,10,2,50,0,0
22,8007001,试验汽车,,台班,450,100,0,0,0,1,40,0,0
23,8003001,试验摊铺机,,台班,200,100,0,0,0,0,0,7,0
)"_s;
    tables[u"MachineDetail.csv"_s] = uR"(ID,OwnerID,OwnerCode,OwnerName,OwnerUnit,Code,Name,Unit,BasePrice,Quantity
24,23,8003001,试验摊铺机,台班,3009001,润滑脂,kg,0.5,0.125
25,23,8003001,试验摊铺机,台班,3009002,天然气,m3,2,3
)"_s;
    tables[u"RationItems.csv"_s] += uR"(20,80101001,8-1-1-1,开采片石,开采片石,100m3,3000,1,1
21,80101002,8-1-1-2,轧碎石,轧碎石,100m3,7600,1,1
22,80101003,8-1-1-3,铺便道,铺便道,100m3,400,1,1
23,90101001,9-1-1-1,汽车运输,汽车运%skm,100m3,450,1,1
24,90101002,9-1-1-2,每增运0.5km,每增运0.5km,100m3,90,1,1
)"_s;
    tables[u"Ration_GLJ.csv"_s] +=
        u"20,1,1,30,0\n21,1,1,10,0\n21,21,4,110,0\n22,20,4,5,0\n23,22,8,1,0\n24,22,8,0.2,0\n"_s;
    tables[u"MinorRation.csv"_s] += u"23,0,运距km,24,1,0.5\n"_s;
    return tables;
}

void MaterialProject::TypePrice(const QString& code, const QString& price)
{
    Type(Project().ProjectGLJ().lmvProjectGLJ(), Resource(code), u"BudgetPrice", price);
}

TKvMaterialPriceRecord& MaterialProject::Material(const QString& code)
{
    const int id = Resource(code).ID();
    // Only a material added just now has its rates neutralised. One that exists keeps what was
    // typed, so calling this again merely makes it current.
    if (Materials().AddMaterialForResource(Resource(code))) {
        TKvMaterialPriceRecord& added = *Materials().FindMaterialPrice(id);
        added.SetMZRate(1);
        added.SetSHRate({});
        added.SetBGRate({});
    }
    Materials().LocateMaterial(id);
    return *Materials().FindMaterialPrice(id);
}

TlmDataRecord* MaterialProject::TypeRow(TlmDataView& view, Cells cells)
{
    try {
        const UndoStep step(Project().OpManager(), u"新增"_s);
        // Taken before appending, the count is the index of the new last row.
        const int row = view.RecordCount();
        TlmDataRecord* added = FillNewRecord(view.AppendRecord(EditState::Open), [&](TlmDataRecord&) {
            for (const auto& [field, text] : cells)
                view.SetCellText(row, view.FindColumn(field)->Index(), text.toString());
        });
        view.GotoRecord(added);
        return added;
    } catch (const Abort&) {
        return nullptr;
    }
}

void MaterialProject::TypeCells(TlmDataView& view, Cells cells)
{
    // The cells are typed one by one in the order given, each into the row that is current at that
    // moment, so there must be one.
    for (const auto& [field, text] : cells)
        Type(view, *view.CurrentRecord(), field, text.toString());
}

TKvMaterialRationsRecord& MaterialProject::AddRation(const QString& material, MaterialSide side, QStringView code)
{
    Material(material);
    if (side == MaterialSide::Transport)
        TypeRow(Materials().lmvMtTransPrice(), {{u"Locations", u"料场—工地"}});
    else
        TypeRow(Materials().lmvMtOrgPrice(), {{u"Location", u"料场"}});
    // The ration goes under the row just added, as TypeRow made that one current. A refusal is
    // thrown here; tests that expect one call TypeRow themselves.
    TlmDataRecord* ration = TypeRow(Materials().RationsView(side), {{u"Code", code}});
    if (!ration)
        throw Error(u"The ration was refused"_s);
    return static_cast<TKvMaterialRationsRecord&>(*ration);
}

void MaterialProject::Delete(TlmDataView& view)
{
    const UndoStep step(Project().OpManager(), u"删除"_s);
    view.DeleteRecord(view.CurrentRecord());
}

QString MaterialProject::Shown(const TlmDataView& view, QStringView field)
{
    return view.GetCellDisplayText(view.GetCurrentIndex(), view.FindColumn(field)->Index());
}

} // namespace kovalt
