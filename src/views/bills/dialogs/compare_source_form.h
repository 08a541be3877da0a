#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;

namespace kovalt {

class ProjectFrame;

/// 对照项目: chooses a project file whose quantities and unit prices the bills page shows beside the project's own.
/// There is one, beside the main window, for the project window that showed it last.
class TGetSourceForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGetSourceForm(QWidget* parent);

    void SetFrame(ProjectFrame& frame);

private:
    void Browse();
    /// True when the chooser has done its work.
    bool Load();
    /// Whether the file, picked or typed, is a project file; says why not.
    static bool IsUsable(const QString& fileName, const QString& shownName);

    ProjectFrame* m_frame = nullptr;
    QPointer<QWidget> m_frameWidget;
    QLineEdit* m_file;
    QString m_fileName;
};

/// Shows the chooser, made on first use, for that project window.
void ShowCompareSource(ProjectFrame& frame);

} // namespace kovalt
