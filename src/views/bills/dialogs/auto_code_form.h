#pragma once

#include <QDialog>

class QLineEdit;

namespace kovalt {

/// Asks how the children of a bill are to be numbered.
class TKvAutoCodeForm : public QDialog
{
    Q_OBJECT

public:
    TKvAutoCodeForm(const QString& prefix, const QString& start, QWidget* parent = nullptr);

    QString Prefix() const;
    /// Digits; their count is the width of every number.
    QString Start() const;

private:
    void UpdatePreview();

    QLineEdit* m_prefix;
    QLineEdit* m_start;
    QLineEdit* m_preview;
};

} // namespace kovalt
