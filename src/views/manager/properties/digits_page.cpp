/*
 * Builds the page that sets how many decimal places a project's figures keep, as spin boxes in
 * four titled groups under a check box. Each spin box writes straight into the settings through a
 * reference it holds. The defaults button and the clearing of the check box only refill the boxes
 * through ShowDigits, and the boxes' own change signals then carry the new counts into the
 * settings.
 */
#include "views/manager/properties/settings_pages.h"

#include "platform/strings.h"
#include "projects/management/project_settings.h"
#include "views/common/form_helpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

namespace kovalt {
namespace {

struct DigitField
{
    // Index into the group boxes in the order CreateFields makes them: 0 is the caption passed in,
    // 3 is 费率.
    int group;
    QStringView label;
    Digit kind;
    int maximum;
};

constexpr DigitField kFields[] = {
    {0, u"数量", Digit::BillQuantity, 10},
    {0, u"综合单价", Digit::UnitPrice, 4},
    {0, u"金额", Digit::TotalPrice, 4},
    {1, u"工程量", Digit::RationQuantity, 10},
    {1, u"建安单价", Digit::RationBuildPrice, 4},
    {1, u"各项费用", Digit::RationFees, 3},
    {2, u"预算价", Digit::BudgetPrice, 4},
    {2, u"消耗量", Digit::GLJQuantity, 10},
    {3, u"费率", Digit::Rate, 10},
};

/// Too large a count becomes the maximum, and none becomes 0.
class DigitSpinBox : public QSpinBox
{
protected:
    QValidator::State validate(QString& text, int& position) const override
    {
        // Text that is no number reads as 0 here and is left to the base class. With a maximum of
        // 4, typing 12 turns into 4.
        if (text.toInt() > maximum())
            text = QString::number(maximum());
        return QSpinBox::validate(text, position);
    }

    void fixup(QString& text) const override { text = QString::number(text.toInt()); }
};

QSpinBox* CreateField(const DigitField& field, int& count)
{
    auto* spin = new DigitSpinBox;
    spin->setObjectName(DigitKeyName(field.kind));
    spin->setAlignment(Qt::AlignRight);
    // A stored count above the table's limit raises the limit, so that setValue does not clamp it:
    // a limit of 4 with a stored 6 allows up to 6.
    spin->setMaximum(std::max(field.maximum, count));
    spin->setValue(count);
    // Connected after setValue, so that filling the box writes nothing back.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [&count](int value) { count = value; });
    return spin;
}

void ShowDigits(const QWidget& fields, const TKvDigitConfigInfo& digits)
{
    // Each kind in kAllDigits needs a row in kFields, because the box found is used directly.
    for (const Digit kind : kAllDigits)
        fields.findChild<QSpinBox*>(DigitKeyName(kind))->setValue(digits.GetDigit(kind));
}

QWidget* CreateFields(ProjectSettings& settings, const QString& itemCaption)
{
    auto* fields = new QWidget;
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins({});
    std::vector<QFormLayout*> forms;
    for (const QString& title : {itemCaption, u"定额"_s, u"工料机"_s, u"费率"_s}) {
        auto* group = new QGroupBox(title);
        const int place = static_cast<int>(forms.size());
        // Two groups to a row: group 2 lands in row 1, column 0.
        grid->addWidget(group, place / 2, place % 2);
        grid->setColumnStretch(place % 2, 1);
        forms.push_back(new QFormLayout(group));
    }
    for (const DigitField& field : kFields)
        forms[field.group]->addRow(field.label.toString(), CreateField(field, settings.digits.at(field.kind)));

    auto* defaults = new QPushButton(u"恢复默认值"_s);
    OnClick(defaults, [fields] {
        TKvDigitConfigInfo factory;
        factory.LoadDefaults(TKvDigitConfigInfo::GetIniFileName());
        ShowDigits(*fields, factory);
    });
    grid->addWidget(defaults, 2, 1, Qt::AlignRight);
    return fields;
}

} // namespace

QWidget* CreateDigitsPage(ProjectSettings& settings, const QString& itemCaption)
{
    QWidget* fields = CreateFields(settings, itemCaption);
    fields->setEnabled(settings.hasOwnDigits);
    auto* alone = new QCheckBox(u"本分段工程单独设置"_s);
    alone->setChecked(settings.hasOwnDigits);
    QObject::connect(alone, &QCheckBox::toggled, fields, [fields, &settings](bool on) {
        settings.hasOwnDigits = on;
        fields->setEnabled(on);
        // The boxes report changes even while disabled, so this overwrites the project's own
        // counts with the common ones. Ticking the box again starts from those.
        if (!on)
            ShowDigits(*fields, DigitConfigInfo());
    });

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(alone);
    layout->addWidget(fields);
    layout->addStretch();
    return page;
}

} // namespace kovalt
