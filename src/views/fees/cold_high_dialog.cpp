/*
 * Runs the dialog that works out a labour factor from altitudes and road lengths, and a composite
 * rate from weighted materials. Both grids edit the rows of one TKvColdHighRatesData, whose
 * ResultsChanged signal brings the new results into the read-only fields. The dialog calls Apply
 * on that data in Commit and nowhere else.
 */
#include "foundation/messages/progress.h"
#include "model/fees/cold_high_rates.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/fees/fee_dialogs.h"
#include "views/libraries/resources/resource_picker.h"
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/record_grid.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kovalt {
namespace {

constexpr GridColumn kAltitudeColumns[] = {
    FigureColumn("Altitude", u"海拔高度", 120),
    FigureColumn("RoadLength", u"公路公里", 120),
};

constexpr GridColumn kMaterialColumns[] = {
    {.field = "Code", .title = u"材料代号", .width = 80, .readOnly = true},
    {.field = "Name", .title = u"材料名称", .width = 140, .readOnly = true},
    ResultColumn("BasePrice", u"基价(元)", 80),
    ResultColumn("BudgetPrice", u"预算单价(元)", 90),
    ResultColumn("PriceDifference", u"增值(元)", 80),
    ResultColumn("Increase", u"涨幅(%)", 70),
    FigureColumn("Ratio", u"权重", 70),
};

// The values are tab indexes, so they must follow the order of the addTab calls in the
// constructor.
enum Page { kAltitudePage, kMaterialPage };

// A result of 0 is none yet, and shows as 1.
QString FactorText(double factor)
{
    return FloatToStr(factor == 0 ? 1 : factor);
}

class TKvColdHighRatesForm : public EntryDialog
{
public:
    TKvColdHighRatesForm(TKvProject& project, QWidget* parent)
        : EntryDialog(u"高寒高海拔地区计算"_s, parent)
        , m_project(project)
        , m_data(project)
        , m_altitudes(kAltitudeColumns, m_data.lmvAltitudes())
        , m_materials(kMaterialColumns, m_data.lmvMaterials())
    {
        m_altitudes.AllowRows();
        m_materials.Adapter().SetOptions(aoAllowEdit);
        // Materials come in through the picker, so this grid offers no spare row to type a new one
        // into.
        m_materials.Adapter().SetExtendRowCount(0);

        m_pages = new QTabWidget;
        // CreatePage also fills in the result field passed to it. Both pages must therefore exist
        // before ShowResults runs, since it writes to both fields.
        m_pages->addTab(CreatePage(m_altitudes, u"人工工日单价系数"_s, m_labourFactor), u"高原施工"_s);
        m_pages->addTab(CreatePage(m_materials, u"综合调整系数"_s, m_compositeRate), u"综合调整系数"_s);

        auto* buttons = new QHBoxLayout;
        m_add = AddButton(*buttons, u"增加"_s, [this] { AddMaterials(); });
        AddButton(*buttons, u"删除"_s, [this] { CurrentGrid().DeleteCurrent(); });
        buttons->addStretch(1);
        buttons->addWidget(CreateOkCancel(*this));
        // Connected after the tabs and the add button exist. The first addTab already changes the
        // current index, and the handler would then use m_add while it is still null.
        connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
            m_add->setEnabled(page == kMaterialPage);
            CurrentGrid().setFocus();
        });
        connect(&m_data, &TKvColdHighRatesData::ResultsChanged, this, &TKvColdHighRatesForm::ShowResults);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_pages, 1);
        layout->addLayout(buttons);
        resize(720, 460);

        ShowResults();
        // The handler above has not run for the altitude page shown first, so its state is set by
        // hand: materials can be added on the other page only.
        m_add->setEnabled(false);
        m_altitudes.setFocus();
    }

private:
    // The result field is handed back through the reference. The page's layout makes the grid a
    // child of the page, although the grid stays a member of the form.
    QWidget* CreatePage(RecordGrid& grid, const QString& caption, QLineEdit*& result)
    {
        result = new QLineEdit;
        result->setReadOnly(true);
        result->setMaximumWidth(120);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption));
        row->addWidget(result);
        row->addStretch(1);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(&grid, 1);
        layout->addLayout(row);
        return page;
    }

    // The delete button and the focus go through here, so they follow the tab in front.
    RecordGrid& CurrentGrid() { return m_pages->currentIndex() == kMaterialPage ? m_materials : m_altitudes; }

    void ShowResults()
    {
        m_labourFactor->setText(FactorText(m_data.LabourFactor()));
        m_compositeRate->setText(FactorText(m_data.CompositeRate()));
        // The grids are repainted too, as their calculated columns may have changed along with the
        // two results.
        m_altitudes.InvalidateAll();
        m_materials.InvalidateAll();
    }

    void AddMaterials()
    {
        TKvProjectRationLibs& libs = m_project.RationLibs();
        // The picker opens on the active library and allows several choices; when it gives nothing
        // back, the data is left as it is.
        if (const auto picked = ShowBrowseGLJForm(this, libs, {.libId = libs.ActiveLibID(), .multiSelect = true})) {
            m_data.AddMaterials(picked->keys);
            m_materials.InvalidateAll();
        }
    }

    bool Commit() override
    {
        const TKvWaitCursor wait;
        m_data.Apply();
        return true;
    }

    TKvProject& m_project;
    // Declared before the grids because they are built on its row views. Members are destroyed in
    // reverse order, so the data also outlives the grids.
    TKvColdHighRatesData m_data;
    // As members, the grids are destroyed before the QWidget base deletes its remaining children.
    // Each leaves its parent page by then, so it is not deleted twice.
    RecordGrid m_altitudes;
    RecordGrid m_materials;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_labourFactor = nullptr;
    QLineEdit* m_compositeRate = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace

bool ExecuteColdHighRates(TKvProject& project, QWidget* parent)
{
    return TKvColdHighRatesForm(project, parent).exec() == QDialog::Accepted;
}

} // namespace kovalt
