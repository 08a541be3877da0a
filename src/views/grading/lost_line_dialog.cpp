/*
 * Builds a small modal dialog on the stack, runs it, and turns its radio buttons and count box
 * into a LostLines value for the caller. Two things must hold before a value comes back: the
 * dialog was accepted, and the count parses as an int. The two mark boxes are for display and are
 * not read back.
 */
#include "views/grading/lost_line_dialog.h"

#include "controls/widgets/figure_box.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalt {

std::optional<LostLines> ExecuteLostLineDialog(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"TKvCustomSetErrorForm"_s);
    dialog.setWindowTitle(u"漏行设置"_s);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    auto* before = new QRadioButton(u"漏前项"_s);
    before->setObjectName(u"rbLostPre"_s);
    // One kind is checked from the start. The buttons become exclusive once the layout gives them
    // the same parent, so the code below can rely on one being chosen.
    before->setChecked(true);
    auto* after = new QRadioButton(u"漏后项"_s);
    after->setObjectName(u"rbLostNext"_s);
    auto* children = new QRadioButton(u"漏子项"_s);
    children->setObjectName(u"rbLostChild"_s);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(before);
    kinds->addWidget(after);
    kinds->addWidget(children);

    auto* count = new QLineEdit;
    count->setObjectName(u"edtLostLineCount"_s);
    TakeFigures(*count, FigureKind::Whole);
    auto* standard = new QLineEdit(u"1"_s);
    standard->setObjectName(u"edtStdMark"_s);
    standard->setEnabled(false);
    auto* deduction = new QLineEdit;
    deduction->setObjectName(u"edtDeductMark"_s);
    // The box is disabled because it mirrors the count: typing 3 shows 3 here, beside the fixed
    // standard mark of 1.
    deduction->setEnabled(false);
    // Each missing line costs one point.
    QObject::connect(count, &QLineEdit::textChanged, deduction, &QLineEdit::setText);

    auto* figures = new QFormLayout;
    figures->addRow(u"漏行数："_s, count);
    figures->addRow(u"标准分："_s, standard);
    figures->addRow(u"扣  分："_s, deduction);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(kinds);
    layout->addLayout(figures);
    layout->addWidget(CreateOkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    bool isNumber = false;
    const int lines = count->text().toInt(&isNumber);
    // toInt fails on an empty text and on a number too large for int. Both end like a cancel, with
    // no message.
    if (!isNumber)
        return std::nullopt;
    // With one button always checked, two tests are enough and the last kind is what remains.
    const GradeError kind = before->isChecked()     ? GradeError::MissingBefore
                            : children->isChecked() ? GradeError::MissingChildren
                                                    : GradeError::MissingAfter;
    return LostLines{kind, lines};
}

} // namespace kovalt
