/*
 * Puts a search box, a choice of what to search by and the inherited grid on one page. Enter or
 * the find button runs Search, which passes the matches from the active library's book to
 * ShowRations. When the library changes, the base class calls LoadLibrary, which lists by name
 * with an empty text and leaves the box and the choice as they are.
 */
#include "views/libraries/rations/ration_search.h"

#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "libraries/rations/ration_finder.h"
#include "libraries/rations/ration_lib.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "platform/strings.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kovalt {

TfrmRationSearch::TfrmRationSearch(ProjectFrame& frame, QWidget* parent)
    : RationListPane(frame, u"添加定额"_s, parent)
    , m_text(new QLineEdit)
    , m_searchBy(new QButtonGroup(this))
{
    m_text->installEventFilter(this);
    auto* find = new QPushButton(QIcon::fromTheme(u"edit-find"_s), u"查找"_s);
    auto* replace = new QToolButton;
    // The button takes its caption, icon and enabled state from the shared action, so
    // UpdateActions governs it too.
    replace->setDefaultAction(actnReplaceRation());
    replace->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    replace->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* entry = new QHBoxLayout;
    entry->addWidget(m_text, 1);
    entry->addWidget(find);
    entry->addWidget(replace);

    auto* choices = new QHBoxLayout;
    for (const auto& [by, caption] :
         {std::pair(RationSearchBy::Name, u"按定额名称"_s), std::pair(RationSearchBy::ResourceName, u"按工料机名称"_s),
          std::pair(RationSearchBy::ResourceCode, u"按工料机代号"_s)}) {
        auto* choice = new QRadioButton(caption);
        choice->setChecked(by == RationSearchBy::Name);
        // The button ID is the enum value, which Search casts back from checkedId().
        m_searchBy->addButton(choice, static_cast<int>(by));
        choices->addWidget(choice);
    }
    choices->addStretch();

    auto* form = new QVBoxLayout;
    form->setContentsMargins(6, 6, 6, 0);
    form->addLayout(entry);
    form->addLayout(choices);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addLayout(form);
    layout->addWidget(&RationGrid(), 1);
    setFocusProxy(m_text);

    const auto search = [this] { RunGuarded([this] { Search(); }); };
    connect(find, &QPushButton::clicked, this, search);
    connect(m_text, &QLineEdit::returnPressed, this, search);
    // The base constructor has only noted which library is active, so the first list is filled
    // here, once the grid is in place.
    TfrmRationSearch::LoadLibrary();
}

bool TfrmRationSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::FocusIn) {
        // Coming back from another program or from the box's own menu starts no new search.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only the text goes; the rows of the last search stay until the next one.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_text->clear();
    }
    return RationListPane::eventFilter(watched, event);
}

void TfrmRationSearch::LoadLibrary()
{
    // Without an open library the list is emptied, so no rows of the previous one remain.
    ShowRations(OpenLib() ? FindRations(OpenLib()->RationLib()->Book(), RationSearchBy::Name, {})
                          : std::vector<const LibRation*>());
}

void TfrmRationSearch::Search()
{
    // An active library that is not open brings a warning and leaves the rows alone. With no
    // active library at all, nothing happens.
    if (OpenLib()) {
        const auto by = static_cast<RationSearchBy>(m_searchBy->checkedId());
        ShowRations(FindRations(OpenLib()->RationLib()->Book(), by, m_text->text()));
    } else if (Project().RationLibs().ActiveLib()) {
        ShowWarningMessage(u"当前定额库无法连接，请替换为有效的定额库或者点击“计算”-“调整营改增”。"_s);
    }
}

} // namespace kovalt
