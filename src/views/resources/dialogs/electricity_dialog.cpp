/*
 * Edits the rows from which the composite electricity price is worked out. The grid works on the
 * rows of the project's TElectricityCalcDM, which signals each new composite price to the label
 * below. Opening the form calls BeginEdit on that model, and OK calls its Commit once the open
 * cell is stored. The form is created only if CheckCanEdit agrees.
 */
#include "foundation/numbers/money.h"
#include "model/resources/electricity_calc.h"
#include "model/resources/project_glj.h"
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/dialogs/material_dialogs.h"
#include "views/resources/record_grid.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace kovalt {
namespace {

constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"代号", .width = 70, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 200},
    {.field = "Specs", .title = u"规格", .width = 120},
    FigureColumn("Price", u"预算价", 75),
    FigureColumn("SumRate", u"加权系数", 75),
};

constexpr int kShownDigits = 3;

// Without a record only the name can be typed, so a new row has to begin with its name. A
// generator row keeps Specs and Price locked, but its Name and SumRate can still be edited.
bool CanEdit(const TlmDataRecord* record, QStringView field)
{
    if (!record)
        return field == u"Name";
    return !static_cast<const ElectricityRowRecord*>(record)->IsGenerator() || (field != u"Specs" && field != u"Price");
}

class TKvElectricityCalcForm : public EntryDialog
{
public:
    TKvElectricityCalcForm(TProjectGLJ& resources, QWidget* parent)
        : EntryDialog(u"综合电价计算"_s, parent)
        , m_calc(resources.ElectricityCalc())
        , m_grid(kColumns, m_calc.lmvRows(), RecordGrid::FixedColumn::FirstField)
    {
        m_calc.BeginEdit();
        m_grid.AllowRows();
        m_grid.LockUnless(CanEdit);
        m_grid.SetChoices(u"Name"_s, TElectricityCalcDM::SourceNames);
        // Only names are checked here. Text for the other columns is accepted at once, without
        // asking the model.
        m_grid.OnCellTextChanging = [this](QPoint cell, QString& text, bool& accept) {
            accept = m_grid.FieldAt(cell) != u"Name" || !m_calc.IsNameRejected(text);
        };
        // The model signals only changes, so the label starts with the budget price that the
        // project holds for electricity.
        ShowPrice(resources.GetBudgetPrice(resources.IDByCode(kElectricityCode)));
        connect(&m_calc, &TElectricityCalcDM::CompositePriceChanged, &m_price,
                [this](Currency price) { ShowPrice(price); });

        auto* bottom = new QHBoxLayout;
        bottom->addWidget(&m_price, 1);
        AddButton(*bottom, u"删除"_s, [this] { m_grid.DeleteCurrent(); });
        bottom->addWidget(CreateOkCancel(*this));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&m_grid);
        layout->addLayout(bottom);
        resize(590, 300);
    }

private:
    // The rounding is for the label only, and the price in the model keeps its digits.
    void ShowPrice(Currency price) { m_price.setText(u"综合电价："_s + RoundMoney(price, kShownDigits).ToString()); }

    bool Commit() override
    {
        m_calc.Commit();
        return true;
    }

    // The grid is built from the rows of m_calc, so m_calc must be declared before m_grid.
    TElectricityCalcDM& m_calc;
    QLabel m_price;
    RecordGrid m_grid;
};

} // namespace

void ShowElectricityCalcDialog(TProjectGLJ& resources, QWidget* parent)
{
    if (resources.ElectricityCalc().CheckCanEdit())
        TKvElectricityCalcForm(resources, parent).exec();
}

} // namespace kovalt
