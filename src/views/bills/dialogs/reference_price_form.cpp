/*
 * Lets the user switch the reference unit price on, set its range and choose how and against which
 * file to match. The settings have two homes: the show flag and the range are read from the
 * project by Init and written back by Apply, while the match mode and the file live in one static
 * record shared by all instances. That record changes as soon as the user chooses, so cancelling
 * does not undo it. ShowReferencePriceDialog keeps the needed order of Init, exec and Apply.
 */
#include "views/bills/dialogs/reference_price_form.h"

#include "data/archive/file_probes.h"
#include "foundation/messages/message_boxes.h"
#include "model/bills/page/reference_price.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/gather/project_file_picker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

/// What the user chose last, for as long as the program runs.
struct Remembered
{
    TfrmRefrencePrice::MatchMode mode = TfrmRefrencePrice::MatchMode::CodeAndName;
    QString fileName;
    // The build project name and the section name joined by a backslash. Browse sets it together
    // with fileName, so the two describe the same file.
    QString displayText;
};

// The record is made on first use and handed out by reference, so callers change it in place.
Remembered& Memory()
{
    static Remembered remembered;
    return remembered;
}

} // namespace

TfrmRefrencePrice::TfrmRefrencePrice(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_show(new QCheckBox(u"显示参照单价"_s))
    , m_group(new QGroupBox)
    , m_range(new QLineEdit(u"5"_s))
    , m_codeOnly(new QRadioButton(u"仅按编号匹配"_s))
    , m_codeAndName(new QRadioButton(u"按编号和名称匹配"_s))
    , m_usePath(new QCheckBox(u"路径   "_s))
    , m_path(new QLineEdit)
    , m_browse(new QToolButton)
{
    setObjectName(u"TfrmRefrencePrice"_s);
    setWindowTitle(u"参照单价"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    m_range->setFixedWidth(60);
    m_range->setAlignment(Qt::AlignRight);
    // This must come before the toggled handlers are connected. Otherwise each new dialog would
    // store CodeAndName and lose a remembered CodeOnly before Init reads it.
    m_codeAndName->setChecked(true);
    m_path->setReadOnly(true);
    m_path->setMinimumWidth(260);
    m_browse->setText(u"…"_s);

    auto* grid = new QGridLayout(m_group);
    grid->addWidget(new QLabel(u"浮动范围： "_s), 0, 0);
    auto* range = new QHBoxLayout;
    range->addWidget(m_range);
    range->addWidget(new QLabel(u"%"_s));
    range->addStretch();
    grid->addLayout(range, 0, 1);
    grid->addWidget(new QLabel(u"匹配方式："_s), 1, 0);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_codeOnly);
    modes->addWidget(m_codeAndName);
    modes->addStretch();
    grid->addLayout(modes, 1, 1);
    grid->addWidget(new QLabel(u"设置路径：     "_s), 2, 0);
    auto* path = new QHBoxLayout;
    path->addWidget(m_usePath);
    path->addWidget(m_path, 1);
    path->addWidget(m_browse);
    grid->addLayout(path, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_show);
    layout->addWidget(m_group);
    layout->addWidget(CreateOkCancel(*this));

    connect(m_show, &QCheckBox::clicked, this, &TfrmRefrencePrice::UpdateEnabling);
    connect(m_usePath, &QCheckBox::clicked, this, &TfrmRefrencePrice::UpdateEnabling);
    // The mode is kept at once, whether the dialog ends with 确定 or not.
    connect(m_codeOnly, &QRadioButton::toggled, this, [](bool on) {
        if (on)
            Memory().mode = MatchMode::CodeOnly;
    });
    connect(m_codeAndName, &QRadioButton::toggled, this, [](bool on) {
        if (on)
            Memory().mode = MatchMode::CodeAndName;
    });
    connect(m_browse, &QToolButton::clicked, this, &TfrmRefrencePrice::Browse);
    UpdateEnabling();
}

// The path check box is not restored, so it starts unticked each time even when a file is
// remembered.
void TfrmRefrencePrice::Init(const TKvProject& project)
{
    const ReferencePriceSettings settings = ReadReferencePrice(project);
    m_show->setChecked(settings.show);
    m_range->setText(settings.rangeText);
    m_path->setText(Memory().displayText);
    (Memory().mode == MatchMode::CodeOnly ? m_codeOnly : m_codeAndName)->setChecked(true);
    // setChecked does not emit clicked, so the enabling has to be refreshed by hand.
    UpdateEnabling();
}

// The range goes over as typed, without being parsed here. The mode and the path are no part of
// what the project receives.
void TfrmRefrencePrice::Apply(TKvProject& project) const
{
    ApplyReferencePrice(project, {.show = ShowReference(), .rangeText = m_range->text()});
}

bool TfrmRefrencePrice::ShowReference() const
{
    return m_show->isChecked();
}

bool TfrmRefrencePrice::UsePath() const
{
    return m_usePath->isChecked();
}

QString TfrmRefrencePrice::GetFileName()
{
    return Memory().fileName;
}

void TfrmRefrencePrice::UpdateEnabling()
{
    const bool shown = m_show->isChecked();
    // This reaches nested children and labels too, and it also turns the path widgets on. The two
    // lines after it must therefore come last: with m_show ticked and m_usePath not, they switch
    // the path and its button off again.
    for (QWidget* child : m_group->findChildren<QWidget*>())
        child->setEnabled(shown);
    m_path->setEnabled(shown && m_usePath->isChecked());
    m_browse->setEnabled(shown && m_usePath->isChecked());
}

void TfrmRefrencePrice::Browse()
{
    const QString& display = Memory().displayText;
    // The last backslash divides the names: A\B\C gives A\B as build project and C as section.
    // Without a backslash, as before the first choice, both start empty.
    const qsizetype split = display.lastIndexOf(u'\\');
    PickedProjectFile picked{.buildProjectName = split < 0 ? QString() : display.left(split),
                             .sectionName = split < 0 ? QString() : display.mid(split + 1)};
    if (!BrowseProjectFile(this, m_catalogue, picked))
        return;
    if (!QFile::exists(picked.fileName)) {
        WarningMessageBox(u"文件[%1]不存在！"_s.arg(picked.sectionName), u"警告"_s);
        return;
    }
    // Either kind of file will do. Each failed check returns before the record is touched, so the
    // earlier choice remains.
    if (!IsProjectFile(picked.fileName) && !IsFixedBillsFile(picked.fileName)) {
        WarningMessageBox(u"文件[%1]不是有效的Kovalt项目文件！"_s.arg(picked.sectionName), u"警告"_s);
        return;
    }
    Memory().fileName = picked.fileName;
    Memory().displayText = picked.buildProjectName + u'\\' + picked.sectionName;
    m_path->setText(Memory().displayText);
}

bool ShowReferencePriceDialog(TKvProject& project, TManageProjects& catalogue, QWidget* parent)
{
    TfrmRefrencePrice dialog(catalogue, parent);
    dialog.Init(project);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Apply(project);
    // The settings are already applied at this point, so a missing path is only reported and the
    // result is still true.
    if (dialog.UsePath() && TfrmRefrencePrice::GetFileName().isEmpty())
        ErrorMessageBox(u"文件路径不能为空！"_s, u"错误"_s);
    return true;
}

} // namespace kovalt
