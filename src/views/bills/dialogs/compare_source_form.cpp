/*
 * Lets the user pick or type the project file to compare with, and loads it into the project of
 * the window that last showed the chooser. One modeless form is reused: each call points it at a
 * frame, and the file chosen earlier stays in it. Picking and typing both end in m_fileName, which
 * is what gets loaded; the text box only shows it. After a successful load the bills view is told
 * to show the comparison.
 */
#include "views/bills/dialogs/compare_source_form.h"

#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "gather/compare/comparison_project.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "views/bills/bills_view.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"
#include "views/gather/project_file_picker.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kovalt {

TGetSourceForm::TGetSourceForm(QWidget* parent)
    : QDialog(parent)
    , m_file(new QLineEdit)
{
    setObjectName(u"TGetSourceForm"_s);
    setWindowTitle(u"对照项目"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    m_file->setObjectName(u"edtCompare"_s);
    m_file->setPlaceholderText(u"点击“...”选择项目，或输入项目文件的路径"_s);
    m_file->setMinimumWidth(360);
    auto* browse = new QToolButton;
    browse->setText(u"..."_s);
    OnClick(browse, [this] { Browse(); });

    auto* file = new QHBoxLayout;
    file->addWidget(m_file, 1);
    file->addWidget(browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"请选择一个项目文件，系统会将您所选择项目的数量、单价\n"
                                 u"载入到清单界面，以方便同当前项目的数量、单价进行对比。"_s));
    layout->addLayout(file);
    layout->addWidget(CreateKeyedOkCancel(*this, [this] { return Load(); }));
}

void TGetSourceForm::SetFrame(ProjectFrame& frame)
{
    m_frame = &frame;
    // m_frame is a plain pointer and does not notice when the window goes. This guarded pointer
    // turns null then, so test it before each use of m_frame.
    m_frameWidget = &frame.Widget();
}

void TGetSourceForm::Browse()
{
    if (!m_frameWidget)
        return;
    PickedProjectFile picked;
    if (!BrowseProjectFile(this, m_frame->GetWorkspace().Catalogue(), picked))
        return;
    if (!IsUsable(picked.fileName, picked.sectionName))
        return;
    m_fileName = picked.fileName;
    // The box shows project and section names, not a path. setText() also resets the box's
    // modified flag, so Load() keeps m_fileName and does not take this caption for a typed path.
    m_file->setText(picked.buildProjectName + u'\\' + picked.sectionName);
}

bool TGetSourceForm::IsUsable(const QString& fileName, const QString& shownName)
{
    if (!QFileInfo::exists(fileName)) {
        WarningMessageBox(u"文件[%1]不存在！"_s.arg(shownName), u"警告"_s);
        return false;
    }
    if (!IsProjectFile(fileName)) {
        WarningMessageBox(u"文件[%1]不是有效的Kovalt项目文件！"_s.arg(shownName), u"警告"_s);
        return false;
    }
    return true;
}

bool TGetSourceForm::Load()
{
    // The project window that showed the chooser has been closed since.
    if (!m_frameWidget)
        return true;
    // A path typed over the chosen project, or into the empty box, stands for the file.
    if (m_file->isModified()) {
        const QString typed = NormalizePath(m_file->text().trimmed());
        if (!typed.isEmpty() && !IsUsable(typed, typed))
            return false;
        // An emptied box clears the earlier choice too, and the check below then asks for a file.
        m_fileName = typed;
        m_file->setModified(false);
    }
    // A picked file is tested again here, because it can disappear between browsing and OK.
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName)) {
        ShowHintMessage(u"请选择对照项目文件！"_s);
        return false;
    }
    const TKvWaitCursor wait;
    if (!LoadComparisonProject(m_frame->Project(), m_fileName))
        return false;
    if (auto* bills = m_frame->View<TKvBillsView>())
        bills->SetShowComparison(true);
    return true;
}

void ShowCompareSource(ProjectFrame& frame)
{
    // The form is a child of the main window and is deleted with it. The pointer is then null, and
    // the next call makes a new form.
    static QPointer<TGetSourceForm> form;
    if (!form)
        form = new TGetSourceForm(frame.Widget().window());
    form->SetFrame(frame);
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace kovalt
