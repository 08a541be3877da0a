#pragma once

#include "controls/grid/editors/popup_panel.h"
#include "model/adjustments/adjust_data.h"

#include <map>

class QLineEdit;

namespace kovalt {

/// Drops down from a ration's own coefficient row: a factor for the whole ration, or one for each of its parts.
/// A factor takes effect when it is left.
class FactorPopup : public TWqPopupPanel
{
    Q_OBJECT

public:
    FactorPopup(TKvRAdjustData& adjust, QWidget* parent);

    void SetRow(TKvXSAdjustRecord& row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFactors();
    void Store(FactorPart part);

    TKvRAdjustData& m_adjust;
    RecordPtr m_row;
    std::map<FactorPart, QLineEdit*> m_edits;
};

} // namespace kovalt
