/*
 * Builds a form page on which one report template at a time is edited through a TemplateEditor.
 * Picking a report makes a new editor; after that the controls send their changes as small
 * functions to Edit, which runs the function and then refills the controls from the editor. What
 * is on screen is therefore what the editor holds, not what was typed, and rejected input
 * disappears by itself. The refilling raises signals of its own, which m_showing keeps from
 * starting another edit.
 */
#include "views/reports/template_format_page.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "platform/number_format.h"
#include "reporting/engine/template/template_words.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>

namespace kovalt {
namespace {

// The order has to match the row captions given to NewTable in the constructor and the texts
// listed in ShowColumns, since EditColumn picks the setter by row number.
enum ColumnRow { NameRow, TitleRow, WidthRow, AlignRow, PrecisionRow };
constexpr int kTotalPrecisionRow = 1;
constexpr int kRowHeight = 22;
constexpr int kMostDecimals = 9;

// The table starts without columns; ShowColumns sets their number for each template.
QTableWidget* NewTable(const QStringList& rows)
{
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 0);
    table->setVerticalHeaderLabels(rows);
    table->horizontalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(kRowHeight);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setWordWrap(false);
    // Fixed so that no row needs vertical scrolling: five rows take 5 * 22 = 110 pixels, plus the
    // horizontal scroll bar and 4 more. The hidden horizontal header needs no room.
    table->setFixedHeight(kRowHeight * table->rowCount() + table->horizontalScrollBar()->sizeHint().height() + 4);
    return table;
}

// The first row says what the column is, and is only shown.
void ShowColumn(QTableWidget& table, int column, const QStringList& texts)
{
    for (int row = 0; row < texts.size(); ++row) {
        // Cells are kept from one refill to the next; only columns that were just added lack them.
        if (!table.item(row, column))
            table.setItem(row, column, new QTableWidgetItem);
        table.item(row, column)->setText(texts[row]);
    }
    table.item(0, column)->setFlags(Qt::NoItemFlags);
}

// Accepts whole numbers from -1 to 9: "-1" and "9" pass, "10" and "abc" give nullopt. Callers then
// set nothing, and the refill brings the old number back.
std::optional<int> PrecisionOf(const QString& text)
{
    const auto digits = TryStrToInt(text);
    return digits && *digits >= -1 && *digits <= kMostDecimals ? digits : std::nullopt;
}

// No number means that the template has no such setting: the box is disabled and shows 0.
void ShowNumber(QSpinBox& box, std::optional<int> number)
{
    // The range must be set before the value, because setValue clips to it: with the default top
    // of 99, page 150 would show as 99.
    box.setRange(0, 99999);
    // Without this, typing 12 would report 1 first, and the refill would run in the middle of
    // typing.
    box.setKeyboardTracking(false);
    box.setEnabled(number.has_value());
    box.setValue(number.value_or(0));
}

} // namespace

TemplateFormatPage::TemplateFormatPage(const std::vector<ListedReport>& reports, const QString& currentFile,
                                       SetupChanges& changes)
    : m_changes(changes)
    , m_reports(new QComboBox)
    , m_title(new QLineEdit)
    , m_orientation(new QComboBox)
    , m_rowHeight(new QLineEdit)
    , m_subtotal(new QCheckBox(u"打印本页小计"_s))
    , m_startPage(new QSpinBox)
    , m_carryOver(new QSpinBox)
    , m_columns(NewTable({u"内容"_s, u"标题"_s, u"宽度"_s, u"对齐"_s, u"精度"_s}))
    , m_totals(NewTable({u"合计"_s, u"精度"_s}))
    , m_band(new QComboBox)
{
    for (const ListedReport& report : reports)
        m_reports->addItem(report.title, report.entry.FileName());
    // If currentFile is not in the list, findData gives -1, no report is selected and Load asks
    // for an editor with an empty file name.
    m_reports->setCurrentIndex(m_reports->findData(currentFile));
    m_title->setObjectName(u"title"_s);
    m_orientation->addItems({u"纵向"_s, u"横向"_s});
    m_rowHeight->setMaximumWidth(56);
    m_band->addItems({u"表眉"_s, u"表脚"_s});
    Arrange();
    Load();
    ConnectControls();
}

// The child controls are deleted in the QWidget destructor, after m_editor and the other members
// are gone. A control that still raised a signal then, such as editingFinished on losing the
// focus, would call into a half-destroyed page, so the connections are cut first.
TemplateFormatPage::~TemplateFormatPage()
{
    for (const QObject* control : findChildren<QObject*>())
        control->disconnect(this);
}

void TemplateFormatPage::Arrange()
{
    auto* options = new QHBoxLayout;
    options->addWidget(m_orientation);
    for (const auto& [label, control] : std::initializer_list<std::pair<QString, QWidget*>>{
             {u"行高(mm):"_s, m_rowHeight}, {u"开始页码号:"_s, m_startPage}, {u"结转页码:"_s, m_carryOver}}) {
        options->addWidget(new QLabel(label));
        options->addWidget(control);
    }
    options->addWidget(m_subtotal);
    options->addStretch();

    auto* elements = new QGridLayout;
    elements->setSpacing(2);
    // Places count rows from 1 but columns from 0, hence row - 1 for the layout. One set of boxes
    // serves both bands; Band() decides which one they show.
    for (int row = 1; row <= TemplateEditor::kGridRows; ++row) {
        for (int column = 0; column < TemplateEditor::kGridColumns; ++column) {
            auto* box = new QComboBox;
            // The boxes may shrink below the width of their texts to share the page evenly; the
            // drop-down list keeps a readable width of its own.
            box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            box->view()->setMinimumWidth(130);
            box->setContextMenuPolicy(Qt::ActionsContextMenu);
            elements->addWidget(box, row - 1, column);
            m_elements.push_back({{column, row}, box});
        }
    }

    auto* form = new QFormLayout(this);
    form->addRow(u"报表(&R):"_s, m_reports);
    form->addRow(u"标题(&T):"_s, m_title);
    form->addRow(u"方 向:"_s, options);
    form->addRow(u"表栏:"_s, m_columns);
    form->addRow(u"合计:"_s, m_totals);
    form->addRow(m_band, elements);
}

void TemplateFormatPage::ConnectControls()
{
    connect(m_reports, &QComboBox::activated, this, &TemplateFormatPage::Load);
    // An empty change only refills the controls, here with the elements of the other band.
    connect(m_band, &QComboBox::activated, this, [this] { Edit([](TemplateEditor&) {}); });
    connect(m_title, &QLineEdit::editingFinished, this,
            [this] { Edit([this](TemplateEditor& editor) { editor.SetTitle(m_title->text()); }); });
    connect(m_orientation, &QComboBox::activated, this,
            [this](int index) { Edit([=](TemplateEditor& editor) { editor.SetLandscape(index == 1); }); });
    // editingFinished also comes when the field is merely left. setText clears the modified flag
    // at each refill, so only a height that the user has typed is written.
    connect(m_rowHeight, &QLineEdit::editingFinished, this, [this] {
        if (m_rowHeight->isModified())
            Edit([this](TemplateEditor& editor) { editor.SetRowHeight(m_rowHeight->text()); });
    });
    connect(m_subtotal, &QCheckBox::clicked, this,
            [this](bool show) { Edit([=](TemplateEditor& editor) { editor.ShowPageSubtotal(show); }); });
    connect(m_startPage, &QSpinBox::valueChanged, this,
            [this](int page) { Edit([=](TemplateEditor& editor) { editor.SetStartPage(page); }); });
    connect(m_carryOver, &QSpinBox::valueChanged, this,
            [this](int page) { Edit([=](TemplateEditor& editor) { editor.SetCarryOverPage(page); }); });
    connect(m_columns, &QTableWidget::itemChanged, this,
            [this](const QTableWidgetItem* cell) { EditColumn(cell->row(), cell->column(), cell->text()); });
    connect(m_totals, &QTableWidget::itemChanged, this, [this](const QTableWidgetItem* cell) {
        Edit([cell](TemplateEditor& editor) {
            if (const auto digits = PrecisionOf(cell->text()); digits && cell->row() == kTotalPrecisionRow)
                editor.SetTotalPrecision(cell->column(), *digits);
        });
    });
    for (const auto& element : m_elements) {
        const auto place = element.first;
        QComboBox* box = element.second;
        connect(box, &QComboBox::activated, this, [=, this](int choice) {
            Edit([&](TemplateEditor& editor) {
                // ShowElements may append the present element after the regular choices. Picking
                // that entry changes nothing, so PlaceElement only gets indexes that
                // ElementChoices() knows.
                if (box->itemText(choice) != editor.ElementAt(Band(), place))
                    editor.PlaceElement(Band(), place, choice);
            });
        });
        box->addAction(u"修改显示名称"_s, this, [=, this] { RenameElement(place); });
    }
}

// The entries of m_band must stay in the order of the BandEnd values, as the index is cast
// directly.
BandEnd TemplateFormatPage::Band() const
{
    return static_cast<BandEnd>(m_band->currentIndex());
}

// If no editor can be made, m_editor stays empty and only the report chooser remains enabled, so
// that another report can be picked.
void TemplateFormatPage::Load()
{
    m_editor.reset();
    RunGuarded([this] { m_editor.emplace(m_reports->currentData().toString(), m_changes); });
    // Comes before the refill, because ShowTemplate disables again the controls whose setting this
    // template lacks.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(m_editor || control == m_reports);
    Edit([](TemplateEditor&) {});
}

// The present editor was made before the restore, so Load replaces it with a new one.
void TemplateFormatPage::RestoreTemplate()
{
    m_changes.RestoreTemplate(m_reports->currentData().toString());
    Load();
}

// Every change passes through here. The refill follows even when the change did nothing, which is
// how refused input is replaced by the stored value.
void TemplateFormatPage::Edit(const std::function<void(TemplateEditor&)>& change)
{
    if (m_showing || !m_editor)
        return;
    // Set during the change as well as the refill: a dialog opened by the change takes the focus,
    // and the editingFinished this causes must not start a second edit inside the first.
    const QScopedValueRollback showing(m_showing, true);
    RunGuarded([&] { change(*m_editor); });
    ShowTemplate();
    ShowColumns();
    ShowElements();
}

void TemplateFormatPage::ShowTemplate()
{
    const TTitleRec* title = m_editor->Title();
    m_title->setText(title ? title->Content : QString());
    // A title that is missing, or that has a Field or Param, can be looked at but not typed over.
    m_title->setReadOnly(!title || title->Field || title->Param);
    m_orientation->setCurrentIndex(m_editor->Model().Page.OrientationText == u"横" ? 1 : 0);
    const auto height = m_editor->RowHeight();
    m_rowHeight->setEnabled(height.has_value());
    m_rowHeight->setText(height ? FloatToStr(*height) : QString());
    // Three states: nullopt disables the box, while false and true leave it enabled and set the
    // check mark.
    m_subtotal->setEnabled(m_editor->ShowsPageSubtotal().has_value());
    m_subtotal->setChecked(m_editor->ShowsPageSubtotal().value_or(false));
    ShowNumber(*m_startPage, m_editor->StartPage());
    ShowNumber(*m_carryOver, m_editor->CarryOverPage());
}

void TemplateFormatPage::ShowColumns()
{
    const auto columns = m_editor->Columns();
    // The cast holds because Arrange makes a QFormLayout the layout of the page. The whole row,
    // label included, is hidden when there are no columns.
    static_cast<QFormLayout*>(layout())->setRowVisible(m_columns, !columns.empty());
    m_columns->setColumnCount(static_cast<int>(columns.size()));
    for (int index = 0; index < std::ssize(columns); ++index) {
        const TContentRec& item = *columns[index];
        const TColumnRec& head = *item.Column;
        // An unnamed column goes by the name of its field, if it has one. The width is derived
        // from the edges: 10 to 32.5 shows as 22.5.
        ShowColumn(*m_columns, index,
                   {head.Name.isEmpty() && item.Field ? item.Field->Name : head.Name, head.Content,
                    FormatFloat(u"0.##", head.Position.Right - head.Position.Left), AlignmentToWord(item.Align),
                    QString::number(item.ShowInfo.Precision)});
    }
    const auto totals = m_editor->Totals();
    static_cast<QFormLayout*>(layout())->setRowVisible(m_totals, !totals.empty());
    m_totals->setColumnCount(static_cast<int>(totals.size()));
    for (int index = 0; index < std::ssize(totals); ++index) {
        const TSumRec& total = *totals[index];
        ShowColumn(*m_totals, index,
                   {total.Field ? total.Field->Name : QString(), QString::number(total.ShowInfo.Precision)});
    }
}

void TemplateFormatPage::ShowElements()
{
    for (const auto& [place, box] : m_elements) {
        const QString element = m_editor->ElementAt(Band(), place);
        QStringList choices = TemplateEditor::ElementChoices();
        // setCurrentText on a box that is not editable ignores a text missing from the list, so an
        // element outside the regular choices is added first.
        if (!element.isEmpty() && !choices.contains(element))
            choices.append(element);
        box->clear();
        box->addItems(choices);
        box->setCurrentText(element);
        box->setToolTip(element);
    }
}

// A width must be above 0 and at most kFullWidth; "0" and "abc" both bring the warning. A bad
// precision is dropped silently. In both cases the refill in Edit restores the cell.
void TemplateFormatPage::EditColumn(int row, int column, const QString& text)
{
    Edit([&](TemplateEditor& editor) {
        const auto width = TryStrToFloat(text);
        const auto digits = PrecisionOf(text);
        if (row == TitleRow)
            editor.SetColumnTitle(column, text);
        else if (row == WidthRow && width && *width > 0 && *width <= kFullWidth)
            editor.SetColumnWidth(column, static_cast<double>(*width));
        else if (row == WidthRow)
            ShowWarningMessage(u"宽度请输入大于0、不超过100的数值！"_s);
        else if (row == AlignRow)
            editor.SetColumnAlign(column, WordToAlignment(text));
        else if (row == PrecisionRow && digits)
            editor.SetColumnPrecision(column, *digits);
    });
}

// Asks only if there is a text item at the place, and changes nothing when no name comes back. The
// question is put inside Edit, so signals raised while it is open are ignored.
void TemplateFormatPage::RenameElement(TemplateEditor::Place place)
{
    Edit([&](TemplateEditor& editor) {
        const THeadRec* item = editor.TextAt(Band(), place);
        if (const auto name = item ? InputQueryDialog(u"Tarnex"_s, u"请输入新的显示名称:"_s, item->Name) : std::nullopt)
            editor.RenameElement(Band(), place, *name);
    });
}

} // namespace kovalt
