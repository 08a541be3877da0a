/*
 * Breaks the building cost of one project file down into percentage shares and lists them in a
 * table that can be copied as text. `Setup` or `Browse` sets the remembered file; `Analyse` runs
 * the analysis on it and `ShowRows` fills the table from the result. The headings are ordinary
 * cells in the top rows of the same table, so data rows are always offset by `kHeaderRows`, and
 * copying takes the headings along.
 */
#include "views/gather/cost_weights_form.h"

#include "data/archive/file_probes.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/common/form_helpers.h"
#include "views/gather/project_file_picker.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// Data starts at row 3. The headings below have to fill rows 0 to 2 exactly.
constexpr int kHeaderRows = 3;
constexpr int kPercentWidth = 50;

/// A heading cell: its place, its span and its text.
struct Heading
{
    int row;
    int column;
    int rows;
    int columns;
    QStringView text;
};
// Row, column, row span, column span, text. 直接费(%) at {0, 3, 1, 4} covers columns 3 to 6; beneath
// it 直接工程费 covers 3 to 5 and is split again in row 2, while 其他工程费 takes column 6 over two rows.
constexpr Heading kHeadings[] = {
    {0, 0, 3, 1, u"工程名称"},   {0, 1, 3, 1, u"单位"},      {0, 2, 3, 1, u"建安费(元)"},  {0, 3, 1, 4, u"直接费(%)"},
    {1, 3, 1, 3, u"直接工程费"}, {2, 3, 1, 1, u"人工费"},    {2, 4, 1, 1, u"材料费"},      {2, 5, 1, 1, u"机械费"},
    {1, 6, 2, 1, u"其他工程费"}, {0, 7, 3, 1, u"间接费(%)"}, {0, 8, 3, 1, u"计划利润(%)"}, {0, 9, 3, 1, u"税金(%)"},
};
constexpr int kColumnCount = 10;
// One width per column: name, unit and fee, then seven percentages. The constructor adds 10 to
// each, so the columns take 660 + 100 = 760 in all.
constexpr int kWidths[kColumnCount] = {
    180,           60,           70, kPercentWidth, kPercentWidth, kPercentWidth, kPercentWidth, kPercentWidth,
    kPercentWidth, kPercentWidth};

// The flags leave out editing, so cells can be selected but not changed. The table owns the item
// once it is set.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

QString Percent(double value)
{
    return FormatFloat(u"0.00", value);
}

} // namespace

TKvProjectAnalyseForm::TKvProjectAnalyseForm(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
{
    setObjectName(u"TKvProjectAnalyseForm"_s);
    setWindowTitle(u"费用项目权重分析表"_s);
    setWindowFlags(Qt::Window);
    // Falls back to 1366 when no screen is known. A width of 1920 gives a window 1840 wide.
    const int screenWidth = screen() ? screen()->availableGeometry().width() : 1366;
    resize(screenWidth - 80, 600);

    m_project = new QLineEdit;
    m_project->setReadOnly(true);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"分析项目："_s));
    top->addWidget(m_project, 1);
    AddButton(*top, u"浏览"_s, [this] { Browse(); });
    AddButton(*top, u"分析"_s, [this] { Analyse(); });
    AddButton(*top, u"复制"_s, [this] { QApplication::clipboard()->setText(TableText()); });
    AddButton(*top, u"关闭"_s, [this] { close(); });

    m_grid = new QTableWidget(kHeaderRows, kColumnCount, this);
    m_grid->setObjectName(u"grdAnalyse"_s);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    for (int column = 0; column < kColumnCount; ++column)
        m_grid->setColumnWidth(column, kWidths[column] + 10);
    for (const Heading& heading : kHeadings) {
        QTableWidgetItem* item = Cell(heading.text.toString(), Qt::AlignCenter);
        item->setBackground(palette().button());
        m_grid->setItem(heading.row, heading.column, item);
        // Single cells are left out, as they need no span. Cells covered by a span get no item,
        // which `TableText` has to allow for.
        if (heading.rows > 1 || heading.columns > 1)
            m_grid->setSpan(heading.row, heading.column, heading.rows, heading.columns);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
}

// Only remembers the file and shows its name; the analysis waits for the button. A file without a
// catalogue record leaves the text unchanged.
void TKvProjectAnalyseForm::Setup(const QString& fileName)
{
    m_fileName = fileName;
    if (const TKvProjManagerRecord* record = m_catalogue.FindProjectByFileName(fileName))
        m_project->setText(m_catalogue.GetNodeFullName(record->ID()));
}

void TKvProjectAnalyseForm::Browse()
{
    PickedProjectFile picked;
    if (const TKvProjManagerRecord* record = m_catalogue.FindProjectByFileName(m_fileName))
        picked.buildProjectName = m_catalogue.GetNodeFullName(m_catalogue.GetParentID(record->ID()));
    // Cancelling ends here, without a new analysis.
    if (!BrowseProjectFile(this, m_catalogue, picked))
        return;
    // Existence is checked before the file is probed for its kind, so a missing file gets its own
    // message. Files with fixed bills are refused here too.
    if (!QFile::exists(picked.fileName)) {
        WarningMessageBox(u"文件[%1]不存在！"_s.arg(picked.sectionName), u"警告"_s);
    } else if (!IsProjectFile(picked.fileName) || IsFixedBillsFile(picked.fileName)) {
        WarningMessageBox(u"文件[%1]不是有效的Kovalt项目文件！"_s.arg(picked.sectionName), u"警告"_s);
    } else {
        m_fileName = picked.fileName;
        m_project->setText(picked.buildProjectName + u'\\' + picked.sectionName);
    }
    // After any choice the analysis runs on the file remembered, whatever was picked.
    Analyse();
}

void TKvProjectAnalyseForm::Analyse()
{
    if (m_fileName.isEmpty() || !QFile::exists(m_fileName)) {
        HintMessageBox(u"请选择项目文件！"_s, u"提示"_s);
        return;
    }
    const TKvWaitCursor wait;
    m_analysis.Analyse(m_fileName);
    ShowRows();
}

void TKvProjectAnalyseForm::ShowRows()
{
    const std::vector<CostWeightRow>& rows = m_analysis.Rows();
    // Resizing drops rows left from a longer result and keeps the headings: five results make 3 +
    // 5 = 8 rows.
    m_grid->setRowCount(kHeaderRows + static_cast<int>(rows.size()));
    for (int index = 0; index < std::ssize(rows); ++index) {
        const CostWeightRow& row = rows[index];
        const int at = kHeaderRows + index;
        // The order has to match the headings of columns 3 to 9, because the loop below places
        // values by position alone.
        const double percents[] = {row.labourPercent,   row.materialPercent, row.machinePercent, row.otherDirectPercent,
                                   row.indirectPercent, row.profitPercent,   row.taxPercent};
        m_grid->setItem(at, 0, Cell(row.name, Qt::AlignLeft));
        m_grid->setItem(at, 1, Cell(row.units, Qt::AlignHCenter));
        m_grid->setItem(at, 2, Cell(FormatFloat(u"0.00", row.buildFee.ToDouble()), Qt::AlignRight));
        for (int column = 0; column < std::ssize(percents); ++column)
            m_grid->setItem(at, 3 + column, Cell(Percent(percents[column]), Qt::AlignRight));
    }
    // With no results, row `kHeaderRows` does not exist, so the current cell is left alone.
    if (!rows.empty())
        m_grid->setCurrentCell(kHeaderRows, 0);
}

QString TKvProjectAnalyseForm::TableText() const
{
    QStringList lines;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < kColumnCount; ++column) {
            const QTableWidgetItem* item = m_grid->item(row, column);
            // A cell covered by a span counts as empty text, so each line keeps ten fields and
            // nine tabs and the columns line up when pasted. In the first line, 直接费(%) is followed
            // by three empty fields.
            cells << (item ? item->text() : QString());
        }
        lines << cells.join(u'\t');
    }
    // The join puts breaks only between lines; the last one is added so that the final row is
    // closed as well.
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

void ShowProjectAnalysis(TManageProjects& catalogue, const QString& fileName, QWidget* parent)
{
    TKvProjectAnalyseForm form(catalogue, parent);
    form.Setup(fileName);
    form.exec();
}

} // namespace kovalt
