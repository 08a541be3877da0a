/*
 * Offers the standard lists of the project's type in a combo box and shows the opened ones in a
 * stack of sheets. Each combo entry carries its file path as item data; ChooseFile passes it to
 * OpenLibSheet, which creates a sheet once per path and afterwards only raises it. Nothing is read
 * until the first show event.
 */
#include "views/bills/library/bills_lib_form.h"

#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/bills/library/bills_lib_view.h"

#include <QComboBox>
#include <QFileInfo>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kovalt {

namespace {

/// The next project starts with the list that was chosen last.
int g_lastChosen = 0;

QString TitleOf(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

} // namespace

TKvBillsLibForm::TKvBillsLibForm(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_files(new QComboBox(this))
    , m_sheets(new QStackedWidget(this))
{
    m_files->setToolTip(u"标准项目表(双击添加项目)"_s);
    m_files->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_files, &QComboBox::activated, this, [this](int index) { RunGuarded([&] { ChooseFile(index); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_files);
    layout->addWidget(m_sheets, 1);
}

TBillsLibView* TKvBillsLibForm::CurrentSheet() const
{
    return static_cast<TBillsLibView*>(m_sheets->currentWidget());
}

TBillsLibView& TKvBillsLibForm::OpenLibSheet(const QString& path)
{
    // The stack itself records which lists are open, so a path must be spelled the same to match
    // its sheet.
    const auto sheets = m_sheets->findChildren<TBillsLibView*>();
    const auto found = std::ranges::find(sheets, path, [](const auto* open) { return open->Library().FileName(); });
    TBillsLibView* sheet = found != sheets.end() ? *found : nullptr;
    if (!sheet) {
        const ProgressScope progress(100, u"正在处理，请稍候>>>"_s);
        StepProgress(20, u"第一次使用“%1”，正在创建..."_s.arg(TitleOf(path)));
        sheet = new TBillsLibView(Frame(), path);
        m_sheets->addWidget(sheet);
    }
    m_sheets->setCurrentWidget(sheet);
    setFocusProxy(sheet);
    return *sheet;
}

void TKvBillsLibForm::showEvent(QShowEvent* event)
{
    ProjectView::showEvent(event);
    // The flag is set before loading, so a first load that fails is not repeated at the next show.
    if (!std::exchange(m_wasShown, true))
        RunGuarded([this] { LoadLibList(); });
}

void TKvBillsLibForm::LoadLibList()
{
    for (const QString& path : GetConfigInfo().GetStandardLibs(Project().GetProjTypeName()))
        m_files->addItem(TitleOf(path), path);
    if (m_files->count() == 0)
        return;
    // The remembered value is a position, not a path: a 3 left by a project with five lists
    // becomes 0 where there are two. Setting the index in code does not emit activated, hence the
    // direct call to ChooseFile.
    m_files->setCurrentIndex(g_lastChosen < m_files->count() ? g_lastChosen : 0);
    ChooseFile(m_files->currentIndex());
}

void TKvBillsLibForm::ChooseFile(int index)
{
    const QString path = m_files->itemData(index).toString();
    if (!QFileInfo::exists(path))
        return ShowWarningMessage(u"项目表文件[%1]不存在"_s.arg(path));
    const TKvWaitCursor wait;
    OpenLibSheet(path);
    // Reached only once the sheet is open, so a missing file is not remembered.
    g_lastChosen = index;
}

} // namespace kovalt
