#pragma once

#include <QWidget>

class QComboBox;

namespace kovalt {

class TKvProjectRationLibs;

/// Chooses the project's active ration library; its button opens the dialog that attaches and detaches libraries.
class TKvRationLibManageFrm : public QWidget
{
    Q_OBJECT

public:
    explicit TKvRationLibManageFrm(TKvProjectRationLibs& libs, QWidget* parent = nullptr);

private:
    void Fill();
    void ShowActiveLib();
    void Manage();

    TKvProjectRationLibs& m_libs;
    QComboBox* m_combo;
};

} // namespace kovalt
