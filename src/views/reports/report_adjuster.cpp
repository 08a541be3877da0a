/*
 * Runs the page setup dialog: two tabs of print settings and one for report formats.
 * SettingControls fills each control from a settings key, then connects it, so building a page
 * writes nothing, while a change by the user is written at once through Writer. SetupChanges
 * stands behind the dialog: OK confirms it, and restoring defaults goes through it as well.
 * Because controls read their key only when they are made, the settings tabs are deleted and built
 * anew after a restore.
 */
#include "views/reports/report_adjuster.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "platform/default_printer.h"
#include "platform/number_format.h"
#include "reporting/output/printer_output.h"
#include "views/reports/template_format_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <memory>

namespace kovalt {
namespace {

// These are tab positions, used for inserting, deleting and comparing, so their order must match
// the order on screen.
enum Tab { PaperTab, PageTab, FormatTab };

using Range = PrintSettings::Range;

constexpr Range kStartPages{1, 99999};
// What may be typed before it is checked.
constexpr int kMostTyped = 999'999;

// For the caption 起始页码 and the range 1 to 99999 the text reads 起始页码请输入1~99999范围内的数值！
QString RefusalText(const QString& caption, Range range)
{
    return u"%1请输入%2~%3范围内的数值！"_s.arg(caption).arg(range.least).arg(range.most);
}

/// A number box that takes whatever number is typed, and refuses one outside its range, with a message, when the user
/// leaves it. Its arrows stay within the range.
class CheckedSpinBox : public QSpinBox
{
public:
    // A stored value outside the range shows as the nearest bound, so m_accepted is within the
    // range from the start and RefuseOutOfRange can fall back on it. Say the start page is 5 and
    // the user types 0: valueChanged leaves m_accepted at 5, and when the edit ends the box
    // returns to 5 and the message appears.
    CheckedSpinBox(const QString& caption, Range range, int value)
        : m_caption(caption)
        , m_range(range)
        , m_accepted(std::clamp(value, range.least, range.most))
    {
        setRange(-kMostTyped, kMostTyped);
        setKeyboardTracking(false); // 99999 is not taken as 9 on its way
        setValue(m_accepted);
        connect(this, &QSpinBox::valueChanged, this, [this](int number) {
            if (m_range.Contains(number))
                m_accepted = number;
        });
        connect(this, &QSpinBox::editingFinished, this, &CheckedSpinBox::RefuseOutOfRange);
    }

    // The box itself allows far more than m_range, so the arrows need their own limit: one step up
    // from 99999 stays at 99999 for the start page.
    void stepBy(int steps) override { setValue(std::clamp(value() + steps, m_range.least, m_range.most)); }

private:
    void RefuseOutOfRange()
    {
        if (m_range.Contains(value()))
            return;
        setValue(m_accepted); // first, as the message takes the focus and ends the edit once more
        ShowWarningMessage(RefusalText(m_caption, m_range));
    }

    QString m_caption;
    Range m_range;
    int m_accepted;
};

/// Makes controls that show one key of a section of the print settings, and write it when it is changed.
class SettingControls
{
public:
    // The section is kept as a view, also inside the writers, so its text must live as long as the
    // controls do.
    explicit SettingControls(QStringView section)
        : m_section(section)
    {
    }

    // Any stored value other than the on text, a missing one included, shows as unchecked. Keys
    // with words instead of 1 and 0 pass their own pair.
    QCheckBox* Check(const QString& caption, const QString& key, const QString& on = u"1"_s,
                     const QString& off = u"0"_s) const
    {
        auto* box = Named(new QCheckBox(caption), key);
        box->setChecked(Read(key) == on);
        QObject::connect(box, &QCheckBox::toggled,
                         [=, write = Writer(key)](bool checked) { write(checked ? on : off); });
        return box;
    }

    QSpinBox* Number(const QString& key, Range range, const QString& caption) const
    {
        auto* box = Named(new CheckedSpinBox(caption, range, StrToIntDef(Read(key), range.least)), key);
        // valueChanged also reports a number that is about to be refused, so the range is tested
        // here again; otherwise it would reach the settings before the box falls back.
        QObject::connect(box, &QSpinBox::valueChanged, [range, write = Writer(key)](int number) {
            if (range.Contains(number))
                write(QString::number(number));
        });
        return box;
    }

    /// Points, typed or chosen; a size outside the range is refused with a message.
    QComboBox* FontSize(const QString& key, const QStringList& sizes) const
    {
        auto* box = Named(new QComboBox, key);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(sizes);
        // Shared because the lambda below is copied into two connections. After a size is chosen
        // from the list, the end of the edit finds the same text accepted and neither writes nor
        // warns a second time.
        auto accepted = std::make_shared<QString>(Read(key).isEmpty() ? u"9"_s : Read(key));
        box->setCurrentText(*accepted);
        const auto take = [box, accepted, write = Writer(key)] {
            const QString text = box->currentText().trimmed();
            if (text == *accepted)
                return;
            if (const auto points = TryStrToFloat(text); points && PrintSettings::kFontPoints.Contains(*points)) {
                *accepted = text;
                write(text);
                return;
            }
            box->setCurrentText(*accepted); // first, as the message ends the edit once more
            ShowWarningMessage(RefusalText(u"字体大小"_s, PrintSettings::kFontPoints));
        };
        QObject::connect(box, &QComboBox::textActivated, take);
        QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, take);
        return box;
    }

    QDoubleSpinBox* LineWidth(const QString& key) const
    {
        // The range is set before the value, so a stored width beyond it is brought to the nearest
        // bound on show, but not written, as nothing is connected yet. A missing width is read as
        // 0.
        auto* box = Named(new QDoubleSpinBox, key);
        box->setRange(PrintSettings::kLineWidth.least, PrintSettings::kLineWidth.most);
        box->setSingleStep(0.25);
        box->setValue(static_cast<double>(StrToFloatDef(Read(key), 0)));
        QObject::connect(box, &QDoubleSpinBox::valueChanged,
                         [write = Writer(key)](double width) { write(FloatToStr(width)); });
        return box;
    }

    QLineEdit* Text(const QString& key) const
    {
        auto* edit = Named(new QLineEdit(Read(key)), key);
        QObject::connect(edit, &QLineEdit::textChanged, Writer(key));
        return edit;
    }

    // A box that cannot be edited ignores setCurrentText for a text it does not list, so an
    // unlisted value is put first. A stored B5 with the choices A4 and A3 gives B5, A4, A3 with B5
    // selected; without this the box would show A4 as if it were stored.
    QComboBox* Choice(const QString& key, QStringList choices, const QString& fallback) const
    {
        const QString value = Read(key).isEmpty() ? fallback : Read(key);
        if (!choices.contains(value))
            choices.prepend(value);
        auto* box = Named(new QComboBox, key);
        box->addItems(choices);
        box->setCurrentText(value);
        // Keeps a long entry, such as a font name, from widening the whole page.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        QObject::connect(box, &QComboBox::currentTextChanged, Writer(key));
        return box;
    }

private:
    template <class Control>
    static Control* Named(Control* control, const QString& key)
    {
        control->setObjectName(key);
        return control;
    }

    QString Read(const QString& key) const { return m_settings.Ini().ReadString(m_section, key); }

    // The function holds copies of the section view and the key, not this, and makes its own
    // PrintSettings for each write. The controls can therefore go on writing after the local
    // SettingControls of the page builder is gone.
    std::function<void(const QString&)> Writer(const QString& key) const
    {
        return [section = m_section, key](const QString& value) {
            RunGuarded([&] { PrintSettings().Write(section, key, value); });
        };
    }

    QStringView m_section;
    PrintSettings m_settings;
};

template <class Layout>
Layout& AddGroup(QVBoxLayout& page, const QString& title)
{
    auto* group = new QGroupBox(title);
    page.addWidget(group);
    return *new Layout(group);
}

// Returns the widget that the page layout was built on, which is what the tabs take in.
QWidget* Finished(QVBoxLayout& page)
{
    page.addStretch();
    page.addWidget(new QLabel(u"提示：如果导出Excel文件无法打开，请恢复默认值后重新导出。"_s));
    return page.parentWidget();
}

QComboBox* NewPrinterBox()
{
    auto* box = new QComboBox;
    box->setPlaceholderText(u"（未安装打印机）"_s);
    box->addItems(PrinterNames());
    // With a placeholder set, filling the box can leave no row chosen, so the first is chosen
    // here. Without printers the index stays -1 and the placeholder shows in the disabled box.
    box->setCurrentIndex(0);
    box->setEnabled(box->count() > 0);
    // textActivated answers only to the user, so filling the box does not change the default
    // printer. The choice goes straight to SetDefaultPrinter and not into the print settings.
    QObject::connect(box, &QComboBox::textActivated,
                     [](const QString& name) { RunGuarded([&] { SetDefaultPrinter(name); }); });
    return box;
}

QWidget* NewPaperPage()
{
    const SettingControls controls(PrintSettings::kPaper);
    QVBoxLayout& page = *new QVBoxLayout(new QWidget);
    auto& paper = AddGroup<QFormLayout>(page, u"纸张"_s);
    QComboBox* name = controls.Choice(u"幅面"_s, {u"A4"_s, u"A3"_s}, u"A4"_s);
    auto* size = new QLabel;
    const auto showSize = [size](const QString& text) {
        size->setText(text == u"A3" ? u"29.7 × 42 cm"_s : u"21 × 29.7 cm"_s);
    };
    // The signal comes only with a change, so the first size has to be shown by hand.
    showSize(name->currentText());
    QObject::connect(name, &QComboBox::currentTextChanged, size, showSize);
    paper.addRow(u"打印机:"_s, NewPrinterBox());
    paper.addRow(u"幅面:"_s, name);
    paper.addRow(u"尺寸:"_s, size);
    paper.addRow(controls.Check(u"是否双面打印"_s, u"双面打印"_s, u"是"_s, u"否"_s));

    auto& margins = AddGroup<QFormLayout>(page, u"页边距(mm)"_s);
    margins.setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Each key serves as settings key, row label and the name in the refusal message.
    for (const QStringView key : PrintSettings::kMarginKeys)
        margins.addRow(key.toString() + u':',
                       controls.Number(key.toString(), PrintSettings::kMarginMillimetres, key.toString()));
    return Finished(page);
}

// Lays out one row for each printed part, and builds each settings key from the part's name and a
// suffix. The four Chinese families lead the list; removeDuplicates keeps the first occurrence, so
// an installed 宋体 is not listed again further down.
void AddFonts(QGridLayout& grid, const SettingControls& controls)
{
    const QStringList sizes = u"8 9 10 11 12 14 16 18 20 22 24 26 28 36 48 72"_s.split(u' ');
    QStringList families = QStringList{u"宋体"_s, u"黑体"_s, u"楷体"_s, u"仿宋"_s} + QFontDatabase::families();
    families.removeDuplicates();
    int row = 0;
    for (const QStringView name : PrintSettings::kPartNames) {
        const QString part = name.toString();
        int column = 0;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 new QLabel(part), controls.Choice(part + u"_字体"_s, families, u"宋体"_s),
                 controls.FontSize(part + u"_字体大小"_s, sizes), controls.Check(u"粗体"_s, part + u"_字体粗"_s),
                 controls.Check(u"斜体"_s, part + u"_字体斜"_s), controls.Check(u"下划线"_s, part + u"_字体下滑线"_s)})
            grid.addWidget(control, row, column++);
        QSpinBox* height = controls.Number(part + u"_行高"_s, PrintSettings::kRowMillimetres, u"行高"_s);
        // Only the first row gets the shortcut letter, so Alt+R leads to one box instead of
        // wandering among several.
        auto* caption = new QLabel(row == 0 ? u"行高(&R)(mm):"_s : u"行高(mm):"_s);
        caption->setBuddy(height);
        grid.addWidget(caption, row, column++);
        grid.addWidget(height, row, column++);
        ++row;
    }
    grid.setColumnStretch(1, 1);
    grid.setColumnMinimumWidth(2, 64);
}

void AddLines(QGridLayout& grid, const SettingControls& controls)
{
    const auto addRow = [&](int row, const QString& label, QWidget* width, const QStringList& switches) {
        auto* caption = new QLabel(label);
        caption->setBuddy(width);
        grid.addWidget(caption, row, 0);
        grid.addWidget(width, row, 1);
        // Each switch uses its key as caption. Two switches fill columns 2 and 3; a third would
        // land on column 4, where the two extra boxes below stand.
        for (int index = 0; index < switches.size(); ++index)
            grid.addWidget(controls.Check(switches[index], switches[index]), row, 2 + index);
    };
    addRow(0, u"表格线粗(&A)"_s, controls.LineWidth(u"表格线粗"_s), {u"报表表格横线"_s, u"报表表格竖线"_s});
    // This width goes through Number and so takes whole values only, while the one above moves in
    // steps of 0.25.
    addRow(1, u"边框线粗(&B)"_s, controls.Number(u"边框线粗"_s, PrintSettings::kLineWidth, u"边框线粗"_s),
           {u"报表边框横线"_s, u"报表边框竖线"_s});
    grid.addWidget(controls.Check(u"自动换行打印"_s, u"自动换行打印"_s), 0, 4);
    grid.addWidget(controls.Check(u"内容窄体输出"_s, u"内容窄体输出"_s), 1, 4);
}

void AddMarginLine(QGridLayout& grid, int row, const SettingControls& controls, const QString& which,
                   const QString& label, QWidget* content)
{
    QCheckBox* shown = controls.Check(which + u"显示"_s, which + u"显示"_s);
    grid.addWidget(shown, row, 0);
    int column = 1;
    for (QWidget* control :
         std::initializer_list<QWidget*>{new QLabel(label), content, new QLabel(u"对齐:"_s),
                                         controls.Choice(which + u"_对齐"_s, {u"左"_s, u"中"_s, u"右"_s}, u"中"_s),
                                         controls.Check(which + u"横线"_s, which + u"横线"_s)}) {
        // toggled reports changes only, so the state at the start is set here; without it the
        // controls of a line that is switched off would be enabled until the first click.
        control->setEnabled(shown->isChecked());
        QObject::connect(shown, &QCheckBox::toggled, control, &QWidget::setEnabled);
        grid.addWidget(control, row, column++);
    }
    grid.setColumnMinimumWidth(4, 64);
}

QWidget* NewPagePage()
{
    const SettingControls controls(PrintSettings::kPage);
    QVBoxLayout& page = *new QVBoxLayout(new QWidget);
    AddFonts(AddGroup<QGridLayout>(page, u"字体"_s), controls);
    AddLines(AddGroup<QGridLayout>(page, u"表格"_s), controls);
    auto& margins = AddGroup<QGridLayout>(page, u"页眉/页脚"_s);
    AddMarginLine(margins, 0, controls, u"页眉"_s, u"内容:"_s, controls.Text(u"页眉_显示内容"_s));
    AddMarginLine(margins, 1, controls, u"页脚"_s, u"起始页码:"_s,
                  controls.Number(u"页脚_起始页码"_s, kStartPages, u"起始页码"_s));
    return Finished(page);
}

// Inserting at fixed positions also works with the format tab present: with that tab alone at 0,
// the first insert moves it to 1 and the second to 2, which is FormatTab again.
void AddSettingsTabs(QTabWidget& tabs)
{
    tabs.insertTab(PaperTab, NewPaperPage(), u"纸张"_s);
    tabs.insertTab(PageTab, NewPagePage(), u"页面"_s);
}

} // namespace

TReportAdjuster::TReportAdjuster(const std::vector<ListedReport>& reports, const QString& currentFile, QWidget* parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget)
{
    setWindowTitle(u"报表调整"_s);
    AddSettingsTabs(*m_tabs);
    // The page is given m_changes, a member that is destroyed before the QWidget base deletes the
    // child widgets.
    m_tabs->addTab(new TemplateFormatPage(reports, currentFile, m_changes), u"报表格式"_s);
    m_tabs->setCurrentIndex(PageTab);

    auto* buttons = new QDialogButtonBox;
    QPushButton* restore = buttons->addButton(u"恢复默认值"_s, QDialogButtonBox::ResetRole);
    // Buttons in a dialog are auto-default, so Enter would otherwise press this one while it has
    // the focus.
    restore->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, [this] { RunGuarded([this] { RestoreDefaults(); }); });
    buttons->addButton(u"确 定"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u"取 消"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this, buttons] {
        // Enter presses the default button without moving the focus, so a number still being typed
        // would not be taken or refused before Confirm.
        buttons->setFocus(); // ends what is being typed
        RunGuarded([this] { m_changes.Confirm(); });
        accept();
    });
    // The page must not write, as it loses the focus, to changes that are gone.
    connect(this, &QDialog::finished, this, [this] { delete m_tabs->widget(FormatTab); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    m_tabs->setFocus();
    resize(1060, sizeHint().height());
}

// On the format tab this concerns the template alone; on either settings tab it resets and
// rebuilds both.
void TReportAdjuster::RestoreDefaults()
{
    const int tab = m_tabs->currentIndex();
    if (tab == FormatTab) {
        static_cast<TemplateFormatPage*>(m_tabs->currentWidget())->RestoreTemplate();
        return;
    }
    m_changes.RestoreDefaultSettings();
    // The higher position goes first. Deleting the paper tab first would move the page tab to 0
    // and the format tab to 1, and the second delete would then hit the format tab.
    delete m_tabs->widget(PageTab);
    delete m_tabs->widget(PaperTab);
    AddSettingsTabs(*m_tabs);
    // Deleting the tabs has moved the selection, so the tab the user was on is chosen again.
    m_tabs->setCurrentIndex(tab);
}

} // namespace kovalt
