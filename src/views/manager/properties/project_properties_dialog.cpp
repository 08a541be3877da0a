/*
 * Shows the project's properties on tabbed pages and applies them once the dialog is accepted. The
 * pages edit one local ProjectSettings, so the project stays as it was until ApplyTo. Check first
 * collects input that is still being typed, then has the settings judge it, and for a refused
 * figure GoTo opens the page that holds it.
 */
#include "views/manager/properties/project_properties_dialog.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "views/common/pending_edit.h"
#include "views/common/project_view.h"
#include "views/manager/properties/settings_page.h"
#include "views/manager/properties/settings_pages.h"
#include "views/manager/property_grid.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kovalt {
namespace {

class TKvProjectProportiesForm : public QDialog
{
public:
    TKvProjectProportiesForm(const TKvProject& project, ProjectSettings& settings, QWidget* parent);

private:
    bool Check();
    void GoTo(Figure figure);

    // Belongs to the caller and must outlive the dialog, whose pages hold references into it.
    ProjectSettings& m_settings;
    QTabWidget* m_pages = new QTabWidget;
    PropertyGrid* m_otherFees;
};

TKvProjectProportiesForm::TKvProjectProportiesForm(const TKvProject& project, ProjectSettings& settings,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_otherFees(CreateOtherFeesPage(settings))
{
    setWindowTitle(u"项目属性"_s);
    setMinimumWidth(660);
    m_pages->addTab(CreateGeneralPage(settings, project.GetProjType()), u"基本信息"_s);
    m_pages->addTab(CreateRoadPage(settings), u"属性参数"_s);
    m_pages->addTab(CreateCalculationPage(settings), u"计算参数"_s);
    m_pages->addTab(CreateDigitsPage(settings, project.GetItemCaption()), u"小数位数"_s);
    if (project.IsProposalEstimate())
        m_pages->addTab(CreateEstimatePage(settings), u"估算参数"_s);
    m_pages->addTab(CreateAdvancedPage(settings, project.GetProjType()), u"高级"_s);
    // It comes into sight only when one of its figures is refused.
    m_pages->setTabVisible(m_pages->addTab(m_otherFees, u"其他取费"_s), false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(CreateKeyedOkCancel(*this, [this] { return Check(); }));
}

bool TKvProjectProportiesForm::Check()
{
    // Typed input has to reach the settings before they are checked. Date edits are spin boxes
    // too, so interpretText covers them as well.
    m_otherFees->SetEditing(false);
    for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>())
        box->interpretText();
    const auto invalid = m_settings.Check();
    if (invalid) {
        ShowWarningMessage(invalid->message);
        GoTo(invalid->figure);
    }
    return !invalid;
}

void TKvProjectProportiesForm::GoTo(Figure figure)
{
    QWidget* control = findChild<QWidget*>(SettingsPage::FigureName(figure));
    // A grid row wins over a control with the figure's name: RoadLength has both, and leads to the
    // grid.
    if (const auto row = OtherFeesRowOf(figure)) {
        control = m_otherFees;
        m_otherFees->Selection().SetCurrent({PropertyGrid::kValueCol, *row});
    }
    // Nothing happens if the figure has no control. Otherwise the page is made visible first,
    // since the tab of the other fees starts hidden.
    for (int index = 0; control && index < m_pages->count(); ++index) {
        if (m_pages->widget(index)->isAncestorOf(control)) {
            m_pages->setTabVisible(index, true);
            m_pages->setCurrentIndex(index);
            control->setFocus();
        }
    }
}

} // namespace

void ShowProjectProportiesForm(ProjectFrame& frame)
{
    // Comes before the settings are read, so that they include texts still pending in the frame.
    StorePendingTexts(frame.Widget());

    ProjectSettings settings = ProjectSettings::Of(frame.Project());
    // The dialog is a temporary and is gone after this condition, while the settings it refers to
    // live on for ApplyTo.
    if (TKvProjectProportiesForm(frame.Project(), settings, &frame.Widget()).exec() != QDialog::Accepted)
        return;

    const TKvWaitCursor wait;
    settings.ApplyTo(frame.Project());
    frame.GetWorkspace().Catalogue().Save();
    // The views come last, so that they work from the updated project.
    for (ProjectView* view : frame.Widget().findChildren<ProjectView*>())
        view->ApplyOptions();
}

} // namespace kovalt
