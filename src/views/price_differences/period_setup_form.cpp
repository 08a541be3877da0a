/*
 * Edits the settings of the price differences on five tabs and recalculates once they are
 * accepted. The grids work directly on the views of m_data, so their state is kept at the start
 * and restored by the destructor unless Apply succeeded. The other controls are filled from
 * m_settings and only read back in Apply. The captions of periods, ranges and calculation choices
 * depend on the chosen range and unit, and RefreshCaptions rewrites them together.
 */
#include "views/price_differences/period_setup_form.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/rations/entry_grid.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

namespace kovalt {
namespace {

constexpr GridColumn kGradeColumns[] = {
    {.field = "Name", .title = u"货物等级", .width = 80, .readOnly = true},
    {.field = "MZRate", .title = u"毛重系数", .width = 70, .align = Qt::AlignRight},
    {.field = "Price1", .title = u"单位运价|黑色路面", .width = 80, .align = Qt::AlignRight},
    {.field = "Price2", .title = u"|砂石路", .width = 80, .align = Qt::AlignRight},
    {.field = "Price3", .title = u"|土路自然路", .width = 80, .align = Qt::AlignRight},
};

constexpr GridColumn kPlaceColumns[] = {
    {.field = "Name", .title = u"料场名称", .width = 140},
    {.field = "Distance1", .title = u"运距(km)及路况|黑色路面", .width = 80, .align = Qt::AlignRight},
    {.field = "Distance2", .title = u"|砂石路", .width = 80, .align = Qt::AlignRight},
    {.field = "Distance3", .title = u"|土路自然路", .width = 80, .align = Qt::AlignRight},
};

// Only the grade can be edited here; the other columns identify the resource.
constexpr GridColumn kResourceGradeColumns[] = {
    {.field = "Code", .title = u"编号", .width = 80, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 140, .readOnly = true},
    {.field = "Specs", .title = u"规格", .width = 80, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 50, .readOnly = true},
    {.field = "CategoryID", .title = u"等级", .width = 60},
};

// Each range starts 12 after the one before, which matches the + 11 for its end in
// RefreshCaptions. The position in this array is the id of the radio button.
constexpr int kRangeBegins[] = {1, 13, 25, 37, 49};
constexpr QStringView kUnits[] = {u"季", u"期"};
// The position is the id of the radio button, and RefreshCaptions sets the captions by the same
// ids, so a change of order has to be made in both places.
constexpr CalculatedPeriods kCalculatedChoices[] = {CalculatedPeriods::All, CalculatedPeriods::Shown,
                                                    CalculatedPeriods::LastShown};
constexpr int kPlaceBlankRows = 3;
// Has to follow the order of the addTab calls, since Apply uses it to bring up the tab with the
// wrong input.
enum PageIndex { kBasicPage, kGradePage, kPlacePage, kParameterPage, kResourceGradePage };

} // namespace

TPeriodSetupForm::TPeriodSetupForm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_data(project.PriceDiff())
    , m_settings(m_data.Settings())
    , m_pages(new QTabWidget)
{
    setWindowTitle(u"设置选项-价差"_s);
    // Must come before the grids are created, because they change the data at once and the
    // destructor needs this state to go back to.
    m_data.KeepGradesAndPlaces();
    m_data.RefreshViews();
    m_pages->addTab(CreateBasicPage(), u"基本设置"_s);
    m_pages->addTab(CreateGrid(m_grades, m_data.lmvGrades(), kGradeColumns, u"zgGrades"), u"等级设置"_s);
    m_pages->addTab(CreateGrid(m_places, m_data.lmvPlaces(), kPlaceColumns, u"zgPlaces"), u"料场设置"_s);
    m_pages->addTab(CreateParameterPage(), u"参数设置"_s);
    m_pages->addTab(CreateGrid(m_resourceGrades, m_data.lmvResourceChoice(), kResourceGradeColumns, u"zgGLJGrades"),
                    u"货物等级"_s);
    m_grades->KeepRows();
    m_resourceGrades->KeepRows();

    auto* menu = new QMenu(this);
    menu->addAction(u"删除料场"_s, this, [this] { RunGuarded([this] { m_data.DeletePlace(); }); });
    m_places->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_places, &QWidget::customContextMenuRequested, menu,
            [this, menu](QPoint at) { menu->popup(m_places->mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(CreateOkCancel(*this, [this] { return Apply(); }));
    resize(560, 420);
    RefreshCaptions();
}

// Covers each way of closing the dialog without a successful Apply. m_data is used here, so the
// project must outlive the form.
TPeriodSetupForm::~TPeriodSetupForm()
{
    if (!m_accepted)
        m_data.CancelGradesAndPlaces();
}

QWidget* TPeriodSetupForm::CreateBasicPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);

    auto* shown = new QGroupBox(u"显示隐藏"_s);
    auto* boxes = new QGridLayout(shown);
    // Slots count from 1 and are positions within the range, not period numbers. With four boxes
    // to a row, slot 6 lands in row 1, column 1.
    for (int slot = 1; slot <= kPricePeriodCount; ++slot) {
        auto* box = new QCheckBox;
        box->setChecked(std::ranges::find(m_settings.shown, slot) != m_settings.shown.end());
        m_periods[slot - 1] = box;
        boxes->addWidget(box, (slot - 1) / 4, (slot - 1) % 4);
    }
    auto* tickAll = new QHBoxLayout;
    AddButton(*tickAll, u"全选"_s, [this] {
        for (QCheckBox* box : m_periods)
            box->setChecked(true);
    });
    AddButton(*tickAll, u"全不选"_s, [this] {
        for (QCheckBox* box : m_periods)
            box->setChecked(false);
    });
    tickAll->addStretch();
    boxes->addLayout(tickAll, 3, 0, 1, 4);
    layout->addWidget(shown, 0, 0, 1, 3);

    // Creates radio buttons without text whose ids run from 0, so that an id can index the
    // matching array. The group is handed back through the reference to a member.
    const auto addGroup = [&](const QString& title, QButtonGroup*& group, int count, int column) {
        auto* box = new QGroupBox(title);
        auto* column_layout = new QVBoxLayout(box);
        group = new QButtonGroup(this);
        for (int id = 0; id < count; ++id) {
            auto* button = new QRadioButton;
            group->addButton(button, id);
            column_layout->addWidget(button);
        }
        column_layout->addStretch();
        layout->addWidget(box, 1, column);
    };
    addGroup(u"计算"_s, m_calculated, std::ssize(kCalculatedChoices), 0);
    addGroup(u"范围"_s, m_range, std::ssize(kRangeBegins), 1);
    addGroup(u"单位"_s, m_unit, std::ssize(kUnits), 2);
    // Has to precede ChooseUnit, because Unit reads the chosen unit back from the button's text.
    for (int id = 0; id < std::ssize(kUnits); ++id)
        m_unit->button(id)->setText(kUnits[id].toString());

    // A value that is not among the choices, such as None, leaves all three buttons unticked, and
    // Apply turns that back into None.
    if (const auto found = std::ranges::find(kCalculatedChoices, m_settings.calculated);
        found != std::end(kCalculatedChoices))
        m_calculated->button(static_cast<int>(found - std::begin(kCalculatedChoices)))->setChecked(true);
    ChooseRange(m_settings.beginNumber);
    ChooseUnit(m_settings.unit);
    // idClicked is emitted for clicks and not for setChecked, which is why ChooseRange and
    // ChooseUnit refresh the captions themselves.
    connect(m_range, &QButtonGroup::idClicked, this, [this] { RefreshCaptions(); });
    connect(m_unit, &QButtonGroup::idClicked, this, [this] { RefreshCaptions(); });

    m_showQuantityCoe = new QCheckBox(u"显示“调整比例”列"_s);
    m_showQuantityCoe->setChecked(m_settings.showQuantityCoe);
    layout->addWidget(m_showQuantityCoe, 2, 0, 1, 3);
    layout->setRowStretch(3, 1);
    return page;
}

QWidget* TPeriodSetupForm::CreateParameterPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* rise = new QGroupBox(u"上涨系数设置"_s);
    auto* row = new QHBoxLayout(rise);
    m_rise = new QLineEdit(FloatToStr(m_settings.risePercent));
    m_rise->setObjectName(u"edtRise"_s);
    row->addWidget(new QLabel(u"上涨系数(汽油)"_s));
    row->addWidget(m_rise);
    row->addWidget(new QLabel(u"%"_s));
    row->addStretch();
    layout->addWidget(rise);

    auto* base = new QGroupBox(u"场外远运汽油补差基数"_s);
    auto* baseRow = new QHBoxLayout(base);
    m_remoteBase = new QButtonGroup(this);
    for (const auto& [caption, choice] :
         {std::pair{u"运费"_s, RemoteBase::Freight}, {u"油价"_s, RemoteBase::PetrolPrice}}) {
        auto* button = new QRadioButton(caption);
        // The id is the enum value itself, which Apply casts back. A further RemoteBase value
        // needs a button in this list, because the line that ticks the stored choice uses the
        // button without a test for null.
        m_remoteBase->addButton(button, static_cast<int>(choice));
        baseRow->addWidget(button);
    }
    baseRow->addStretch();
    m_remoteBase->button(static_cast<int>(m_settings.remoteBase))->setChecked(true);
    layout->addWidget(base);
    layout->addStretch();
    return page;
}

QWidget* TPeriodSetupForm::CreateGrid(EntryGrid*& grid, TlmDataView& view, std::span<const GridColumn> columns,
                                      QStringView name)
{
    grid = new EntryGrid(m_project, view, {.name = name, .columns = columns, .entryVerb = u"修改"}, this);
    return grid;
}

// A start that is not in kRangeBegins falls back to the first range, so 13 ticks button 1 and 14
// ticks button 0.
void TPeriodSetupForm::ChooseRange(int beginNumber)
{
    const auto found = std::ranges::find(kRangeBegins, beginNumber);
    const int id = found == std::end(kRangeBegins) ? 0 : static_cast<int>(found - std::begin(kRangeBegins));
    m_range->button(id)->setChecked(true);
    RefreshCaptions();
}

// Any text other than the second unit, an empty one included, selects the first.
void TPeriodSetupForm::ChooseUnit(const QString& unit)
{
    m_unit->button(unit == kUnits[1] ? 1 : 0)->setChecked(true);
    RefreshCaptions();
}

QString TPeriodSetupForm::Unit() const
{
    return m_unit->checkedButton() ? m_unit->checkedButton()->text() : kUnits[0].toString();
}

// checkedId is -1 when nothing is ticked; the max turns that into the first range.
int TPeriodSetupForm::BeginNumber() const
{
    return kRangeBegins[std::max(0, m_range->checkedId())];
}

void TPeriodSetupForm::RefreshCaptions()
{
    // ChooseRange gets here while the form is being built and no unit is ticked yet. The call from
    // ChooseUnit that follows then sets the captions.
    if (!m_unit || !m_unit->checkedButton() || !m_range->checkedButton())
        return;
    const QString unit = Unit();
    for (int id = 0; id < std::ssize(kRangeBegins); ++id)
        m_range->button(id)->setText(u"%1-%2%3"_s.arg(kRangeBegins[id]).arg(kRangeBegins[id] + 11).arg(unit));
    const int begin = BeginNumber();
    // With the range starting at 13, slot 3 is captioned as period 15. The ticks stay on their
    // slots when the range changes, so they then stand for other periods.
    for (int slot = 1; slot <= kPricePeriodCount; ++slot)
        m_periods[slot - 1]->setText(u"第%1%2"_s.arg(begin + slot - 1).arg(unit));
    m_calculated->button(0)->setText(u"所有"_s + m_range->checkedButton()->text());
    m_calculated->button(1)->setText(u"显示的"_s + unit);
    m_calculated->button(2)->setText(u"显示的最后一"_s + unit);
}

// Checks the input before anything is stored, and returns false with m_accepted unset when the
// number or the settings are refused, so that the grids can still be rolled back.
bool TPeriodSetupForm::Apply()
{
    // Ends any cell editing still open in the grids before the settings are applied.
    for (TWQGrid* grid :
         {static_cast<TWQGrid*>(m_grades), static_cast<TWQGrid*>(m_places), static_cast<TWQGrid*>(m_resourceGrades)})
        grid->SetEditing(false);
    const std::optional<Extended> rise = TryStrToFloat(m_rise->text().trimmed());
    if (!rise) {
        ShowWarningMessage(u"您输入的上涨系数有误，请输入有效数。"_s);
        m_pages->setCurrentIndex(kParameterPage);
        m_rise->setFocus();
        return false;
    }
    // Starts from a copy, so that settings without a control here keep their values and m_settings
    // is untouched if ApplySettings refuses.
    PeriodSettings settings = m_settings;
    settings.unit = Unit();
    settings.beginNumber = BeginNumber();
    // Refilled in ascending order of slots, as the loop runs.
    settings.shown.clear();
    for (int slot = 1; slot <= kPricePeriodCount; ++slot) {
        if (m_periods[slot - 1]->isChecked())
            settings.shown.push_back(slot);
    }
    const int calculated = m_calculated->checkedId();
    settings.calculated = calculated < 0 ? CalculatedPeriods::None : kCalculatedChoices[calculated];
    settings.showQuantityCoe = m_showQuantityCoe->isChecked();
    settings.risePercent = static_cast<double>(*rise);
    settings.remoteBase = static_cast<RemoteBase>(m_remoteBase->checkedId());
    if (!m_data.ApplySettings(settings))
        return false;
    // From here on the destructor keeps the changes to grades and places. The calculation comes
    // last so that it runs with the new settings and after the resources have been saved.
    m_accepted = true;
    m_project.ProjectGLJ().SaveData();
    m_data.CalculatePriceDiff();
    return true;
}

} // namespace kovalt
