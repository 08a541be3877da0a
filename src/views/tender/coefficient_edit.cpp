#include "views/tender/coefficient_edit.h"

#include "controls/widgets/figure_box.h"
#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kovalt {
namespace {

constexpr double kStep = 0.01;
constexpr int kStepDecimals = 2;

} // namespace

CoefficientEdit::CoefficientEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setAccelerated(true);
    TakeFigures(*lineEdit());
    connect(lineEdit(), &QLineEdit::textEdited, this, &CoefficientEdit::Changed);
    // A formula has become its figure by now, or the refused text the figure it replaced.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { emit Changed(Text()); });
}

QString CoefficientEdit::Text() const
{
    return lineEdit()->text();
}

void CoefficientEdit::SetText(const QString& text)
{
    lineEdit()->setText(text);
}

std::optional<double> CoefficientEdit::Value() const
{
    const auto value = TryStrToFloat(Text().trimmed());
    return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
}

void CoefficientEdit::stepBy(int steps)
{
    const std::optional<double> value = Value();
    double next = 1;
    if (value && (steps > 0 || *value > 0))
        next = static_cast<double>(RoundExtendedTo(-kStepDecimals, RoundMode::Nearest, *value + steps * kStep));
    else if (value)
        next = *value;
    SetText(FloatToStr(next));
    emit Changed(Text());
}

QValidator::State CoefficientEdit::validate(QString&, int&) const
{
    // Nothing typed is dropped: the box works out or refuses the whole text when it is left.
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled CoefficientEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void CoefficientEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit Entered();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

} // namespace kovalt
