#pragma once

#include "controls/grid/cells/cell.h"

namespace kovalt {

/// Stores every text other than "True" as "False".
class TWqBooleanCell : public TwqCell
{
protected:
    void DoSetText(QString text, CellText comparedWith) override;
};

/// A check box. Once it is current, a click or Space toggles it.
class TWqProCheckBoxCell : public TWqBooleanCell
{
public:
    bool IsChecked() const;
    void SetChecked(bool checked);

    void Draw(QPainter& painter, const QRect& rect) override;
    bool ShowsText() const override { return false; }
    bool WantsFirstClick() const override { return false; }
    void MouseDown(const QMouseEvent& event) override;
    void KeyPress(const QKeyEvent& event) override;

private:
    void Toggle();
};

class TWqCheckBoxCell : public TWqProCheckBoxCell
{};

} // namespace kovalt
