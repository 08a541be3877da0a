/*
 * Runs a window in which the current ration is adjusted by hand and the same kinds of adjustment
 * are then applied to chosen bills. The regular adjustment view is moved into the window for the
 * editing, while a BatchAdjustment follows what is done and reports each kind, which ticks its
 * box. OK commits the batch with the ticked kinds and bills; a refused commit keeps the window
 * open. Any other way out drops the batch. The view returns to its splitter when the form is
 * destroyed.
 */
#include "views/rations/batch/batch_adjust_dialog.h"

#include "controls/grid/grid.h"
#include "foundation/messages/progress.h"
#include "model/adjustments/batch_adjustment.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "views/common/candidate_bill_tree.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"
#include "views/common/project_frame.h"
#include "views/rations/adjust/adjust_view.h"
#include "views/rations/sub_item_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QSplitter>

#include <memory>

namespace kovalt {
namespace {

enum RationColumn { kCodeCol, kNameCol, kUnitCol, kStateCol };
constexpr PlainColumn kRationColumns[] = {{u"编号", 80}, {u"名称", 250}, {u"单位", 55}, {u"调整状态", 478}};

// These are positions in kBillColumns, where 0 is the tick column, 1 is Code and 3 is Name. They
// have to follow any change in the order of that table.
constexpr int kTreeCol = 1;
constexpr int kBillNameCol = 3;
constexpr BillTreeColumn kBillColumns[] = {
    {u"", u"选择", 40},
    {u"Code", u"编号", 180},
    {u"B_Code", u"清单子目号", 80},
    {u"Name", u"名称", 160},
    {u"Units", u"单位", 40},
    {u"Quantity", u"数量", 80, Qt::AlignRight},
    {u"UnitPrice", u"单价", 80, Qt::AlignRight},
    {u"TotalPrice", u"金额", 80, Qt::AlignRight},
};
// The bill of the current ration, and the other bills with a ration of its code.
constexpr QRgb kOwnBillColor = 0xFFFFAA;
constexpr QRgb kCandidateColor = 0xA6CAF0;
constexpr QSize kLeastSize{900, 600};

/// The adjustment view of the sub-item page works in the window while it is open, so that its commands and menus
/// serve the ration shown here. It goes back to its place afterwards.
class BorrowedView
{
public:
    // Everything is noted while the view is still in its old place, so this object must exist
    // before the view is moved. If the parent isn't a splitter, the index is -1 and nothing will
    // be put back.
    explicit BorrowedView(QWidget& view)
        : m_view(view)
        , m_splitter(qobject_cast<QSplitter*>(view.parentWidget()))
        , m_index(m_splitter ? m_splitter->indexOf(&view) : -1)
        , m_sizes(m_splitter ? m_splitter->sizes() : QList<int>())
        , m_hidden(view.isHidden())
    {
    }
    ~BorrowedView()
    {
        // The QPointer turns null if the splitter has been destroyed meanwhile; then there is no
        // place to return to.
        if (!m_splitter)
            return;
        // Inserting also makes the splitter the parent again. The sizes come after it, because the
        // saved list has an entry for the view too.
        m_splitter->insertWidget(m_index, &m_view);
        m_splitter->setSizes(m_sizes);
        m_view.setHidden(m_hidden);
    }
    Q_DISABLE_COPY_MOVE(BorrowedView)

private:
    QWidget& m_view;
    QPointer<QSplitter> m_splitter;
    int m_index;
    QList<int> m_sizes;
    bool m_hidden;
};

class TBatchRAdjustForm : public QDialog
{
public:
    TBatchRAdjustForm(ProjectFrame& frame, QWidget* parent);

    void accept() override;
    void reject() override;

private:
    QWidget* MakeRationPanel();
    QWidget* MakeKindSwitches();
    void ShowRation();
    void TickEdited(AdjustKind kind);
    AdjustKinds ChosenKinds() const;

    TKvProject& m_project;
    std::unique_ptr<BatchAdjustment> m_batch;
    // The order of the members matters. This one is set up before the constructor's body moves the
    // view, and m_ownBillId below reads from m_batch above. On destruction the view goes home
    // before the QDialog base deletes its child widgets, which would otherwise include it.
    BorrowedView m_adjustView;
    int m_ownBillId;
    TWQGrid* m_ration = new TWQGrid;
    CandidateBillTree* m_bills = new CandidateBillTree(kBillColumns, kTreeCol, kBillNameCol);
    QCheckBox* m_resources = new QCheckBox(u"增/换/删工料机/砼"_s);
    QCheckBox* m_quantities = new QCheckBox(u"工料机/砼消耗量"_s);
    QCheckBox* m_coefficients = new QCheckBox(u"附注条件"_s);
    QCheckBox* m_parameters = new QCheckBox(u"辅助定额"_s);
    QCheckBox* m_proportions = new QCheckBox(u"稳定土"_s);
    QCheckBox* m_sameState = new QCheckBox(u"仅对定额调整状态相同的定额进行调整(不勾选则调整所有编号相同的定额)"_s);
};

TBatchRAdjustForm::TBatchRAdjustForm(ProjectFrame& frame, QWidget* parent)
    : QDialog(parent)
    , m_project(frame.Project())
    , m_batch(std::make_unique<BatchAdjustment>(frame.Project()))
    , m_adjustView(SubItems(frame).AdjustView())
    , m_ownBillId(m_batch->Source().BillsItemID())
{
    setWindowTitle(u"批量定额调整"_s);
    setMinimumSize(kLeastSize);

    TKvRAdjustView& adjust = SubItems(frame).AdjustView();
    adjust.ShowPage(AdjustPage::Lines);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(m_bills);
    split->addWidget(&adjust);
    // The view may have been hidden on its own page. BorrowedView has noted that and hides it
    // again at the end.
    adjust.show();
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeRationPanel());
    layout->addWidget(split, 1);
    layout->addWidget(MakeKindSwitches());
    resize(1100, 720);

    ShowRation();
    m_bills->Fill(m_project,
                  {.ids = m_batch->CandidateBills(),
                   .color = QColor(kCandidateColor),
                   .fixedId = m_ownBillId,
                   .fixedColor = QColor(kOwnBillColor)},
                  m_ownBillId);
    connect(m_batch.get(), &BatchAdjustment::KindEdited, this, [this](AdjustKind kind) { TickEdited(kind); });
    // The state text of the ration changes with each adjustment, so its row is written anew each
    // time.
    connect(&m_project.AdjustData(), &TKvRAdjustData::Adjusted, this, [this] { ShowRation(); });
}

QWidget* TBatchRAdjustForm::MakeRationPanel()
{
    SetUpPlainGrid(*m_ration, kRationColumns);
    StretchColumn(*m_ration, kStateCol);
    m_ration->SetOption(goCellNotMaintainData, false);
    m_ration->SetOptionsEx(goxHideHorzScrollBar | goxHideVertScrollBar);
    m_ration->SetRowCount(2);
    // Just high enough for the header in row 0 and the ration in row 1, as the scroll bars are
    // hidden. If row 1 starts at 24, is 24 high and the frame is 1 wide, the height is 24 + 24 + 2
    // + 1 = 51.
    m_ration->setFixedHeight(m_ration->GetRowTop(1) + m_ration->GetRowHeight(1) + 2 * m_ration->frameWidth() + 1);
    m_ration->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    return m_ration;
}

QWidget* TBatchRAdjustForm::MakeKindSwitches()
{
    auto* panel = new QWidget;
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(new QLabel(u"批量调整内容："_s));
    for (QCheckBox* box : {m_resources, m_quantities, m_coefficients, m_parameters, m_proportions})
        kinds->addWidget(box);
    kinds->addStretch();

    auto* buttons = new QHBoxLayout;
    // The sign gives the direction: -1 goes back to the previous candidate, 1 on to the next.
    AddButton(*buttons, u"上一条"_s, [this] { m_bills->GoToCandidate(-1); });
    AddButton(*buttons, u"下一条"_s, [this] { m_bills->GoToCandidate(1); });
    AddButton(*buttons, u"全选"_s, [this] { m_bills->TickAll(Qt::Checked); });
    AddButton(*buttons, u"清除"_s, [this] { m_bills->TickAll(Qt::Unchecked); });
    buttons->addWidget(m_sameState, 1);
    buttons->addWidget(CreateOkCancel(*this));

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins({});
    layout->addLayout(kinds);
    layout->addLayout(buttons);
    return panel;
}

void TBatchRAdjustForm::ShowRation()
{
    const TKvRationRecord& ration = m_batch->Source();
    // Held until the end of the method, so it spans all four cell changes.
    const TWQGrid::Update update(*m_ration);
    m_ration->GetCell(kCodeCol, 1).SetText(ration.Code());
    m_ration->GetCell(kNameCol, 1).SetText(ration.Name());
    m_ration->GetCell(kUnitCol, 1).SetText(ration.Unit());
    m_ration->GetCell(kStateCol, 1).SetText(ration.AdjustState());
}

// Boxes are only ever ticked here, never cleared. The user can untick a kind to leave it out of
// the batch, but a further edit of that kind ticks it again.
void TBatchRAdjustForm::TickEdited(AdjustKind kind)
{
    switch (kind) {
    case AdjustKind::Resource:
        m_resources->setChecked(true);
        break;
    case AdjustKind::Quantity:
        m_quantities->setChecked(true);
        break;
    case AdjustKind::Coefficient:
        m_coefficients->setChecked(true);
        break;
    case AdjustKind::Parameter:
        m_parameters->setChecked(true);
        break;
    case AdjustKind::Proportion:
        m_proportions->setChecked(true);
        break;
    case AdjustKind::FeeKind: // the batch keeps it itself
        break;
    }
}

AdjustKinds TBatchRAdjustForm::ChosenKinds() const
{
    // Designated initialisers must keep to the order in which AdjustKinds declares its members,
    // which is not the order of the boxes in the window.
    return {.parameters = m_parameters->isChecked(),
            .resources = m_resources->isChecked(),
            .quantities = m_quantities->isChecked(),
            .proportions = m_proportions->isChecked(),
            .coefficients = m_coefficients->isChecked()};
}

void TBatchRAdjustForm::accept()
{
    QSet<int> chosen = m_bills->TickedCandidates();
    // The ration's own bill is part of the batch whatever is ticked, so the set is never empty.
    // Being a set, it takes a repeated id only once.
    chosen << m_ownBillId;
    const TKvWaitCursor wait;
    // On failure the batch and the ticks are left as they are, and the window stays open for
    // another try or for cancelling.
    if (!m_batch->Commit({.kinds = ChosenKinds(), .billIds = chosen, .sameStateOnly = m_sameState->isChecked()}))
        return;
    // The batch ends here, after its commit and before the dialog closes, not with the form's
    // destructor.
    m_batch.reset();
    QDialog::accept();
}

void TBatchRAdjustForm::reject()
{
    // The title bar's close button comes here too: whatever was done in the window goes.
    m_batch.reset();
    QDialog::reject();
}

} // namespace

void ShowBatchRAdjustDialog(ProjectFrame& frame)
{
    // The form reads the source ration while it is being constructed, so without a current ration
    // no window is opened.
    if (!frame.Project().RationData().CurrentRation())
        return;
    // The form lives on the stack: the adjustment view is back in its place by the time this
    // function returns.
    TBatchRAdjustForm form(frame, &frame.Widget());
    form.exec();
}

} // namespace kovalt
