#pragma once

#include "model/materials/material_data.h"
#include "model/resources/project_glj.h"
#include "shell/app_fixture.h"
#include "views/resources/resource_grid.h"
#include "views/resources/resource_view.h"

namespace kovalt {

/// The resource page of a bills project with two bills: 挖土 has 1-1-9-2, and 墩身 has 4-6-2-2, one unit each.
class ResourcePage : public AppFixture
{
protected:
    /// 92 in the library; weighs 1.5 t, loses 2.5 % and costs 2 % to store.
    static inline const QString kSand = u"5503005"_s;
    /// 318; weighs 1.01 t, loses 1 % and costs 2 % to store.
    static inline const QString kCement = u"5509001"_s;
    /// 1175.68: fixed costs 420, two operators and 73 diesel.
    static inline const QString kExcavator = u"8001027"_s;

    void SetUp() override;

    TKvFrmGLJGatherView& Page() const { return View<TKvFrmGLJGatherView>(); }
    ResourceGrid& List() const { return Page().Grid(); }
    TWQGrid& Grid(const QString& name) const { return Child<TWQGrid>(Page(), name); }
    TProjectGLJ& Resources() const { return Project().ProjectGLJ(); }
    TMaterialData& Materials() const { return Resources().MaterialData(); }
    int RowOf(const QString& code) const { return FindRow(List(), u"Code", code); }
    Currency PriceOf(const QString& code) const { return Resources().FindByCode(code)->BudgetPrice(); }
    QString UndoCaption() const { return Project().OpManager().GetUndoCaption(); }

    void EnterPage();
    /// By a double click on its name.
    void Calculate(const QString& material);
    void TypeDetail(const QString& label, const QString& text);
    /// Opens the cell's list with the keyboard and picks the item.
    static void Choose(TWQGrid& grid, int row, QStringView field, const QString& item);
    static bool CanEdit(TWQGrid& grid, int row, QStringView field);
    /// 20 km by lorry at 0.5, and one loading at 2: 12 a ton.
    static void TypeLorryRoute(TWQGrid& grid, int row, QStringView conveyanceField);
};

} // namespace kovalt
