/*
 * Lays out captions and controls in a grid and ties each control to a value by reference, so a
 * change in the control is stored at once. The order of the Add calls is the order on the page,
 * with m_nextPlace counting the places used. Line edits are also remembered beside their values,
 * which lets Reload show values that were changed elsewhere. The values must stay at their
 * addresses as long as the page lives.
 */
#include "views/manager/properties/settings_page.h"

#include "controls/widgets/figure_box.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kovalt {

SettingsPage::SettingsPage(ProjectSettings& settings, int columns)
    : m_settings(settings)
    , m_grid(new QGridLayout)
    , m_columns(columns)
{
    m_grid->setHorizontalSpacing(10);
    // Each page column takes two grid columns, the caption and then the field, and only the field
    // stretches.
    for (int column = 0; column < columns; ++column)
        m_grid->setColumnStretch(2 * column + 1, 1);
    // A single column of short figures keeps to the left half.
    if (columns == 1)
        m_grid->setColumnStretch(2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addLayout(m_grid);
    layout->addStretch();
}

QString SettingsPage::FigureName(Figure figure)
{
    return u"figure%1"_s.arg(static_cast<int>(figure));
}

void SettingsPage::AddField(const QString& label, QWidget* field)
{
    // With two columns, place 3 gives row 1, column 1, so the caption goes to grid column 2 and
    // the field to 3.
    const auto [row, column] = std::div(m_nextPlace++, m_columns);
    auto* caption = new QLabel(label);
    caption->setIndent(column > 0 ? 12 : 0);
    m_grid->addWidget(caption, row, 2 * column);
    m_grid->addWidget(field, row, 2 * column + 1);
}

void SettingsPage::AddLine(QWidget* widget)
{
    // Rounds up to the first row that is still empty: with two columns and m_nextPlace 3, the
    // widget takes row 2 and the next place is 6.
    const int row = (m_nextPlace + m_columns - 1) / m_columns;
    m_grid->addWidget(widget, row, 0, 1, -1);
    m_nextPlace = (row + 1) * m_columns;
}

QLineEdit* SettingsPage::AddEdit(const QString& label, const QString& name, QString& value,
                                 std::optional<FigureKind> figure)
{
    auto* edit = new QLineEdit(value);
    edit->setObjectName(name);
    if (figure) {
        edit->setAlignment(Qt::AlignRight);
        TakeFigures(*edit, *figure);
    }
    connect(edit, &QLineEdit::textChanged, this, [&value](const QString& text) { value = text; });
    m_edits.emplace_back(edit, &value);
    AddField(label, edit);
    return edit;
}

QComboBox* SettingsPage::AddCombo(const QString& label, const QString& name, QString& value, const QStringList& items)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // A value that is not among the items gives index -1, which clears the text. The stored text
    // must therefore be set after the index.
    combo->setCurrentIndex(combo->findText(value));
    combo->setEditText(value);
    // Combo boxes are not kept in m_edits, so Reload does not refresh them.
    connect(combo, &QComboBox::editTextChanged, this, [&value](const QString& text) { value = text; });
    AddField(label, combo);
    return combo;
}

QLineEdit* SettingsPage::AddText(const QString& label, const QString& key, std::optional<FigureKind> figure)
{
    return AddEdit(label, key, m_settings.texts.at(key), figure);
}

void SettingsPage::AddChoice(const QString& label, const QString& key, const QStringList& items)
{
    AddCombo(label, key, m_settings.texts.at(key), items);
}

QLineEdit* SettingsPage::AddFigure(const QString& label, Figure figure)
{
    return AddEdit(label, FigureName(figure), m_settings.figures.at(figure), FigureKind::Decimal);
}

void SettingsPage::AddFigureChoice(const QString& label, Figure figure, const QStringList& items)
{
    // The line edit exists because AddCombo makes the box editable.
    QLineEdit* edit = AddCombo(label, FigureName(figure), m_settings.figures.at(figure), items)->lineEdit();
    edit->setAlignment(Qt::AlignRight);
    TakeFigures(*edit);
}

void SettingsPage::AddDate(const QString& label, DateTime& date)
{
    auto* edit = new QDateEdit(date.Date());
    edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    edit->setCalendarPopup(true);
    connect(edit, &QDateEdit::dateChanged, this, [&date](QDate chosen) { date = DateTime::FromDate(chosen); });
    AddField(label, edit);
}

QCheckBox* SettingsPage::AddSwitch(const QString& caption, bool& on)
{
    auto* box = new QCheckBox(caption);
    // Set before connecting, so that only later changes are written.
    box->setChecked(on);
    connect(box, &QCheckBox::toggled, this, [&on](bool checked) { on = checked; });
    AddLine(box);
    return box;
}

void SettingsPage::Reload() const
{
    for (const auto& [edit, value] : m_edits) {
        // Equal texts are skipped, because setText would move the cursor. A changed text passes
        // through the edit's handler, which stores the same value again.
        if (edit->text() != *value)
            edit->setText(*value);
    }
}

void SettingsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Another page may have changed a shared value meanwhile, such as the route length, which the
    // grid of other fees edits too.
    Reload();
}

} // namespace kovalt
