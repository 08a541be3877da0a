/*
 * Removes the tax from the prices of chosen materials, or puts it back. TPriceMinusTaxData holds
 * the rows, the choice and the display filter, and the grid shows its view. The two action buttons
 * differ only in the Action they record: both go through Finish to EntryDialog::accept, which
 * stores the open cell edit before Commit carries the action out. Cancel rejects the dialog and
 * never reaches Commit.
 */
#include "model/resources/price_minus_tax.h"
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/dialogs/material_dialogs.h"
#include "views/resources/record_grid.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kovalt {
namespace {

using enum TlmGridEditType;

constexpr GridColumn kColumns[] = {
    {.field = "Chosen", .title = u"选择", .width = 40, .align = Qt::AlignHCenter, .edit = lgeCheckBox},
    {.field = "Code", .title = u"编号", .width = 80, .align = Qt::AlignHCenter, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 110, .readOnly = true},
    {.field = "Specs", .title = u"型号规格", .width = 150, .readOnly = true},
    {.field = "Units", .title = u"单位", .width = 45, .align = Qt::AlignHCenter, .readOnly = true},
    ResultColumn("DutiablePrice", u"含税价(元)", 80),
    FigureColumn("TaxFeeRate", u"税率(%)", 60),
    FigureColumn("BudgetPrice", u"预算价(元)", 80),
    {.field = "IsPriceMinusTax",
     .title = u"已除税",
     .width = 50,
     .align = Qt::AlignHCenter,
     .edit = lgeCheckBox,
     .readOnly = true},
    {.field = "New", .title = u"新材料", .width = 50, .align = Qt::AlignHCenter, .edit = lgeCheckBox, .readOnly = true},
    {.field = "TaxMemoStr", .title = u"备注", .width = 120},
};

// The captions of the radio buttons with the display that each one stands for. The enum value
// serves as the button's id in the group and is cast back to TaxDisplay on a click.
constexpr std::pair<QStringView, TaxDisplay> kDisplays[] = {
    {u"全部", TaxDisplay::All}, {u"未除税", TaxDisplay::WithTax}, {u"已除税", TaxDisplay::TaxRemoved}};

// By the formula in this note, a price of 113 with tax at a rate of 13 % gives a budget price of
// 113 / 1.13 = 100.
const QString kNote = u"注：1.用户可根据实际情况自行修改税率取值。预算价 = 含税价/(1+税率)。\n"
                      u"    2.含税价列不可编辑，请在工料机汇总--预算单价列输入含税价。"_s;

/// "材料除税": a working copy of the directly priced materials, of which the chosen ones take their prices without tax,
/// or with it again.
class TKvPriceMinusTaxForm : public EntryDialog
{
public:
    TKvPriceMinusTaxForm(TProjectGLJ& resources, QWidget* parent)
        : EntryDialog(u"材料除税"_s, parent)
        , m_data(resources)
        , m_grid(kColumns, m_data.lmvRows())
    {
        m_grid.Adapter().SetOptions(aoAllowEdit);
        m_grid.Adapter().SetExtendRowCount(0);
        // The default choice is made after the grid was built on the rows, so the grid has to be
        // told to repaint. The same holds for the box that selects all.
        m_data.SelectDefault();
        m_grid.InvalidateAll();

        auto* selectAll = new QCheckBox(u"全选"_s);
        connect(selectAll, &QCheckBox::toggled, this, [this](bool on) {
            m_data.SelectAll(on);
            m_grid.InvalidateAll();
        });

        auto* display = new QGroupBox(u"显示"_s);
        auto* choices = new QHBoxLayout(display);
        auto* group = new QButtonGroup(display);
        for (const auto& [caption, kind] : kDisplays) {
            auto* button = new QRadioButton(caption.toString());
            // The checked button has to agree with the filter that the data starts with, as no
            // filter is set here: idClicked comes only from a click by the user.
            button->setChecked(kind == TaxDisplay::All);
            group->addButton(button, static_cast<int>(kind));
            choices->addWidget(button);
        }
        connect(group, &QButtonGroup::idClicked, this,
                [this](int id) { m_data.SetDisplayFilter(static_cast<TaxDisplay>(id)); });

        auto* note = new QLabel(kNote);
        // As plain text the note keeps its line break and the blanks that indent its second line.
        note->setTextFormat(Qt::PlainText);

        auto* remove = new QPushButton(u"确定除税"_s);
        // Enter presses this button, unless another push button has the focus.
        remove->setDefault(true);
        connect(remove, &QPushButton::clicked, this, [this] { Finish(Action::Remove); });
        auto* restore = new QPushButton(u"恢复含税价"_s);
        connect(restore, &QPushButton::clicked, this, [this] { Finish(Action::Restore); });
        auto* cancel = new QPushButton(u"取  消"_s);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        auto* options = new QHBoxLayout;
        options->addWidget(selectAll);
        options->addWidget(display);
        options->addWidget(note, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(remove);
        buttons->addWidget(restore);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&m_grid, 1);
        layout->addLayout(options);
        layout->addLayout(buttons);
        resize(960, 520);
    }

private:
    enum class Action { Remove, Restore };

    // Commit takes no argument, so the action must be recorded before accept() calls it. If a
    // failed cell save keeps the dialog open, the next click records its own action anew.
    void Finish(Action action)
    {
        m_action = action;
        accept();
    }

    bool Commit() override
    {
        if (m_action == Action::Remove)
            m_data.RemoveTax();
        else
            m_data.RestoreTaxIncluded();
        return true;
    }

    // m_grid is built on the rows of m_data, so m_data must be declared first.
    TPriceMinusTaxData m_data;
    RecordGrid m_grid;
    Action m_action = Action::Remove;
};

} // namespace

void ShowPriceMinusTaxDialog(TProjectGLJ& resources, QWidget* parent)
{
    TKvPriceMinusTaxForm(resources, parent).exec();
}

} // namespace kovalt
