/*
 * Gives support staff a look at the bills tree's inner links and a way to repair them, from an
 * otherwise empty label. Mouse presses are told apart by button and modifiers and lead to a repair
 * or to a message about the current bill. The running display of links hangs on the bills data's
 * CurrentChanged signal and is connected only when a certain folder exists. Link values are shown
 * twice, from the tree and from the record, so that a difference between them can be seen.
 */
#include "shell/project_window/develop_label.h"

#include "controls/adapters/grid_adapter.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/project_frame.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>

namespace kovalt {
namespace {

// Starts with the line break, so lines can be strung together behind a heading.
QString Line(QStringView name, const QString& value)
{
    return u"\n%1 = %2"_s.arg(name, value);
}

QString FieldLines(const TlmDataRecord& record, std::initializer_list<QStringView> fields)
{
    QString lines;
    for (const QStringView field : fields)
        lines += Line(field, record.ValueByName(field).GetAsString());
    return lines;
}

// Null at each step that fails: the focus is not in a grid, the grid has no adapter, or the row
// holds no ration.
const TKvRationRecord* FocusedRation()
{
    const auto* grid = qobject_cast<TWQGrid*>(QApplication::focusWidget());
    const TlmCustomGridDBA* adapter = grid ? AdapterOf(*grid) : nullptr;
    return adapter ? dynamic_cast<TKvRationRecord*>(adapter->RecordAtRow(grid->GetCurrentRow())) : nullptr;
}

} // namespace

DevelopLabel::DevelopLabel(ProjectFrame& frame)
    : m_frame(frame)
{
    // Expanding lets the label take the free width of the bar, which gives the gestures an area to
    // hit even without text.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With this policy the right button arrives in mousePressEvent and raises no context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The folder is looked for once, here; creating it later has no effect on a label that exists.
    if (QDir(GetAppPath()).exists(u"temp/UndoTest"_s))
        connect(&frame.Project().BillsData(), &TKvBillsData::CurrentChanged, this, &DevelopLabel::ShowLinks);
}

void DevelopLabel::mousePressEvent(QMouseEvent* event)
{
    RunGuarded([&] {
        // The modifiers must match exactly, so Ctrl+Shift and the right button do nothing.
        const Qt::KeyboardModifiers keys = event->modifiers();
        if (event->button() == Qt::LeftButton && keys == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
            RepairTree();
        else if (event->button() == Qt::RightButton && keys == Qt::ControlModifier)
            DescribeCurrentBill();
    });
}

void DevelopLabel::ShowLinks()
{
    const TKvBillsItem* bill = m_frame.Project().BillsData().GetCurrentBill();
    // Without a current bill the text of the previous one stays.
    if (!bill)
        return;
    setText(u"ID:%1 [Parent.ID:%2 Rec:%3] [NextSibling.ID:%4 Rec:%5] CacheTotalPrice:%6"_s.arg(bill->ID())
                .arg(bill->ParentID())
                .arg(bill->Record().ParentID())
                .arg(bill->NextSiblingID())
                .arg(bill->Record().NextSiblingID())
                .arg(FormatFloat(u"", bill->GetTotalPriceValue())));
}

void DevelopLabel::RepairTree()
{
    if (!ConfirmOkCancel(u"要检查树结构并自动修复吗？"_s, u"询问"_s))
        return;
    // The clock starts after the question is answered, so the user's thinking time does not count.
    // 1234 ms are shown as 1.234 seconds.
    QElapsedTimer clock;
    clock.start();
    m_frame.Project().BillsTree().CheckAndRepair();
    ShowHintMessage(u"完成修复，用时%1秒"_s.arg(double(clock.elapsed()) / 1000, 8, 'f', 3));
}

void DevelopLabel::DescribeCurrentBill() const
{
    const TKvBillsItem* bill = m_frame.Project().BillsData().GetCurrentBill();
    if (!bill)
        return;
    QString text = u"【开发调试】"_s + Line(u"ID", QString::number(bill->ID())) +
                   Line(u"Tree.ParentID", QString::number(bill->ParentID())) +
                   Line(u"Tree.NextSiblingID", QString::number(bill->NextSiblingID()));
    // ParentID and NextSiblingID come again here, this time as the record stores them; the Tree
    // lines above come from the tree item.
    text += FieldLines(bill->Record(), {u"ParentID", u"NextSiblingID", u"SerialNo", u"Code", u"B_Code", u"FullCode",
                                        u"Name", u"Units", u"Quantity", u"DesignQuantity", u"DesignQuantity2",
                                        u"UnitPrice", u"TotalPrice", u"TenderTotalPrice", u"ChapterID"});
    text += Line(u"MajorIndex", QString::number(bill->FlatIndex()));
    text += FieldLines(bill->Record(), {u"IsLeaf", u"Flag", u"Locked", u"CalcFlag"});
    // A label takes no focus on a click, so the grid the user was working in still has it and its
    // current ration can be described too.
    if (const TKvRationRecord* ration = FocusedRation())
        text += u'\n' + FieldLines(*ration, {u"ID", u"Code", u"Name", u"SerialNo"});
    ShowHintMessage(text);
}

} // namespace kovalt
