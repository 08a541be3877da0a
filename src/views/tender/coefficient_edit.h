#pragma once

#include <QAbstractSpinBox>

#include <optional>

namespace kovalt {

/// A box for a coefficient that may also be left empty: its arrows move it by 0.01, and an empty one starts at 1.
class CoefficientEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit CoefficientEdit(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    /// Null while it is empty or holds no number.
    std::optional<double> Value() const;

    void stepBy(int steps) override;

signals:
    /// Enter was pressed in it.
    void Entered();
    /// Typed, pasted or stepped.
    void Changed(const QString& text);

protected:
    QValidator::State validate(QString& input, int& position) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kovalt
