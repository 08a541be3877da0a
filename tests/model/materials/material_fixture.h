#pragma once

#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/ration_fixture.h"
#include "model/resources/project_glj.h"
#include "support/printers.h"

namespace kovalt {

/// Adds quarrying and hauling to the test library, all for 100m3:
///
///     8-1-1-1  30 labour
///     8-1-1-2  10 labour, 110 rubble
///     8-1-1-3  5 crushed stone
///     9-1-1-1  1 lorry for the first km, and 0.2 for each further 0.5 km
///
/// The lorry's shift is 490 (base 450): fixed 100, one operator, 40 diesel. Auxiliary production costs 5 %.
class MaterialProject : public RationProject
{
protected:
    static inline const QString kStone = u"5505001"_s;
    static inline const QString kRubble = u"5505005"_s;
    static inline const QString kLorry = u"8007001"_s;
    /// Fixed 100, and a composition of 0.125 grease (0.5) and 3 natural gas (2) besides 7 in its own gas column.
    static inline const QString kPaver = u"8003001"_s;

    using Cells = std::initializer_list<std::pair<QStringView, QStringView>>;

    void SetUp() override;
    std::map<QString, QString> LibraryTables() const override;

    TMaterialData& Materials() const { return Project().ProjectGLJ().MaterialData(); }
    TMachineData& Machines() const { return Project().ProjectGLJ().MachineData(); }
    Currency PriceOf(const QString& code) const { return Resource(code).BudgetPrice(); }
    void TypePrice(const QString& code, const QString& price);

    /// Makes it a calculated material without losses, if it is none yet, and the current one.
    TKvMaterialPriceRecord& Material(const QString& code);
    /// Types a new row into a grid as one undo step, and makes it current. Null when it was refused.
    TlmDataRecord* TypeRow(TlmDataView& view, Cells cells);
    void TypeCells(TlmDataView& view, Cells cells);
    /// Under a new row of that side.
    TKvMaterialRationsRecord& AddRation(const QString& material, MaterialSide side, QStringView code);
    void Delete(TlmDataView& view);
    static QString Shown(const TlmDataView& view, QStringView field);
};

} // namespace kovalt
