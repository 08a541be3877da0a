/*
 * Builds the button bar over the item lists and keeps it in step with the list on show. A click on
 * one of the three exclusive kind buttons emits KindChosen; the expression bar and the pane
 * buttons change once the owner answers with ShowKind. The two pane toggles are handed out by
 * reference for the owner to connect. Mark and OfferEquipment alter captions and visibility, not
 * the choice.
 */
#include "views/rations/sub_item_bar.h"

#include "platform/strings.h"
#include "views/common/pane_layout.h"

#include <QActionGroup>
#include <QHBoxLayout>

namespace kovalt {
namespace {

const QString kItemsCaption = u"筛选量价"_s;
const QString kEquipmentCaption = u"设备购置"_s;

QAction* AddToggle(QToolBar& bar, const QString& icon, const QString& caption)
{
    QAction* action = bar.addAction(QIcon::fromTheme(icon), caption);
    action->setCheckable(true);
    return action;
}

QString Marked(const QString& caption, bool marked)
{
    return marked ? u'▲' + caption : caption;
}

} // namespace

SubItemBar::SubItemBar(QWidget& expressionBar, QWidget* parent)
    : QWidget(parent)
    , m_expressionBar(expressionBar)
    , m_paneButtons(MakePaneBar())
{
    QToolBar* kinds = MakePaneBar();
    kinds->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* group = new QActionGroup(this);
    m_all = AddKind(*kinds, *group, u"定额计算"_s, RationFilter::AllButEquipment);
    m_items = AddKind(*kinds, *group, kItemsCaption, RationFilter::QuantityPriceItems);
    m_equipment = AddKind(*kinds, *group, kEquipmentCaption, RationFilter::Equipment);
    m_drawing = AddToggle(*m_paneButtons, u"measure"_s, u"图纸工程量"_s);
    m_adjust = AddToggle(*m_paneButtons, u"adjustlevels"_s, u"定额调整"_s);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(kinds);
    layout->addWidget(&expressionBar, 1);
    layout->addStretch();
    layout->addWidget(m_paneButtons);
    // Taken while every widget is in the layout, so the bar keeps its height when ShowKind hides
    // the expression bar.
    setFixedHeight(sizeHint().height());
}

QAction* SubItemBar::AddKind(QToolBar& bar, QActionGroup& group, const QString& caption, RationFilter kind)
{
    QAction* action = group.addAction(AddToggle(bar, {}, caption));
    // The signal triggered follows a user's click but not setChecked, so ShowKind can check a
    // button without emitting KindChosen again.
    connect(action, &QAction::triggered, this, [this, kind] { emit KindChosen(kind); });
    return action;
}

void SubItemBar::ShowKind(RationFilter kind)
{
    const bool equipment = kind == RationFilter::Equipment;
    const bool items = kind == RationFilter::QuantityPriceItems;
    (equipment ? m_equipment : items ? m_items : m_all)->setChecked(true);
    // The list can be opened by other ways than its button, which FollowBill may have hidden for
    // the bill.
    if (equipment)
        OfferEquipment(true);
    m_expressionBar.setVisible(!equipment);
    m_paneButtons->setVisible(!equipment && !items);
}

void SubItemBar::Mark(bool hasItems, bool hasEquipment)
{
    m_items->setText(Marked(kItemsCaption, hasItems));
    m_equipment->setText(Marked(kEquipmentCaption, hasEquipment));
}

} // namespace kovalt
