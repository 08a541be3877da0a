/*
 * Shows the gather level option as a row of radio buttons, whose ids are the stored numbers, and
 * writes the choice back only when `StoreSetting` is called.
 */
#include "views/gather/compare/gather_level_box.h"

#include "foundation/settings/config_info.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace kovalt {

// The position is the stored value: 项 is 0, 项目节 is 5. Reordering would change what saved options
// mean.
static constexpr QStringView kLevels[] = {u"项", u"目", u"节", u"细目", u"最底层", u"项目节"};

GatherLevelBox::GatherLevelBox(QWidget* parent)
    : QGroupBox(u"汇总最低层次"_s, parent)
    , m_levels(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    for (int level = 0; level < static_cast<int>(std::size(kLevels)); ++level) {
        auto* button = new QRadioButton(kLevels[level].toString(), this);
        m_levels->addButton(button, level);
        row->addWidget(button);
    }
    row->addStretch();
    ShowSetting();
}

void GatherLevelBox::ShowSetting()
{
    // A stored number without a button leaves the selection unchanged.
    if (QAbstractButton* button = m_levels->button(GetConfigInfo().GetGatherLevel()))
        button->setChecked(true);
}

void GatherLevelBox::StoreSetting() const
{
    // `checkedId()` is -1 while nothing is chosen; the option then stays as it was.
    if (m_levels->checkedId() >= 0)
        GetConfigInfo().SetGatherLevel(m_levels->checkedId());
}

} // namespace kovalt
