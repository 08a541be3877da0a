/*
 * Edits the formula of a bill as one line of text, helped by a keypad and a list of named bases
 * with their present amounts. Keys and double-clicked bases go into the box at its cursor, so
 * typing and clicking can be mixed; the helper widgets refuse the focus to keep it there. The
 * amounts are read when the dialog opens and again after a calculation started from it. Accepting
 * returns the text with its brackets normalised, and nothing here parses the formula.
 */
#include "views/bills/dialogs/exprs_editor.h"

#include "foundation/messages/guarded.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_data.h"
#include "model/formulas/formula_functions.h"
#include "model/formulas/formula_values.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/project_frame.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace kovalt {

namespace {

constexpr QStringView kBackspace = u"BackSpace";
constexpr QStringView kClear = u"C";
constexpr int kKeypadColumns = 4;
// Listed row by row for a grid of kKeypadColumns. BackSpace has to stay last, because MakeKeypad()
// stretches it over the rest of its row without counting the extra cells.
constexpr QStringView kKeys[] = {u"7", u"8", u"9", u"/", u"4", u"5", u"6", u"*",  u"1", u"2",   u"3",
                                 u"-", u"0", u".", u"%", u"+", u"(", u")", u"{}", u"=", kClear, kBackspace};
constexpr QSize kKeySize(44, 36);

// These bases are listed with “-” in place of an amount, and no value is asked for them. They can
// still be inserted like the others.
constexpr int kBasesWithoutAmount[] = {Function::SafetyFeeBase, Function::LabourDays, Function::Electricity,
                                       Function::CodedBillsLessEquipment};

} // namespace

TKvExprsEditor::TKvExprsEditor(ProjectFrame& frame, const QString& text, int billId)
    : QDialog(&frame.Widget())
    , m_frame(frame)
    , m_billId(billId)
    , m_edit(new QLineEdit(text, this))
    , m_bases(new QTreeWidget(this))
{
    setWindowTitle(u"表达式编辑器"_s);
    resize(700, 480);

    m_bases->setHeaderLabels({u"计算基数"_s, u"基数金额"_s});
    m_bases->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_bases->setRootIsDecorated(false);
    m_bases->setFocusPolicy(Qt::NoFocus);
    m_bases->header()->setStretchLastSection(false);
    m_bases->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_bases->header()->resizeSection(1, 130);
    connect(m_bases, &QTreeWidget::itemDoubleClicked, this,
            [this](const QTreeWidgetItem* base) { m_edit->insert(u'{' + base->text(0) + u'}'); });
    ListBases();

    auto* note =
        new QLabel(u"说明：以上基数在造价书调用时不含本身及本部分/本章带基数计算（即列式中有“=”）的费用。"_s, this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(u"确认"_s, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(u"取消"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(u"表达式:"_s, this));
    top->addWidget(m_edit);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_bases, 1);
    middle->addLayout(MakeKeypad());
    auto* bottom = new QHBoxLayout;
    // With real-time calculation on, the hint and its button are left out.
    if (!frame.Project().IsRealTimeCalc())
        bottom->addWidget(MakeCalculateHint());
    bottom->addWidget(buttons, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(note);
    layout->addLayout(bottom);
    m_edit->setFocus();
}

QString TKvExprsEditor::Expression() const
{
    // text() returns a copy, so the box keeps what was typed. “（1+2）*3” comes back as “(1+2)*3”;
    // other full-width characters pass unchanged.
    return m_edit->text().replace(u'（', u'(').replace(u'）', u')');
}

// exec() shows the dialog through this virtual method, which makes it the place to act after the
// base class has set the focus.
void TKvExprsEditor::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // A dialog selects the text of its first box, and the first key would replace it.
    m_edit->end(false);
}

QLayout* TKvExprsEditor::MakeKeypad()
{
    auto* keypad = new QGridLayout;
    keypad->setSpacing(4);
    int index = 0;
    for (const QStringView key : kKeys) {
        auto* button = new QToolButton(this);
        button->setText(key.toString());
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(kKeySize);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this, [this, key] { PressKey(key.toString()); });
        // Taken before the call below, where index++ would otherwise clash with a second read of
        // index. BackSpace has index 21, which is row 5, column 1, so it spans 4 - 1 = 3 columns;
        // other keys take one.
        const int column = index % kKeypadColumns;
        keypad->addWidget(button, index++ / kKeypadColumns, column, 1, key == kBackspace ? kKeypadColumns - column : 1);
    }
    keypad->setRowStretch(keypad->rowCount(), 1);
    return keypad;
}

QWidget* TKvExprsEditor::MakeCalculateHint()
{
    auto* panel = new QWidget(this);
    auto* calculate = new QToolButton(panel);
    calculate->setText(u"∑"_s);
    calculate->setToolTip(u"造价计算"_s);
    calculate->setFocusPolicy(Qt::NoFocus);
    connect(calculate, &QToolButton::clicked, this, [this] {
        RunGuarded([this] {
            // The calculation comes first, so that the list picks up the new amounts.
            m_frame.CalculateAll();
            ListBases();
        });
    });
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins({});
    layout->addWidget(new QLabel(u"未开启实时计算，请点击\"∑\"刷新金额。"_s, panel));
    layout->addWidget(calculate);
    return panel;
}

void TKvExprsEditor::PressKey(const QString& key)
{
    if (key == kBackspace)
        m_edit->backspace();
    else if (key == kClear)
        m_edit->clear();
    else
        m_edit->insert(key);
}

void TKvExprsEditor::ListBases()
{
    const TKvProject& project = m_frame.Project();
    // Makes the method repeatable: a refresh would otherwise add the bases a second time.
    m_bases->clear();
    for (const NamedFunction& base : OfferedFunctions(project.GetProjType())) {
        QString amount = u"-"_s;
        if (std::ranges::count(kBasesWithoutAmount, base.number) == 0) {
            // The amount is worked out for the bill being edited, so the same base can show
            // another figure for another bill. It is rounded to the project's total price digit
            // before it is formatted.
            const double value = project.BillsData().Values().GetFormulaValue(base.number, m_billId);
            amount =
                FormatFloat(project.GetTotalPriceFormat(), RoundToDigits(value, project.Digits().GetTotalPriceDigit()));
        }
        auto* row = new QTreeWidgetItem(m_bases, {base.name.toString(), amount});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

std::optional<QString> EditBaseExpression(ProjectFrame& frame, const QString& text, int billId)
{
    TKvExprsEditor editor(frame, text, billId);
    // An accepted empty box gives an empty string, which is not the same as the missing value
    // after a cancel.
    return editor.exec() == QDialog::Accepted ? std::optional(editor.Expression()) : std::nullopt;
}

} // namespace kovalt
