#include "views/tender/coefficient_edit.h"

#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace kovalt {
namespace {

constexpr double kStep = 0.01;
constexpr int kStepDecimals = 2;

} // namespace

CoefficientEdit::CoefficientEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
{
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, &CoefficientEdit::Changed);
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

QValidator::State CoefficientEdit::validate(QString& input, int&) const
{
    // Digits with at most one point.
    static const QRegularExpression kDecimal(u"^\\d*\\.?\\d*$"_s);
    return kDecimal.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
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
