#pragma once

#include "reporting/catalogue/report_manager.h"
#include "reporting/catalogue/template_editor.h"

#include <QDialog>

class QTabWidget;

namespace kovalt {

/// Page setup: the paper and print settings of all reports, and the format of each. Changes are written as they are
/// made, and taken back unless the dialog is confirmed.
class TReportAdjuster : public QDialog
{
    Q_OBJECT

public:
    TReportAdjuster(const std::vector<ListedReport>& reports, const QString& currentFile, QWidget* parent = nullptr);

private:
    void RestoreDefaults();

    SetupChanges m_changes;
    QTabWidget* m_tabs;
};

} // namespace kovalt
