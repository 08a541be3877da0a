#pragma once

#include "views/common/project_view.h"

class QComboBox;
class QStackedWidget;

namespace kovalt {

class TBillsLibView;

/// The page of the tool pane that offers the standard item lists (清单范本, 项目表) of the project's type.
/// It opens the list that was chosen last when it is first shown.
class TKvBillsLibForm : public ProjectView
{
    Q_OBJECT

public:
    explicit TKvBillsLibForm(ProjectFrame& frame, QWidget* parent = nullptr);

    /// Null while no list is open.
    TBillsLibView* CurrentSheet() const;
    /// Brings the sheet of that file to the front, reading the file the first time.
    TBillsLibView& OpenLibSheet(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadLibList();
    void ChooseFile(int index);

    QComboBox* m_files;
    QStackedWidget* m_sheets;
    bool m_wasShown = false;
};

} // namespace kovalt
