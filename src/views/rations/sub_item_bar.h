#pragma once

#include "model/rations/ration_data.h"

#include <QToolBar>

namespace kovalt {

/// The buttons above the items of a bill: which items are listed, and what stands beside them.
class SubItemBar : public QWidget
{
    Q_OBJECT

public:
    /// The expression bar goes between the two groups of buttons.
    explicit SubItemBar(QWidget& expressionBar, QWidget* parent = nullptr);

    void ShowKind(RationFilter kind);
    void OfferEquipment(bool offered) { m_equipment->setVisible(offered); }
    /// A triangle marks the lists that are not empty.
    void Mark(bool hasItems, bool hasEquipment);

    QAction& AdjustButton() const { return *m_adjust; }
    QAction& DrawingButton() const { return *m_drawing; }

signals:
    void KindChosen(kovalt::RationFilter kind);

private:
    QAction* AddKind(QToolBar& bar, QActionGroup& group, const QString& caption, RationFilter kind);

    QWidget& m_expressionBar;
    QToolBar* m_paneButtons;
    QAction* m_all = nullptr;
    QAction* m_items = nullptr;
    QAction* m_equipment = nullptr;
    QAction* m_drawing = nullptr;
    QAction* m_adjust = nullptr;
};

} // namespace kovalt
