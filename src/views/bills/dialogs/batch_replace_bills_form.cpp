/*
 * Lets the user edit a copy of the current bill's code, name and unit in a small grid, then passes
 * the old and new texts on to the replacement. The original row is locked; the row below starts
 * with the same texts, so a column left alone is replaced by itself. Nothing is changed unless the
 * dialog is accepted.
 */
#include "views/bills/dialogs/batch_replace_bills_form.h"

#include "controls/grid/grid.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/bills/page/bill_links.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kovalt {
namespace {

enum Column { kRoleCol, kCodeCol, kNameCol, kUnitsCol };
// Row 0 holds the column titles, so the data rows start at 1 and the grid needs kNewRow + 1 rows,
// that is three.
enum Row { kOldRow = 1, kNewRow };
constexpr PlainColumn kColumns[] = {{u"", 70, Qt::AlignHCenter}, {u"清单编号", 100}, {u"名称", 200}, {u"单位", 60}};

class TBatchReplaceBillsForm : public QDialog
{
public:
    TBatchReplaceBillsForm(TKvProject& project, const BillTexts& bill, QWidget* parent);

    BillTexts Replacement() const;

private:
    void Show(int row, const BillTexts& texts);

    TWQGrid* m_grid = new TWQGrid;
};

TBatchReplaceBillsForm::TBatchReplaceBillsForm(TKvProject& project, const BillTexts& bill, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"批量替换清单数据"_s);
    SetUpPlainGrid(*m_grid, kColumns);
    if (project.GetProjType() == ProjectType::BillsBudget)
        m_grid->GetCell(kCodeCol, 0).SetText(u"清单子目号"_s);
    StretchColumn(*m_grid, kNameCol);
    m_grid->SetOption(goCellNotMaintainData, false);
    m_grid->SetOptionsEx(goxHideHorzScrollBar | goxHideVertScrollBar);
    m_grid->SetRowCount(kNewRow + 1);
    // Just high enough for the last row: its top plus its height, the frame above and below, and
    // one pixel more. The scroll bars are hidden, so a row cut off here could not be scrolled to
    // with them.
    m_grid->setFixedHeight(m_grid->GetRowTop(kNewRow) + m_grid->GetRowHeight(kNewRow) + 2 * m_grid->frameWidth() + 1);
    m_grid->SetColColor(kRoleCol, palette().color(QPalette::Window));
    m_grid->GetCell(kRoleCol, kOldRow).SetText(u"原清单"_s);
    m_grid->GetCell(kRoleCol, kNewRow).SetText(u"替换为"_s);
    Show(kOldRow, bill);
    Show(kNewRow, bill);
    m_grid->OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell.y() == kNewRow && cell.x() != kRoleCol; };
    m_grid->Selection().SetCurrent({kCodeCol, kNewRow});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addStretch();
    auto* buttons = CreateOkCancel(*this, [this] {
        // Tests the same trimmed text the caller gets, so a code of blanks counts as empty. Name
        // and unit may stay empty.
        if (!Replacement().code.isEmpty())
            return true;
        ShowWarningMessage(u"请输入清单编号！"_s);
        return false;
    });
    buttons->button(QDialogButtonBox::Ok)->setText(u"确  定"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取  消"_s);
    layout->addWidget(buttons);
    resize(520, 170);
    m_grid->setFocus();
}

void TBatchReplaceBillsForm::Show(int row, const BillTexts& texts)
{
    m_grid->GetCell(kCodeCol, row).SetText(texts.code);
    m_grid->GetCell(kNameCol, row).SetText(texts.name);
    m_grid->GetCell(kUnitsCol, row).SetText(texts.units);
}

BillTexts TBatchReplaceBillsForm::Replacement() const
{
    // Takes the grid out of editing before the cells are read, as OK can be pressed with an editor
    // still open.
    m_grid->SetEditing(false);
    return {.code = Trim(m_grid->GetCellText({kCodeCol, kNewRow})),
            .name = Trim(m_grid->GetCellText({kNameCol, kNewRow})),
            .units = Trim(m_grid->GetCellText({kUnitsCol, kNewRow}))};
}

} // namespace

void BatchReplaceBills(TKvProject& project, QWidget* parent)
{
    const TKvBillsItem* bill = project.BillsData().GetCurrentBill();
    if (!bill)
        return;
    // Taken before the dialog opens: these texts are both the row shown as the original and the
    // key for finding the bills to replace.
    const BillTexts from = TextsOfBill(project, *bill);
    TBatchReplaceBillsForm form(project, from, parent);
    if (form.exec() == QDialog::Accepted)
        BatchReplaceBills(project, from, form.Replacement());
}

} // namespace kovalt
