#pragma once

#include "views/libraries/rations/ration_list_pane.h"

class QButtonGroup;
class QLineEdit;

namespace kovalt {

/// Finds rations of the active library by their name, or by a resource that they use.
class TfrmRationSearch : public RationListPane
{
    Q_OBJECT

public:
    explicit TfrmRationSearch(ProjectFrame& frame, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadLibrary() override;
    void Search();

    QLineEdit* m_text;
    QButtonGroup* m_searchBy;
};

} // namespace kovalt
