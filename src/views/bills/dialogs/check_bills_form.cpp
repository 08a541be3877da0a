/*
 * Shows the bills that were dropped for want of a parent in a read-only grid, and can write that
 * grid to a text file. The constructor fills the grid once; saving reads the cells back, so the
 * file is made from what the grid holds. ShowOrphanBills runs the dialog modally.
 */
#include "views/bills/dialogs/check_bills_form.h"

#include "controls/grid/clipboard/grid_clipboard.h"
#include "controls/grid/grid.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/guarded.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalt {

namespace {

struct OrphanColumn
{
    QStringView title;
    int width;
    TextAlign align;
};

// The order here must match the list of texts in FillGrid. Entry n stands in grid column n + 1, as
// column 0 is the fixed one.
constexpr OrphanColumn kColumns[] = {
    {u"行号", 50, TextAlign::MiddleRight},  {u"编号", 200, TextAlign::MiddleLeft},
    {u"名称", 200, TextAlign::MiddleLeft},  {u"单位", 60, TextAlign::MiddleLeft},
    {u"数量", 100, TextAlign::MiddleRight},
};
constexpr int kColumnCount = std::size(kColumns);

} // namespace

TKvCheckBillsForm::TKvCheckBillsForm(std::span<const OrphanBill> bills, QWidget* parent)
    : QDialog(parent)
    , m_grid(new TWQGrid(this))
{
    setWindowTitle(u"清单检查"_s);
    resize(700, 380);
    FillGrid(bills);
    m_grid->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    // A button with ActionRole emits neither accepted nor rejected, so the dialog stays open after
    // saving.
    const QPushButton* save = buttons->addButton(u"保存文本文件"_s, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(save, &QPushButton::clicked, this, [this] { RunGuarded([this] { SaveAsText(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"以下清单找不到父项，已自动删除，如需计算该项，请重新添加。"_s, this));
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
}

void TKvCheckBillsForm::FillGrid(std::span<const OrphanBill> bills)
{
    m_grid->SetFixedColCount(1);
    m_grid->SetFixedRowCount(1);
    m_grid->SetColCount(kColumnCount + 1);
    // One row more than there are bills, for the titles: three bills give four rows, the first
    // bill in row 1.
    m_grid->SetRowCount(static_cast<int>(bills.size()) + 1);
    int col = 1;
    for (const OrphanColumn& column : kColumns) {
        m_grid->SetColWidth(col, column.width);
        m_grid->SetColAlign(col, column.align);
        m_grid->SetCellAlign(col, 0, TextAlign::MiddleCenter);
        m_grid->GetCell(col++, 0).SetText(column.title.toString());
    }
    int row = 1;
    for (const OrphanBill& bill : bills) {
        col = 1;
        for (const QString& text : {bill.serialNo, bill.IndentedCode(), bill.name, bill.units, bill.quantity})
            m_grid->GetCell(col++, row).SetText(text);
        ++row;
    }
}

void TKvCheckBillsForm::SaveAsText() const
{
    const auto choice = ChooseFileToSave({.fileName = u"问题清单.txt"_s, .filter = u"文本文件|*.txt"_s});
    if (!choice)
        return;
    QString fileName = choice->Path();
    // The extension is settled before the question about replacing, so the user is asked about the
    // very name that is written.
    EnsureFileExt(fileName, u".txt");
    // The range starts at column 1 and row 0: the fixed column is left out and the titles are
    // kept.
    if (ConfirmReplaceFile(fileName))
        ReplaceFile(fileName, ToGbk(CellsAsText(*m_grid, {1, 0, m_grid->ColCount(), m_grid->RowCount()})));
}

void ShowOrphanBills(std::span<const OrphanBill> bills, QWidget* parent)
{
    // An empty list opens no window at all.
    if (!bills.empty())
        TKvCheckBillsForm(bills, parent).exec();
}

} // namespace kovalt
