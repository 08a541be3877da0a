/*
 * A dialog that grades the bids of one construction project. m_grade holds the bids, the figures
 * and the scoring, and the widgets mirror it. Ticks, memos and credit levels are passed to it as
 * soon as they change, but the two typed figures only when TakeFigures runs, which is before a
 * calculation and on closing. Setup has to load a project before the dialog is shown; closing it
 * saves, whichever way it is closed.
 */
#include "views/gather/bid_grade_form.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "reporting/sources/bid_grade_workbook.h"
#include "views/common/form_helpers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// The columns of the table, in the order of kColumns, which is indexed by these values.
// ColumnCount has to stay last.
enum Column { Selected, BidUnit, Price, CreditLevel, PriceScore, CreditScore, TotalScore, Valid, Memo, ColumnCount };

struct GridColumnSpec
{
    QStringView caption;
    int width;
};
constexpr GridColumnSpec kColumns[] = {{u"选择", 40},     {u"投标单位", 200},  {u"投标报价", 110},
                                       {u"信用等级", 70}, {u"投标价得分", 80}, {u"信誉得分", 70},
                                       {u"综合得分", 70}, {u"有效投标价", 70}, {u"备注", 160}};

// One labelled edit above the table. The field is its key in m_edits and, after "edt", its object
// name; an editable figure is typed by the user and the others are filled from the calculation.
struct Figure
{
    QStringView field;
    QStringView caption;
    // Null marks the count of valid bids, which is shown from validCount instead of through a
    // member pointer.
    Currency BidGradeCalc::*value;
    bool editable = false;
};
constexpr Figure kFigures[] = {
    {u"ControlPrice", u"招标人控制价", &BidGradeCalc::controlPrice, true},
    {u"FloatRate", u"下浮率(%)", &BidGradeCalc::floatRate, true},
    {u"BottomPrice", u"招标人标底价", &BidGradeCalc::bottomPrice},
    {u"BasePrice", u"评标基准价", &BidGradeCalc::basePrice},
    {u"ValidAvgPrice", u"有效投标价平均值", &BidGradeCalc::validAvgPrice},
    {u"ValidCount", u"有效投标报价个数", nullptr},
    {u"ValidTotalPrice", u"有效投标价的合计", &BidGradeCalc::validTotalPrice},
    {u"ValidMaxPrice", u"有效投标价中最大值", &BidGradeCalc::validMaxPrice},
    {u"ValidMinPrice", u"有效投标价中最小值", &BidGradeCalc::validMinPrice},
    {u"ValidHigh", u"有效报价高", &BidGradeCalc::validHigh},
    {u"ValidLow", u"有效报价低", &BidGradeCalc::validLow},
};
constexpr int kFigureColumns = 3;

const QStringList kCreditLevels = {u"AA级"_s, u"A级"_s, u"B级"_s, u"C级"_s};

// Gives separators and at most two decimals: 1234567.5 reads 1,234,567.5.
QString Amount(Currency value)
{
    return FormatFloat(u"#,##0.##", value.ToDouble());
}

QString Score(Currency value)
{
    return FormatFloat(u"0.00", value.ToDouble());
}

QTableWidgetItem* ReadOnly(const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// A tick that is not editable stays enabled, so it is drawn as normal and not greyed, but a click
// does not change it.
QTableWidgetItem* Tick(bool ticked, bool editable)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | (editable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TKvBidGradeForm::TKvBidGradeForm(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_grade(catalogue)
{
    setObjectName(u"TKvBidGradeForm"_s);
    setWindowTitle(u"投标评分"_s);
    resize(1000, 560);
    CreateGrid();
    auto* buttons = new QHBoxLayout;
    AddButton(*buttons, u"全选"_s, [this] { SelectAll(); });
    AddButton(*buttons, u"计算"_s, [this] { Calculate(); });
    AddButton(*buttons, u"导出EXCEL"_s, [this] { ExportWorkbook(); })->setToolTip(u"适用于Excel 2003"_s);
    buttons->addStretch();
    // A section's bid is its total after the tender calculation, which a section not yet calculated lacks.
    m_unpriced = new QLabel(u"投标报价取各标段调价计算后的总造价；报价为0的标段尚未进行调价计算，"
                            "请打开该标段计算并保存后再评分。"_s);
    m_unpriced->setObjectName(u"lblUnpriced"_s);
    m_unpriced->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateFigures());
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_unpriced);
}

QWidget* TKvBidGradeForm::CreateFigures()
{
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins({});
    for (int index = 0; index < std::ssize(kFigures); ++index) {
        const Figure& figure = kFigures[index];
        auto* edit = new QLineEdit;
        edit->setObjectName(u"edt"_s + figure.field.toString());
        edit->setAlignment(Qt::AlignRight);
        edit->setReadOnly(!figure.editable);
        if (!figure.editable) {
            // What the grading gives is read, not typed: it looks like the panel rather than an edit.
            QPalette colors = edit->palette();
            colors.setColor(QPalette::Base, colors.color(QPalette::Window));
            edit->setPalette(colors);
        }
        m_edits[figure.field.toString()] = edit;
        // Each figure takes two grid columns, label and edit, and three figures fill a row. Index
        // 4 lands on row 1 with its label in column 2 and its edit in column 3.
        const int row = index / kFigureColumns;
        const int column = index % kFigureColumns * 2;
        grid->addWidget(new QLabel(figure.caption.toString() + u'：'), row, column);
        grid->addWidget(edit, row, column + 1);
    }
    return panel;
}

void TKvBidGradeForm::CreateGrid()
{
    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(u"grdBidGrade"_s);
    for (int column = 0; column < ColumnCount; ++column) {
        m_grid->setHorizontalHeaderItem(column, new QTableWidgetItem(kColumns[column].caption.toString()));
        m_grid->setColumnWidth(column, kColumns[column].width);
    }
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    // The table also reports items set by the program. Without the m_showing test, TakeRow would
    // run while ShowRows is still filling a new row and would read a memo item that is not there
    // yet.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_showing)
            TakeRow(item->row());
    });
}

// Loads the project before anything is shown, as both Show methods read from m_grade.
void TKvBidGradeForm::Setup(int buildProjectId)
{
    m_grade.SetConstructionProject(buildProjectId);
    ShowFigures();
    ShowRows();
}

void TKvBidGradeForm::ShowFigures()
{
    const BidGradeCalc& calc = m_grade.Calc();
    for (const Figure& figure : kFigures) {
        QLineEdit* edit = m_edits.at(figure.field.toString());
        // Typed figures are shown in full because TakeFigures reads them back. Through Amount, a
        // rate of 3.125 would be cut to two decimals and then be stored that way.
        if (!figure.value)
            edit->setText(QString::number(calc.validCount));
        else
            edit->setText(figure.editable ? (calc.*figure.value).ToString() : Amount(calc.*figure.value));
    }
}

void TKvBidGradeForm::ShowRows()
{
    // Set back on every way out of the method, an exception included, so the table cannot stay
    // deaf to the user's edits.
    const QScopedValueRollback showing(m_showing, true);
    const int current = m_grid->currentRow();
    const std::vector<BidGradeRow>& rows = m_grade.Rows();
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < std::ssize(rows); ++row) {
        const BidGradeRow& bid = rows[row];
        // The table owns its items, and setting a new one deletes the one that was in the cell.
        m_grid->setItem(row, Selected, Tick(bid.selected, true));
        m_grid->setItem(row, BidUnit, ReadOnly(bid.bidUnit));
        m_grid->setItem(row, Price, ReadOnly(Amount(bid.projectTotalPrice), Qt::AlignRight));
        ShowCreditLevel(row, bid.creditLevel);
        m_grid->setItem(row, PriceScore, ReadOnly(Score(bid.bidPriceScore), Qt::AlignRight));
        m_grid->setItem(row, CreditScore, ReadOnly(Score(bid.creditScore), Qt::AlignRight));
        m_grid->setItem(row, TotalScore, ReadOnly(Score(bid.TotalScore()), Qt::AlignRight));
        m_grid->setItem(row, Valid, Tick(bid.valid, false));
        m_grid->setItem(row, Memo, new QTableWidgetItem(bid.memoStr));
    }
    // The row is -1 when nothing was current, and the first row is taken instead.
    m_grid->setCurrentCell(std::max(current, 0), Selected);
    // One zero price is enough to show the notice, whether or not that bid is selected for
    // grading.
    m_unpriced->setVisible(
        std::ranges::any_of(rows, [](const BidGradeRow& bid) { return bid.projectTotalPrice.IsZero(); }));
}

// The drop-down of a row is made once; a new one each time would flash at the grid's corner until it is placed.
void TKvBidGradeForm::ShowCreditLevel(int row, const QString& level)
{
    auto* levels = qobject_cast<QComboBox*>(m_grid->cellWidget(row, CreditLevel));
    if (!levels) {
        levels = new QComboBox;
        levels->addItems(kCreditLevels);
        // Connected only after the levels are added, since filling an empty combo already selects
        // its first entry and would write that level into the record. The captured row stays right
        // as long as the table's rows are not sorted or moved.
        connect(levels, &QComboBox::currentTextChanged, this,
                [this, row](const QString& text) { m_grade.Rows().at(row).creditLevel = text; });
        m_grid->setCellWidget(row, CreditLevel, levels);
    }
    // Showing a level must not come back as the user's choice and be written to the record again.
    const QSignalBlocker quiet(levels);
    levels->setCurrentText(level);
}

// Reads both editable cells whichever of them changed. Both items must exist; the credit level
// comes in through its drop-down instead.
void TKvBidGradeForm::TakeRow(int row)
{
    BidGradeRow& bid = m_grade.Rows().at(row);
    bid.selected = m_grid->item(row, Selected)->checkState() == Qt::Checked;
    bid.memoStr = m_grid->item(row, Memo)->text();
}

// Moves the two typed figures into m_grade. Each is stored as soon as it is read, so when the
// second is no number the first has already been taken.
bool TKvBidGradeForm::TakeFigures()
{
    for (const QStringView field : {u"ControlPrice", u"FloatRate"}) {
        // Separators are dropped, so 1,250,000 is read as 1250000. An empty edit counts as zero,
        // not as an error.
        const QString text = m_edits.at(field.toString())->text().remove(u',').trimmed();
        const std::optional<Currency> value = text.isEmpty() ? Currency{} : Currency::TryParse(text);
        if (!value) {
            ShowWarningMessage(u"“%1”不是数字！"_s.arg(text));
            return false;
        }
        m_grade.Calc().*(field == u"ControlPrice" ? &BidGradeCalc::controlPrice : &BidGradeCalc::floatRate) = *value;
    }
    return true;
}

// Only the rows are shown again; figures typed but not yet taken stay in their edits.
void TKvBidGradeForm::SelectAll()
{
    m_grade.SelectAll();
    ShowRows();
}

void TKvBidGradeForm::Calculate()
{
    // The scores depend on the typed figures, so these go in first; one that is no number stops
    // the calculation and leaves the earlier scores standing.
    if (!TakeFigures())
        return;
    const TKvWaitCursor wait;
    m_grade.Calculate();
    ShowFigures();
    ShowRows();
}

void TKvBidGradeForm::ExportWorkbook()
{
    const QString start = GetAppPath() + u"UserData/投标评分"_s;
    // The dialog does not ask before an existing file is chosen. Cancelling gives an empty name
    // and nothing is exported.
    const QString fileName = QFileDialog::getSaveFileName(this, u"导出EXCEL"_s, start, u"Excel文件(*.xls)"_s, nullptr,
                                                          QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty())
        ExportBidGradeWorkbook(m_grade, fileName);
}

// Accepting, rejecting and the window's close button all end here, so there is no way out that
// discards the changes. When a figure is no number the user is warned and nothing is saved, but
// the dialog closes all the same.
void TKvBidGradeForm::done(int result)
{
    RunGuarded([this] {
        if (TakeFigures())
            m_grade.Save();
    });
    QDialog::done(result);
}

void ShowBidGradeForm(TManageProjects& catalogue, int buildProjectId, QWidget* parent)
{
    TKvBidGradeForm form(catalogue, parent);
    form.Setup(buildProjectId);
    form.exec();
}

} // namespace kovalt
