/*
 * Replaces one ration by another in the bills that the user ticks. The upper grid sets the old
 * ration above the new code, and the tree below offers the candidate bills. A typed code goes
 * through LookUp, which only shows what is found; accept looks it up once more and gives the
 * ticked bills to BatchReplacement. ShowBatchReplace opens the dialog only for a current ration
 * and with a library to take the new one from.
 */
#include "views/libraries/rations/batch_replace_dialog.h"

#include "controls/grid/grid.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/choosing/batch_replacement.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/common/candidate_bill_tree.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"
#include "views/rations/ration_code_edit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>

namespace kovalt {
namespace {

enum RationColumn { kRoleCol, kCodeCol, kNameCol, kUnitCol };
// Row 0 is left to the column titles, so the old ration is in row 1 and the new one in row 2.
enum RationRow { kOldRow = 1, kNewRow };
constexpr PlainColumn kRationColumns[] = {{u"", 70, Qt::AlignHCenter}, {u"编号", 110}, {u"名称", 250}, {u"单位", 90}};

// Both are positions in kBillColumns, 1 being Code and 3 being Name; a column inserted before them
// shifts them.
constexpr int kTreeCol = 1;
constexpr int kBillNameCol = 3;
constexpr BillTreeColumn kBillColumns[] = {
    {u"", u"选择", 44},
    {u"Code", u"编号", 170},
    {u"B_Code", u"清单子目号", 90},
    {u"Name", u"名称", 160},
    {u"Units", u"单位", 54},
    {u"Quantity", u"数量", 80, Qt::AlignRight},
    {u"UnitPrice", u"单价", 80, Qt::AlignRight},
    {u"TotalPrice", u"金额", 96, Qt::AlignRight},
};
constexpr QRgb kCandidateColor = 0xD3E5F8;

class TKvBatchReplaceRationForm : public QDialog
{
public:
    TKvBatchReplaceRationForm(TKvProject& project, const TKvRationRecord& oldRation, const QString& newCode,
                              QWidget* parent);

    void accept() override;

private:
    void LayOut();
    void SetUpRations(const TKvRationRecord& oldRation);
    void ShowRation(int row, const TKvRationLib::FoundRation& ration);
    void LookUp(const QString& code);

    TKvProject& m_project;
    // Lookups, candidate bills and the final replacement all go through this one object, which is
    // bound to the old ration.
    BatchReplacement m_replacement;
    TWQGrid* m_rations = new TWQGrid;
    CandidateBillTree* m_bills = new CandidateBillTree(kBillColumns, kTreeCol, kBillNameCol);
    QCheckBox* m_sameAdjustment = new QCheckBox(u"仅选择定额调整状态相同的定额"_s);
};

TKvBatchReplaceRationForm::TKvBatchReplaceRationForm(TKvProject& project, const TKvRationRecord& oldRation,
                                                     const QString& newCode, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_replacement(project, oldRation)
{
    setWindowTitle(u"批量替换定额"_s);
    LayOut();
    SetUpRations(oldRation);
    // This needs the grid that SetUpRations has prepared. It runs before the dialog is on screen,
    // so the message about an unknown proposed code appears first.
    if (!newCode.isEmpty())
        LookUp(newCode);
    m_bills->Fill(project, {.ids = m_replacement.CandidateBills(), .color = QColor(kCandidateColor)},
                  project.BillsData().GetCurrentBillID());
    m_rations->setFocus();
}

void TKvBatchReplaceRationForm::LayOut()
{
    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, u"上一条"_s, [this] { m_bills->GoToCandidate(-1); });
    AddButton(*buttons, u"下一条"_s, [this] { m_bills->GoToCandidate(1); });
    AddButton(*buttons, u"全选"_s, [this] { m_bills->TickAll(Qt::Checked); });
    AddButton(*buttons, u"清除"_s, [this] { m_bills->TickAll(Qt::Unchecked); });
    buttons->addWidget(m_sameAdjustment);
    buttons->addWidget(CreateOkCancel(*this), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rations);
    layout->addWidget(new QLabel(u"选择清单并进行定额替换"_s));
    layout->addWidget(m_bills, 1);
    layout->addLayout(buttons);
    resize(900, 580);
}

void TKvBatchReplaceRationForm::SetUpRations(const TKvRationRecord& oldRation)
{
    SetUpPlainGrid(*m_rations, kRationColumns);
    StretchColumn(*m_rations, kNameCol);
    m_rations->SetOption(goCellNotMaintainData, false);
    m_rations->SetOptionsEx(goxHideHorzScrollBar | goxHideVertScrollBar);
    m_rations->SetRowCount(kNewRow + 1);
    // The height is the bottom of the last row, the frame on both sides and one pixel more, so
    // that all rows fit without the scroll bars hidden above. With a row top of 50, a row height
    // of 25 and a frame of 1 it is 50 + 25 + 2 + 1 = 78.
    m_rations->setFixedHeight(m_rations->GetRowTop(kNewRow) + m_rations->GetRowHeight(kNewRow) +
                              2 * m_rations->frameWidth() + 1);
    m_rations->SetColColor(kRoleCol, palette().color(QPalette::Window));
    m_rations->GetCell(kRoleCol, kOldRow).SetText(u"原定额"_s);
    m_rations->GetCell(kRoleCol, kNewRow).SetText(u"替换为"_s);
    // The old ration comes from the project's record and needs no lookup in a library.
    ShowRation(kOldRow, {oldRation.Code(), oldRation.Name(), oldRation.Unit()});
    m_rations->Selection().SetCurrent({kCodeCol, kNewRow});

    // The point is column first, then row: only the code of the new ration can be typed.
    m_rations->OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell == QPoint(kCodeCol, kNewRow); };
    auto* codeEditor = new TKvRCodeWqCellEdit(m_rations);
    codeEditor->hide();
    // The library is asked for when the editor wants it, not stored in the editor.
    codeEditor->OnGetRationLib = [this] { return m_replacement.NewLibrary(); };
    // One editor for whatever cell is asked about is enough, since a single cell can be edited.
    m_rations->OnGetCellEditor = [codeEditor](QPoint, QWidget*& control) { control = codeEditor; };
    m_rations->OnCellTextChanged = [this](QPoint cell) { LookUp(Trim(m_rations->GetCellText(cell))); };
}

void TKvBatchReplaceRationForm::ShowRation(int row, const TKvRationLib::FoundRation& ration)
{
    const TWQGrid::Update update(*m_rations);
    m_rations->GetCell(kCodeCol, row).SetText(ration.code);
    m_rations->GetCell(kNameCol, row).SetText(ration.name);
    m_rations->GetCell(kUnitCol, row).SetText(ration.unit);
}

void TKvBatchReplaceRationForm::LookUp(const QString& code)
{
    const auto found = m_replacement.FindNewRation(code);
    // An unknown code stays in its cell with name and unit blank, so the user can correct it. A
    // code that is found is written back as the library spells it. An empty code clears the row
    // without a message.
    ShowRation(kNewRow, found.value_or(TKvRationLib::FoundRation{code, {}, {}}));
    if (!found && !code.isEmpty())
        ShowHintMessage(u"定额[%1]不存在，请检查定额号。"_s.arg(code));
}

void TKvBatchReplaceRationForm::accept()
{
    // OK may be pressed while the code is still being typed, so editing ends before the cell is
    // read.
    m_rations->SetEditing(false);
    // A refusal here leaves the dialog open with its ticks.
    if (!m_replacement.ConfirmLibrary())
        return;
    const QString code = m_rations->GetCellText({kCodeCol, kNewRow});
    // The cell can hold a code that LookUp did not find, hence the second search. An unknown or
    // empty code ends the dialog as rejected, with nothing replaced.
    const auto found = m_replacement.FindNewRation(code);
    if (!found) {
        ShowHintMessage(u"定额[%1]不存在，无法替换定额。"_s.arg(code));
        reject();
        return;
    }
    using Adjustment = BatchReplacement::Adjustment;
    // The code passed on is the one found, not the text of the cell. The check box narrows the
    // replacement to rations whose adjustment state equals that of the old one.
    m_replacement.Apply(found->code, m_bills->TickedCandidates(),
                        m_sameAdjustment->isChecked() ? Adjustment::Same : Adjustment::Any);
    QDialog::accept();
}

} // namespace

void ShowBatchReplace(QWidget* parent, TKvProject& project, const QString& newCode)
{
    const TKvRationRecord* ration = project.RationData().CurrentRation();
    if (!ration || !ration->IsRation())
        return;
    // This temporary object only tells whether there is a library; the dialog builds its own.
    if (BatchReplacement(project, *ration).NewLibrary())
        TKvBatchReplaceRationForm(project, *ration, newCode, parent).exec();
    else
        ShowHintMessage(u"没有可用的定额库，请先选择定额库。"_s);
}

} // namespace kovalt
