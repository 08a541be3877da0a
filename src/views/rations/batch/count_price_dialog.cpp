/*
 * Lets the user change the unit price, the base price and the profit and tax ticks of the
 * quantity-price items in one modal table. The constructor lists the project's items into m_rows
 * and Fill builds one table row for each entry, so a table row number is also an index into
 * m_rows. An edit goes from the cell through Edited into its entry and back to the table through
 * ShowRow, while m_filling keeps that second half from counting as another edit. The project
 * receives the entries when accept hands them to ApplyCountPriceRows.
 */
#include "views/rations/batch/count_price_dialog.h"

#include "foundation/messages/progress.h"
#include "model/rations/editing/count_price_rows.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableWidget>

namespace kovalt {
namespace {

// The values index kColumns and the table alike, so both lists must keep the same order. Fill also
// walks kCodeCol to kQuantityCol as one run that matches its array of texts.
enum Column { kCodeCol, kNameCol, kUnitCol, kSpecsCol, kQuantityCol, kPriceCol, kBaseCol, kProfitCol, kTaxCol };
struct TitledColumn
{
    QStringView title;
    int width;
};
constexpr TitledColumn kColumns[] = {{u"编号", 80}, {u"名称", 130}, {u"单位", 40}, {u"规格", 80}, {u"总数量", 70},
                                     {u"单价", 80}, {u"基价", 80},  {u"利润", 40}, {u"税金", 40}};
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QString MoneyText(Currency value)
{
    return FloatToStr(value.ToDouble());
}

class TKvBatchCountPriceForm : public QDialog
{
public:
    TKvBatchCountPriceForm(TKvProject& project, QWidget* parent);

    void accept() override;

private:
    QWidget* MakeSearch();
    void Fill();
    void ShowRow(int row);
    void Edited(QTableWidgetItem& item);
    void TickAll(Column column, bool on);
    void Find();

    TKvProject& m_project;
    std::vector<CountPriceRow> m_rows;
    QTableWidget* m_table = new QTableWidget;
    QLineEdit* m_search = new QLineEdit;
    QRadioButton* m_byCode = new QRadioButton(u"编号"_s);
    // True while the code itself writes to cells, so that Edited ignores the itemChanged signals
    // this raises.
    bool m_filling = false;
};

TKvBatchCountPriceForm::TKvBatchCountPriceForm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_rows(ListCountPriceRows(project))
{
    setWindowTitle(u"批量调整数量单价"_s);
    m_table->setColumnCount(std::size(kColumns));
    for (int col = 0; const TitledColumn& column : kColumns) {
        m_table->setHorizontalHeaderItem(col, new QTableWidgetItem(column.title.toString()));
        m_table->setColumnWidth(col++, column.width);
    }
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setSectionResizeMode(kNameCol, QHeaderView::Stretch);
    Fill();
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { Edited(*item); });

    auto* profit = new QCheckBox(u"全选利润"_s);
    auto* tax = new QCheckBox(u"全选税金"_s);
    connect(profit, &QCheckBox::toggled, this, [this](bool on) { TickAll(kProfitCol, on); });
    connect(tax, &QCheckBox::toggled, this, [this](bool on) { TickAll(kTaxCol, on); });
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(new QLabel(u"温馨提示：基价如需与单价一致，请手动调整基价。"_s), 1);
    ticks->addWidget(profit);
    ticks->addWidget(tax);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeSearch());
    layout->addWidget(m_table, 1);
    layout->addLayout(ticks);
    layout->addWidget(CreateOkCancel(*this));
    resize(720, 520);
}

QWidget* TKvBatchCountPriceForm::MakeSearch()
{
    auto* byName = new QRadioButton(u"名称"_s);
    m_byCode->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(m_byCode);
    group->addButton(byName);
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins({});
    layout->addWidget(new QLabel(u"搜索："_s));
    layout->addWidget(m_byCode);
    layout->addWidget(byName);
    layout->addWidget(m_search, 1);
    AddButton(*layout, u"查找"_s, [this] { Find(); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Find(); });
    return panel;
}

void TKvBatchCountPriceForm::Fill()
{
    const QScopedValueRollback filling(m_filling, true);
    m_table->setRowCount(static_cast<int>(m_rows.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const CountPriceRow& data = m_rows[row];
        const QString texts[] = {data.code, data.name, data.unit, data.specs, FloatToStr(data.quantity)};
        for (int col = kCodeCol; col <= kQuantityCol; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (col == kQuantityCol)
                item->setTextAlignment(kRight);
            m_table->setItem(row, col, item);
        }
        for (const int col : {kPriceCol, kBaseCol}) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(kRight);
            // The unit price can be typed in every row, the base price just where baseEditable is
            // set.
            if (col == kBaseCol && !data.baseEditable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_table->setItem(row, col, item);
        }
        for (const int col : {kProfitCol, kTaxCol}) {
            auto* item = new QTableWidgetItem;
            // The user changes the tick through its check box, so typing is switched off. The box
            // appears once ShowRow has set a check state.
            item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            m_table->setItem(row, col, item);
        }
        ShowRow(row);
    }
}

void TKvBatchCountPriceForm::ShowRow(int row)
{
    // The rollback restores the value it found, not false, so a call from within Fill leaves the
    // flag set for the remaining rows.
    const QScopedValueRollback filling(m_filling, true);
    const CountPriceRow& data = m_rows[row];
    m_table->item(row, kPriceCol)->setText(MoneyText(data.unitDirectFee));
    m_table->item(row, kBaseCol)->setText(MoneyText(data.rationUnitDirectFee));
    m_table->item(row, kProfitCol)->setCheckState(data.isCalcProfit ? Qt::Checked : Qt::Unchecked);
    m_table->item(row, kTaxCol)->setCheckState(data.isCalcTax ? Qt::Checked : Qt::Unchecked);
}

// Calls a setter only when the cell differs from its entry, then redraws the row. Text that
// Currency::TryParse rejects changes nothing: with a price of 12.5 and abc typed over it, ShowRow
// puts 12.5 back.
void TKvBatchCountPriceForm::Edited(QTableWidgetItem& item)
{
    if (m_filling)
        return;
    CountPriceRow& data = m_rows[item.row()];
    const bool ticked = item.checkState() == Qt::Checked;
    switch (item.column()) {
    case kPriceCol:
        if (const auto price = Currency::TryParse(item.text().trimmed()); price && *price != data.unitDirectFee)
            data.SetUnitPrice(*price);
        break;
    case kBaseCol:
        if (const auto price = Currency::TryParse(item.text().trimmed()); price && *price != data.rationUnitDirectFee)
            data.SetBasePrice(*price);
        break;
    case kProfitCol:
        if (ticked != data.isCalcProfit)
            data.SetCalcProfit(ticked);
        break;
    case kTaxCol:
        if (ticked != data.isCalcTax)
            data.SetCalcTax(ticked);
        break;
    default:
        break;
    }
    // All four cells are rewritten, not just the edited one, so a change that a setter makes to
    // another of these values shows as well.
    ShowRow(item.row());
}

// Works through the table items instead of m_rows: a check state that changes raises itemChanged,
// and Edited then stores it in the entry. It must not run while m_filling is set, or the ticks
// would never reach m_rows.
void TKvBatchCountPriceForm::TickAll(Column column, bool on)
{
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TKvBatchCountPriceForm::Find()
{
    const QString text = m_search->text().trimmed();
    const int col = m_byCode->isChecked() ? kCodeCol : kNameCol;
    if (text.isEmpty() || m_table->rowCount() == 0)
        return;
    // The current row is -1 when there is none, so the first search begins at row 0. With 5 rows
    // and row 3 current, the loop visits 4, 0, 1, 2 and 3: repeated searches go round the matches,
    // and the current row is tried last.
    const int start = m_table->currentRow();
    for (int step = 1; step <= m_table->rowCount(); ++step) {
        const int row = (start + step) % m_table->rowCount();
        if (m_table->item(row, col)->text().contains(text, Qt::CaseInsensitive)) {
            m_table->setCurrentCell(row, col);
            return;
        }
    }
}

// Without entries there is nothing to hand over, and OK leaves the dialog open.
void TKvBatchCountPriceForm::accept()
{
    if (m_rows.empty())
        return;
    ApplyCountPriceRows(m_project, m_rows);
    QDialog::accept();
}

} // namespace

void ShowBatchCountPriceDialog(ProjectFrame& frame)
{
    // The optional lets the form be built inside the block and live on after it. The wait cursor
    // thus covers the listing of the items and ends before exec starts to take input.
    std::optional<TKvBatchCountPriceForm> form;
    {
        const TKvWaitCursor wait;
        form.emplace(frame.Project(), &frame.Widget());
    }
    form->exec();
}

} // namespace kovalt
