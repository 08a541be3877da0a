/*
 * Shows the concrete volumes of a project's current bill in a small tool window and writes the
 * loss-inclusive volume into rations on request. SetFrame() ties the window to one project: it
 * drops the previous ties, listens for bill changes and for the end of the project, then fills the
 * grid. From there each bill change recalculates the figures, and the fill actions read the volume
 * back from the grid cell. At most one window is tracked by a global guarded pointer, and closing
 * the window deletes it.
 */
#include "views/bills/dialogs/concrete_form.h"

#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/project/project.h"
#include "model/rations/concrete_volumes.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"
#include "views/rations/sub_item_view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace kovalt {
namespace {

// The order is shared with kRows, which is indexed by these values; a new row needs an entry at
// the same place there. kRowCount has to stay last.
enum Row { kTitleRow, kWithLossesRow, kWithoutLossesRow, kCoefficientRow, kTotalRow, kRowCount };
constexpr int kValueCol = 1;
constexpr int kQuantityCol = 4; // of the rations grid
constexpr int kAutoFillCol = 5;
constexpr int kColumnWidths[] = {150, 80, 34};
constexpr int kHintWidth = 150;

struct RowText
{
    QStringView caption;
    QStringView unit;
    QStringView explanation;
};

constexpr RowText kRows[kRowCount] = {
    {},
    {u"需计拌和量(计损耗)", u"m3", u"需计拌和量(计损耗)＝定额中砼消耗量×定额工程量。片石砼量均乘以0.85。"},
    {u"需计拌和量(不计损耗)", u"m3", u"需计拌和量(不计损耗)＝定额单位砼量×定额工程量。片石砼量均乘以0.85。"},
    {u"损耗系数", u"-", u"损耗系数＝计损耗÷不计损耗。用于配合不计损耗量，进行定额乘系数操作。"},
    {u"混凝土总量", u"m3", u"混凝土总量＝需计拌和砼量+不计拌和砼量。"},
};

const QString kButtonsHint = u"“填写工程量”：将“需计拌和量(计损耗)”的量填写到当前定位的定额的工程量上；\n"
                             u"“自动填写”：自动查找属于4-11-11-12~19的定额并直接填写工程量。"_s;

QString VolumeText(double value)
{
    return FloatToStr(value);
}

class TConcreteForm : public QWidget
{
public:
    explicit TConcreteForm(QWidget* mainWindow)
        : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint)
        , m_grid(new TWQGrid(this))
        , m_hint(new QTextEdit(this))
    {
        // Closing destroys the form, so the next ShowConcreteForm() starts with a new one and
        // centres it again.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(u"混凝土合计"_s);
        CloseOnEscape(*this);
        LayoutGrid();

        m_hint->setReadOnly(true);
        m_hint->setEnabled(false);
        m_hint->setFixedHeight(56);

        auto* send = new QPushButton(u"填写工程量"_s);
        OnClick(send, [this] { FillCurrentRation(); });
        auto* batch = new QPushButton(u"自动填写"_s);
        OnClick(batch, [this] { FillMixingRations(); });
        auto* close = new QPushButton(u"关闭(&C)"_s);
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        auto* help = new QLabel(u"?"_s);
        help->setToolTip(kButtonsHint);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(help);
        buttons->addStretch(1);
        buttons->addWidget(send);
        buttons->addWidget(batch);
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_grid);
        layout->addWidget(m_hint);
        layout->addLayout(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    ~TConcreteForm() override;

    void SetFrame(ProjectFrame& frame)
    {
        // Without this the form would go on listening to the previous project as well, and a bill
        // change there would overwrite the figures of the new one. On a new form there is nothing
        // to disconnect yet.
        Release();
        m_frame = &frame;
        m_window = &frame.Widget();
        TKvBillsData& bills = frame.Project().BillsData();
        m_billConnection = connect(&bills, &TKvBillsData::CurrentChanged, this, [this](int id) { ShowBill(id); });
        // A project that closes is let go of.
        m_closeConnection = connect(&frame.Project(), &QObject::destroyed, this, [this] { Release(); });
        ShowRowHint(kWithLossesRow);
        m_grid->SetCurrentRow(kWithLossesRow);
        m_grid->SetCurrentCol(kValueCol);
        ShowBill(bills.GetCurrentBillID());
    }

protected:
    // The rows take their height from the font, which the window has only once it is shown.
    void showEvent(QShowEvent* event) override
    {
        int height = 2 * m_grid->frameWidth() + 2;
        for (int row = 0; row < kRowCount; ++row)
            height += m_grid->GetRowHeight(row);
        m_grid->setFixedHeight(height);
        // The width is the sum of the columns plus the frame on both sides and 2 pixels: 150 + 80
        // + 34 = 264, so a frame 1 pixel wide gives 268. The height is built the same way from the
        // rows. With the grid at its full size, the scroll bars can be switched off.
        int width = 2 * m_grid->frameWidth() + 2;
        for (const int col : kColumnWidths)
            width += col;
        m_grid->setFixedWidth(width);
        m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QWidget::showEvent(event);
    }

private:
    void LayoutGrid()
    {
        m_grid->SetFixedColCount(0);
        m_grid->SetFixedRowCount(0);
        m_grid->SetColCount(std::size(kColumnWidths));
        m_grid->SetRowCount(kRowCount);
        for (int col = 0; col < std::ssize(kColumnWidths); ++col)
            m_grid->SetColWidth(col, kColumnWidths[col]);
        m_grid->SetOption(goFixedColShowNo, false);
        m_grid->MergeCells({0, kTitleRow, std::ssize(kColumnWidths), kTitleRow + 1});
        m_grid->SetCellColor(0, kTitleRow, palette().button().color());
        for (int row = kWithLossesRow; row < kRowCount; ++row) {
            m_grid->GetCell(0, row).SetText(kRows[row].caption.toString());
            m_grid->GetCell(2, row).SetText(kRows[row].unit.toString());
            m_grid->SetCellAlign(kValueCol, row, TextAlign::MiddleRight);
        }
        // The grid is for display only. This matters beyond looks, because ShownVolume() takes the
        // volume to write from a cell's text.
        m_grid->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
        m_grid->OnCellGetFont = [](QPoint cell, CellFont& font) {
            if (cell.y() == kTitleRow)
                font.color = Qt::darkBlue;
        };
        m_grid->SetOnCurrentChanged([this](QPoint cell) { ShowRowHint(cell.y()); });
        m_grid->OnShowHint = [](QPoint cell, GridHint& hint) {
            if (cell.x() != kValueCol)
                return;
            hint.text = u"双击可以将“需计拌和量(计损耗)”值填写到选中定额的工程量单元格。"_s;
            hint.maxWidth = kHintWidth;
            hint.canShow = true;
        };
        m_grid->OnMouseDown = [this](const QMouseEvent& event) {
            // Single presses arrive through this hook too, so the event type is what picks out the
            // double click. The cell is not looked at: a double click anywhere in the grid fills
            // the current ration.
            if (event.type() == QEvent::MouseButtonDblClick && event.button() == Qt::LeftButton)
                RunGuarded([this] { FillCurrentRation(); });
        };
        m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
            QMenu menu;
            menu.addAction(u"复制当前数值"_s, this, [this] {
                const QPoint cell{m_grid->GetCurrentCol(), m_grid->GetCurrentRow()};
                m_grid->CopyToClipboard({cell.x(), cell.y(), cell.x(), cell.y()});
            });
            menu.exec(m_grid->mapToGlobal(position));
        });
    }

    void ShowRowHint(int row)
    {
        // The title row has no explanation, so selecting it leaves the last one standing. The
        // bounds also keep a row of -1 out of kRows.
        if (row > kTitleRow && row < kRowCount)
            m_hint->setPlainText(kRows[row].explanation.toString());
    }

    // The title comes from the project's current bill and the totals from billId, so callers pass
    // the id of the current bill. Without a project or a bill the values are blanked and the title
    // falls back to “清单”.
    void ShowBill(int billId)
    {
        TKvProject* project = Project();
        const TKvBillsItem* bill = project ? project->BillsData().GetCurrentBill() : nullptr;
        m_grid->GetCell(0, kTitleRow).SetText(bill ? bill->Record().Name() : u"清单"_s);
        if (!project || !bill) {
            for (int row = kWithLossesRow; row < kRowCount; ++row)
                m_grid->GetCell(kValueCol, row).SetText({});
            return;
        }
        const ConcreteTotals totals = ConcreteVolumes(*project).Calculate(billId);
        m_grid->GetCell(kValueCol, kWithLossesRow).SetText(VolumeText(totals.mixedWithLosses));
        m_grid->GetCell(kValueCol, kWithoutLossesRow).SetText(VolumeText(totals.mixedWithoutLosses));
        m_grid->GetCell(kValueCol, kCoefficientRow).SetText(VolumeText(totals.LossCoefficient()));
        m_grid->GetCell(kValueCol, kTotalRow).SetText(VolumeText(totals.total));
    }

    // Reads the number the user sees rather than calculating again, so what is written matches the
    // display, with the digits VolumeText() gave it. A blank cell counts as 0.
    double ShownVolume() const { return StrToFloatDef(m_grid->GetCellText({kValueCol, kWithLossesRow}), 0); }

    void FillCurrentRation()
    {
        // The focus moves to the quantity column only when the call reports success. The batch
        // fill below has no such test and moves the focus each time there is a project.
        if (TKvProject* project = Project(); project && ConcreteVolumes(*project).FillCurrentRation(ShownVolume()))
            FocusRations(kQuantityCol);
    }

    void FillMixingRations()
    {
        if (TKvProject* project = Project()) {
            ConcreteVolumes(*project).FillMixingRations(ShownVolume());
            FocusRations(kAutoFillCol);
        }
    }

    void FocusRations(int col)
    {
        // The frame may have no rations view, and then the focus stays where it is. Callers have
        // just got a project from Project(), so m_frame still belongs to a living window.
        if (auto* items = m_frame ? m_frame->View<TKvBillsSubItemView>() : nullptr) {
            TWQGrid& grid = items->zgRations();
            grid.SetCurrentCol(col);
            grid.setFocus();
        }
    }

    // Both tests are needed: m_window turns null by itself when the window is destroyed, while
    // m_frame is cleared only by Release().
    TKvProject* Project() const { return m_window && m_frame ? &m_frame->Project() : nullptr; }

    void Release()
    {
        disconnect(m_billConnection);
        disconnect(m_closeConnection);
        // The pointers are cleared before ShowBill(), so that Project() yields null and the call
        // merely blanks the grid. The -1 is therefore never looked up as a bill.
        m_frame = nullptr;
        m_window = nullptr;
        ShowBill(-1);
    }

    TWQGrid* m_grid;
    QTextEdit* m_hint;
    ProjectFrame* m_frame = nullptr;
    QPointer<QWidget> m_window; // the frame lives as long as its window
    QMetaObject::Connection m_billConnection;
    QMetaObject::Connection m_closeConnection;
};

QPointer<TConcreteForm> g_concreteForm;

// Cuts the ties before the base classes are torn down. Otherwise a signal sent while the child
// widgets are being deleted could still run ShowBill() or Release() on a form that is half gone.
TConcreteForm::~TConcreteForm()
{
    disconnect(m_billConnection);
    disconnect(m_closeConnection);
}

} // namespace

void ShowConcreteForm(ProjectFrame& frame)
{
    // Has to be noted before the form is made, as the pointer is set from then on. Only a new form
    // is centred; a later call leaves it where the user put it.
    const bool isNew = !g_concreteForm;
    if (isNew)
        g_concreteForm = new TConcreteForm(frame.Widget().window());
    g_concreteForm->SetFrame(frame);
    g_concreteForm->show();
    // Runs after show(), since the frame's size includes a title bar known only then. The form
    // moves by the distance between the two centres: with a screen centre of (959, 519), a frame
    // centre of (249, 229) and a position of (100, 100), it goes to (810, 390).
    if (const QScreen* screen = frame.Widget().screen(); isNew && screen)
        g_concreteForm->move(screen->availableGeometry().center() - g_concreteForm->frameGeometry().center() +
                             g_concreteForm->pos());
    g_concreteForm->raise();
}

void CloseConcreteForm()
{
    if (g_concreteForm)
        g_concreteForm->close();
}

void RebindConcreteForm(ProjectFrame& frame)
{
    if (g_concreteForm && g_concreteForm->isVisible())
        ShowConcreteForm(frame);
}

} // namespace kovalt
