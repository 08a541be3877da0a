#pragma once

#include <QDialog>

class QTabWidget;

namespace kovalt {

class OptionPage;

/// The program-wide options. It changes nothing until ApplyOptions.
class TKvOptionForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKvOptionForm(QWidget* parent);

    /// Stays open, on the page concerned, while a setting is wrong.
    void accept() override;
    /// Stores and saves the settings. True when the decimals have changed.
    bool ApplyOptions();

private:
    QTabWidget* m_tabs;
    QList<OptionPage*> m_pages;
};

} // namespace kovalt
