#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

namespace kovalt {

/// Asks before an import that replaces the project's bills and, for the 08-1 import, whose table it reads.
class TKvImportHintForm : public QDialog
{
    Q_OBJECT

public:
    /// The buttons' tags, which are the result.
    enum Kind { Kovalt = 0, Pelmora = 1, Qrvn = 2, Drawing = 3 };
    /// -2 asks whether drawing quantities are wanted, -1 is a plain confirmation, any other value picks the table.
    static constexpr int kAskDrawings = -2;
    static constexpr int kConfirmOnly = -1;

    TKvImportHintForm(int mode, QWidget* parent);
    /// The tag of the chosen button.
    int Choice() const;

private:
    QButtonGroup* m_kinds;
};

/// Nothing on 取消.
std::optional<int> AskImportHint(int mode, QWidget* parent);

/// One line of an import report.
struct ImportReportEntry
{
    enum Kind { MissingMix = 0, AdjustmentFailed = 2, RationFailed = 3 };
    /// A Kind, or else the code of a resource added with too little information.
    int kind = 0;
    QString text;
};

/// The report of an import, or the import tips when there is nothing to report.
class TKvImportTipForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKvImportTipForm(QWidget* parent);
    void ShowReport(const QStringList& lines);

    static QString ReportLine(const ImportReportEntry& entry);

protected:
    void done(int result) override;

private:
    QLabel* m_caption;
    QPlainTextEdit* m_tips;
    QPlainTextEdit* m_report;
    bool m_reportMode = false;
};

/// Shows nothing for an empty list; the list is cleared.
void ShowImportReport(std::vector<ImportReportEntry>& entries, QWidget* parent);

} // namespace kovalt
