#pragma once

#include <QDialog>

#include <optional>

class QLayout;
class QLineEdit;
class QTreeWidget;

namespace kovalt {

class ProjectFrame;

/// Builds the formula of a bill's amount from the bases that the project offers, and a keypad.
class TKvExprsEditor : public QDialog
{
    Q_OBJECT

public:
    TKvExprsEditor(ProjectFrame& frame, const QString& text, int billId);

    /// With plain brackets for full-width ones.
    QString Expression() const;

    void setVisible(bool visible) override;

private:
    QLayout* MakeKeypad();
    QWidget* MakeCalculateHint();
    void PressKey(const QString& key);
    void ListBases();

    ProjectFrame& m_frame;
    int m_billId;
    QLineEdit* m_edit;
    QTreeWidget* m_bases;
};

/// Nothing when the user cancels.
std::optional<QString> EditBaseExpression(ProjectFrame& frame, const QString& text, int billId);

} // namespace kovalt
