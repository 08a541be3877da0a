/*
 * Builds pages of the options dialog, then checks and stores what they hold. Helpers create a
 * control from the current setting and register a store with the page, and a percentage field
 * registers a check as well. The settings stay untouched until Store runs the stores in the order
 * they were added. Store does no checking, so FirstFault has to come back empty before it.
 */
#include "shell/dialogs/option_pages.h"

#include "controls/widgets/figure_box.h"
#include "foundation/settings/config_info.h"
#include "libraries/fees/common_fees.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <set>
#include <span>

namespace kovalt {
namespace {

using Config = TKvConfigInfo;

// Shares are kept as fractions and shown in percent: a stored 0.05 appears as 5, and 5 is stored
// as 0.05.
constexpr double kPercent = 100;
constexpr int kPercentEditWidth = 64;
// The position of the automatic choice among the captions in FillPriceAnalysisPage, and the number
// stored for it. Reordering those captions has to change this too.
constexpr int kAutomaticMainResources = 2;
constexpr int kGatherByFee = 1;

// Ties a check box to a setting through member pointers, so a new row in a table below is all
// another box needs.
struct Switch
{
    QStringView caption;
    bool (Config::*get)() const;
    void (Config::*set)(bool);
};

constexpr Switch kCalculationSwitches[] = {
    {u"清单实时计算", &Config::GetBillsRealTimeCalc, &Config::SetBillsRealTimeCalc},
    {u"估概预算实时计算", &Config::GetBudgetRealTimeCalc, &Config::SetBudgetRealTimeCalc},
    {u"进入报表界面前自动造价计算", &Config::GetCalcBeforeShowReport, &Config::SetCalcBeforeShowReport},
};
constexpr Switch kInputSwitches[] = {
    {u"手输定额工程量时根据定额单位转换", &Config::GetAutoConvertAmount, &Config::SetAutoConvertAmount},
    {u"手工修改分项/清单数量时自动计算定额工程量(定额工程量不含QDL时)", &Config::GetAutoBillQuantity,
     &Config::SetAutoBillQuantity},
    {u"新增定额时定额工程量自动填写QDL", &Config::GetAutoRationQDL, &Config::SetAutoRationQDL},
    {u"修改定额工程量后定位至取费类别", &Config::GetFocusFeeKind, &Config::SetFocusFeeKind},
    {u"修改父项，子项自动编号", &Config::GetAutoChildrenCode, &Config::SetAutoChildrenCode},
    {u"导入建设项目时导入新工料机库", &Config::GetImportUserGLJOnProject, &Config::SetImportUserGLJOnProject},
};
constexpr Switch kDisplaySwitches[] = {
    {u"显示“英文名称”和“英文单位”列", &Config::GetUseEnglish, &Config::SetUseEnglish},
    {u"显示“分解系数”列", &Config::GetShowFJXS, &Config::SetShowFJXS},
    {u"显示定额费用明细", &Config::GetShowRationDetail, &Config::SetShowRationDetail},
    // Takes effect in the project windows opened after it.
    {u"地区版：清单评分与清单精灵（重新打开项目后生效）", &Config::GetRegionalVariant, &Config::SetRegionalVariant},
};

// The page must already have a layout. The returned layout belongs to the new group box.
template <typename Layout>
Layout* AddGroup(OptionPage& page, const QString& title)
{
    auto* group = new QGroupBox(title);
    page.layout()->addWidget(group);
    return new Layout(group);
}

QCheckBox* CreateSwitch(OptionPage& page, const Switch& option)
{
    auto* box = new QCheckBox(option.caption.toString());
    box->setChecked((GetConfigInfo().*option.get)());
    // The setter is copied rather than the option held by reference: the option may be a
    // temporary, as in FillGatheringPage, and be gone when the store runs.
    page.AddStore([box, set = option.set] { (GetConfigInfo().*set)(box->isChecked()); });
    return box;
}

void AddSwitches(OptionPage& page, const QString& title, std::span<const Switch> options)
{
    auto* layout = AddGroup<QVBoxLayout>(page, title);
    layout->setSpacing(2);
    for (const Switch& option : options)
        layout->addWidget(CreateSwitch(page, option));
}

/// The buttons' positions are the stored numbers. A stored number without a button becomes 0.
QButtonGroup* AddChoice(OptionPage& page, QBoxLayout& layout, const QStringList& captions, int (Config::*get)() const,
                        void (Config::*set)(int))
{
    // Not a widget, so no layout would take ownership; the page is its parent instead.
    auto* group = new QButtonGroup(&page);
    for (int number = 0; number < captions.size(); ++number) {
        auto* button = new QRadioButton(captions[number]);
        group->addButton(button, number);
        layout.addWidget(button);
        button->setChecked(number == (GetConfigInfo().*get)());
    }
    // checkedId is -1 while nothing is checked. A stored 7 with three captions checks no button,
    // and unless the user picks one, max(0, -1) stores 0.
    page.AddStore([group, set] { (GetConfigInfo().*set)(std::max(0, group->checkedId())); });
    return group;
}

struct Percentage
{
    QStringView name;
    QStringView caption;
    double (Config::*get)() const;
    void (Config::*set)(double);
    QStringView fault;
};

QWidget* CreatePercentage(OptionPage& page, const Percentage& option)
{
    auto* edit = new QLineEdit(FloatToStr((GetConfigInfo().*option.get)() * kPercent));
    edit->setObjectName(option.name.toString());
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(kPercentEditWidth);
    TakeFigures(*edit);
    // The fault carries the field as well as the message, so the caller can tell which input is
    // meant. The option is copied because it may be a temporary.
    page.AddCheck([edit, option]() -> std::optional<OptionPage::Fault> {
        if (TryStrToFloat(edit->text()))
            return {};
        return OptionPage::Fault{option.fault.toString(), edit};
    });
    // Relies on the check above having passed, as the text is converted here without another test.
    page.AddStore([edit, option] { (GetConfigInfo().*option.set)(ToDecimal(StrToFloat(edit->text()) / kPercent)); });

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(new QLabel(option.caption.toString()));
    layout->addWidget(edit);
    layout->addWidget(new QLabel(u"%"_s), 1);
    return row;
}

QLayout* CreateAutoSaveRow(OptionPage& page)
{
    // The set sorts the choices and drops duplicates: a stored 20 is listed between 15 and 30, and
    // a stored 30 adds nothing.
    std::set<int> choices{5, 15, 30, 60, 120};
    const int stored = GetConfigInfo().GetAutoSaveTime();
    if (stored > 0)
        choices.insert(stored);
    auto* minutes = new QComboBox;
    minutes->setObjectName(u"cbbAutoSaveTime"_s);
    for (const int choice : choices)
        minutes->addItem(QString::number(choice));
    // A stored 0 or less shows 30, which the store then writes unless another entry is chosen.
    minutes->setCurrentText(stored > 0 ? QString::number(stored) : u"30"_s);
    page.AddStore([minutes] {
        // Storing the page turns automatic saving on whatever it was before; this row offers only
        // the interval.
        GetConfigInfo().SetIsAutoSave(true);
        GetConfigInfo().SetAutoSaveTime(minutes->currentText().toInt());
    });

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"自动保存时间间隔："_s));
    row->addWidget(minutes);
    row->addWidget(new QLabel(u"分钟"_s), 1);
    return row;
}

// These two have no control, but the scale must be one that exists.
void SettleProgressiveFees()
{
    Config& config = GetConfigInfo();
    if (config.GetGatherMode() != kGatherByFee)
        config.SetGatherMode(0);
    const std::vector<FeeScale> scales = GetCommonFeesDM().GetScaleList();
    if (std::ranges::find(scales, config.GetBuildManageFeeFile(), &FeeScale::fileId) != scales.end())
        return;
    // Reached when the stored scale does not exist. With scales 4 and 9 and a stored 7, mode 1
    // takes 4 and mode 0 stores -1; an empty list gives -1 in both.
    const bool takesFirst = config.GetGatherMode() == kGatherByFee && !scales.empty();
    config.SetBuildManageFeeFile(takesFirst ? scales.front().fileId : -1);
}

} // namespace

std::optional<OptionPage::Fault> OptionPage::FirstFault() const
{
    // Checks run in the order they were added, and the first fault ends the search even if later
    // fields are wrong too.
    for (const Check& check : m_checks) {
        if (auto fault = check())
            return fault;
    }
    return {};
}

void OptionPage::Store() const
{
    for (const auto& store : m_stores)
        store();
}

void FillGeneralPage(OptionPage& page)
{
    // The cast requires a page laid out with a QBoxLayout, since a plain QLayout has no addLayout.
    static_cast<QBoxLayout*>(page.layout())->addLayout(CreateAutoSaveRow(page));
    AddSwitches(page, u"计算"_s, kCalculationSwitches);
    AddSwitches(page, u"输入"_s, kInputSwitches);
    AddSwitches(page, u"显示"_s, kDisplaySwitches);
}

void FillPriceAnalysisPage(OptionPage& page)
{
    auto* layout = AddGroup<QVBoxLayout>(page, u"本页只对清单分段有效"_s);
    layout->addWidget(new QLabel(u"单价分析表选项："_s));
    const QButtonGroup* choice =
        AddChoice(page, *layout,
                  {u"手动选取主材（在“工料机”界面中打勾）"_s, u"将所有工料机视为主材"_s, u"自动筛选主材，金额比重："_s},
                  &Config::GetAutoFilterMainGLJ, &Config::SetAutoFilterMainGLJ);

    constexpr Percentage kShares[] = {
        {u"leMaterialProp", u"材料：", &Config::GetAutoFilterMaterialProp, &Config::SetAutoFilterMaterialProp,
         u"您输入的主材金额比重有误，请输入一个有效的小数。"},
        {u"leMachineProp", u"机械：", &Config::GetAutoFilterMachineProp, &Config::SetAutoFilterMachineProp,
         u"您输入的主要机械金额比重有误，请输入一个有效的小数。"},
    };
    const QAbstractButton* automatic = choice->button(kAutomaticMainResources);
    for (const Percentage& share : kShares) {
        QWidget* row = CreatePercentage(page, share);
        row->setContentsMargins(22, 0, 0, 0);
        // The toggled signal comes only on a change, so the first state is set by hand. A disabled
        // row is still checked and stored.
        row->setEnabled(automatic->isChecked());
        QObject::connect(automatic, &QAbstractButton::toggled, row, &QWidget::setEnabled);
        layout->addWidget(row);
    }
}

void FillGatheringPage(OptionPage& page)
{
    // The sixth button keeps position 5 though hidden, so a stored 5 stays checked and is written
    // back until another level is picked.
    const QButtonGroup* levels = AddChoice(page, *AddGroup<QHBoxLayout>(page, u"汇总最低层次"_s),
                                           {u"项"_s, u"目"_s, u"节"_s, u"细目"_s, u"最底层"_s, u"项目节"_s},
                                           &Config::GetGatherLevel, &Config::SetGatherLevel);
    // Only the settings file can choose the last one.
    levels->buttons().last()->hide();

    auto* review = AddGroup<QVBoxLayout>(page, u"审核比较"_s);
    review->addWidget(
        CreatePercentage(page, {u"ldeFloatRange", u"浮动范围：", &Config::GetFloatRange, &Config::SetFloatRange,
                                u"您输入的浮动范围有误，请输入一个有效的小数。"}));
    review->addWidget(
        CreateSwitch(page, {u"只显示超过浮动范围节点", &Config::GetOnlyShowExceed, &Config::SetOnlyShowExceed}));

    auto* rules = AddGroup<QFormLayout>(page, u"汇总规则"_s);
    const auto addRule = [&](const QString& caption, int (Config::*get)() const, void (Config::*set)(int)) {
        auto* row = new QHBoxLayout;
        // The two positions store 0 for the code alone and 1 for code, name and unit.
        AddChoice(page, *row, {u"编号"_s, u"编号、名称和单位"_s}, get, set);
        row->addStretch();
        rules->addRow(caption, row);
    };
    addRule(u"项目节："_s, &Config::GetGatherXMJRules, &Config::SetGatherXMJRules);
    addRule(u"清单："_s, &Config::GetGatherBillsRules, &Config::SetGatherBillsRules);
    page.AddStore(SettleProgressiveFees);
}

} // namespace kovalt
