#pragma once

#include <QGroupBox>

class QButtonGroup;

namespace kovalt {

/// "汇总最低层次": the lowest level that a gather or comparison reaches, shown from the option `GatherLevel`.
class GatherLevelBox : public QGroupBox
{
public:
    explicit GatherLevelBox(QWidget* parent);

    /// Shows the option as it stands now.
    void ShowSetting();
    /// Stores the chosen level as the option.
    void StoreSetting() const;

private:
    QButtonGroup* m_levels;
};

} // namespace kovalt
