/*
 * Offers the project's ration libraries in a combo box and makes the chosen one active. The box
 * follows the project's signals: a change of the list fills it anew, and a change of the active
 * library only moves the shown entry. The button runs the libraries dialog on a LibrarySelection,
 * which is applied to the project when the dialog is accepted.
 */
#include "views/libraries/rations/ration_lib_selector.h"

#include "foundation/messages/guarded.h"
#include "model/rations/choosing/library_selection.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "platform/strings.h"
#include "views/libraries/rations/ration_libs_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QToolButton>

namespace kovalt {
namespace {

constexpr int kListWidth = 170;

} // namespace

TKvRationLibManageFrm::TKvRationLibManageFrm(TKvProjectRationLibs& libs, QWidget* parent)
    : QWidget(parent)
    , m_libs(libs)
    , m_combo(new QComboBox)
{
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setMinimumWidth(kListWidth);
    m_combo->setMaximumWidth(2 * kListWidth);
    m_combo->setFocusPolicy(Qt::TabFocus);
    auto* manage = new QToolButton;
    manage->setText(u"定额库"_s);
    manage->setToolTip(u"管理定额库"_s);
    manage->setIcon(QIcon::fromTheme(u"server-database"_s));
    manage->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    manage->setAutoRaise(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    layout->addWidget(manage);
    layout->addWidget(m_combo);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    connect(manage, &QToolButton::clicked, this, [this] { RunGuarded([this] { Manage(); }); });
    // Qt emits activated only for a choice by the user, so the index set in ShowActiveLib does not
    // come back here as a new choice.
    connect(m_combo, &QComboBox::activated, this,
            [this] { RunGuarded([this] { m_libs.SetActiveLib(m_combo->currentData().toInt()); }); });
    connect(&libs, &TKvProjectRationLibs::ListChanged, this, &TKvRationLibManageFrm::Fill);
    connect(&libs, &TKvProjectRationLibs::NewLibOpened, this, &TKvRationLibManageFrm::Fill);
    connect(&libs, &TKvProjectRationLibs::ActiveLibChanged, this, &TKvRationLibManageFrm::ShowActiveLib);
    Fill();
}

void TKvRationLibManageFrm::Fill()
{
    m_combo->clear();
    for (const TKvProjectRationLib* lib : m_libs.Libs()) {
        // A library must be both selected and opened to be offered. Its ID travels as item data,
        // by which the entry is found again.
        if (lib->IsSelected() && lib->IsOpened())
            m_combo->addItem(lib->GetLibName(), lib->ID());
    }
    ShowActiveLib();
}

void TKvRationLibManageFrm::ShowActiveLib()
{
    // findData returns -1 if the active library is not among the entries, and the first entry is
    // shown then. In an empty box index 0 selects nothing. Only the display changes, not the
    // project.
    m_combo->setCurrentIndex(std::max(0, m_combo->findData(m_libs.ActiveLibID())));
}

void TKvRationLibManageFrm::Manage()
{
    // The dialog works on this object; on Cancel it goes out of scope without Apply.
    LibrarySelection selection(m_libs);
    if (TKvRationLibsForm(selection, this).exec() == QDialog::Accepted)
        selection.Apply();
}

} // namespace kovalt
