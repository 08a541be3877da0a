#include "shell/main_window/project_windows.h"

#include "controls/widgets/tab_set.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "shell/main_window/recent_files.h"
#include "shell/project_window/project_window.h"
#include "views/common/command_table.h"

#include <QBoxLayout>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

namespace kovalt {
namespace {

constexpr QRgb kDeskColor = 0xBFBFBF;

/// Shows the user's pictures, if there are any, behind windows that do not fill it.
class Desk : public QMdiArea
{
public:
    Desk() { setBackground(QColor(kDeskColor)); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        const QSize size = viewport()->size();
        painter.drawPixmap(size.width() - m_bottom.width(), size.height() - m_bottom.height(), m_bottom);
        painter.drawPixmap(size.width() - m_top.width(), 0, m_top);
    }

private:
    QPixmap m_bottom{GetAppPath() + u"BackGround1.jpg"_s};
    QPixmap m_top{GetAppPath() + u"BackGround2.jpg"_s};
};

QMdiSubWindow* SubWindowOf(const TKvProjForm& form)
{
    return qobject_cast<QMdiSubWindow*>(form.parentWidget());
}

/// Where the section lies in the catalogue, 示例公路 / 示例清单标段, or for a file outside it, where it lies on disk.
QString PlaceOf(const TKvProjForm& form)
{
    const QString entry = RecentFileEntry(form.Project().BaseData());
    return entry.isEmpty() ? QDir::toNativeSeparators(form.GetFileName()) : RecentFileCaption(entry);
}

// Sections of different construction projects may share a name: they are then told apart by the construction
// project, or by the whole place where that too is shared.
QString DistinctName(const TKvProjForm& form, const QList<TKvProjForm*>& forms)
{
    const QString name = form.GetProjectName();
    const QString project = form.Project().GetBuildProjectName();
    const auto count = [&](auto&& alike) { return std::ranges::count_if(forms, alike); };
    QString caption = name;
    if (count([&](const TKvProjForm* other) { return other->GetProjectName() == name; }) > 1) {
        const bool projectShared =
            count([&](const TKvProjForm* other) {
                return other->GetProjectName() == name && other->Project().GetBuildProjectName() == project;
            }) > 1;
        caption = u"%1（%2）"_s.arg(name, projectShared || project.isEmpty() ? PlaceOf(form) : project);
    }
    return caption;
}

} // namespace

ProjectWindows::ProjectWindows(CommandTable& commands, QWidget* parent)
    : QWidget(parent)
    , m_commands(commands)
    , m_managerButton(new QToolButton)
    , m_tabs(new TDornTabSet(nullptr, kStandardTabs))
    , m_stack(new QStackedWidget)
    , m_managerPage(new QWidget)
    , m_area(new Desk)
{
    (new QVBoxLayout(m_managerPage))->setContentsMargins({});
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_stack->addWidget(m_managerPage);
    m_stack->addWidget(m_area);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addLayout(CreateTabRow());
    layout->addWidget(m_stack, 1);

    connect(m_area, &QMdiArea::subWindowActivated, this, [this](const QMdiSubWindow* window) {
        if (!m_managerVisible)
            FollowActivation(window);
    });
    UpdateTabs();
}

QLayout* ProjectWindows::CreateTabRow()
{
    m_managerButton->setObjectName(u"sbProjectManage"_s);
    m_managerButton->setText(u"项目管理"_s);
    m_managerButton->setIcon(QIcon::fromTheme(u"go-home"_s));
    m_managerButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_managerButton->setAutoRaise(true);
    m_managerButton->setCheckable(true);
    m_managerButton->setFocusPolicy(Qt::NoFocus);
    connect(m_managerButton, &QToolButton::clicked, this, [this] {
        RunGuarded([this] { ShowManager(true); });
        UpdateTabs();
    });

    m_tabs->setObjectName(u"jtsMDITabs"_s);
    connect(m_tabs, &TDornTabSet::OnClick, this, [this] { FollowActivation(m_forms.value(m_tabs->TabIndex())); });
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        FollowActivation(m_forms.value(m_tabs->TabAt(position)));
        QMenu menu;
        m_commands.Fill(menu, {u"actnCloseProject"});
        menu.exec(m_tabs->mapToGlobal(position));
    });

    m_tabRow = new QHBoxLayout;
    m_tabRow->setContentsMargins(4, 2, 4, 0);
    m_tabRow->setSpacing(4);
    m_tabRow->addWidget(m_managerButton);
    m_tabRow->addWidget(m_tabs, 1, Qt::AlignBottom);
    return m_tabRow;
}

void ProjectWindows::SetManager(QWidget* manager)
{
    m_managerPage->layout()->addWidget(manager);
    m_managerPage->setFocusProxy(manager);
}

void ProjectWindows::AddToTabRow(QWidget* widget)
{
    m_tabRow->addWidget(widget);
}

void ProjectWindows::Add(TKvProjForm* form)
{
    const QScopedValueRollback arranging(m_arranging, true);
    m_forms << form;
    m_tabs->Tabs().Add(form->GetProjectName());
    UpdateCaptions();
    connect(form, &QWidget::windowTitleChanged, this, &ProjectWindows::UpdateTabs);

    // Its normal size comes first: beside a maximised window it is maximised as soon as it is added.
    auto* window = new QMdiSubWindow;
    window->setWidget(form);
    window->setWindowIcon(windowIcon());
    window->resize(m_stack->size() * 3 / 4);
    m_area->addSubWindow(window);
    window->installEventFilter(this);
    window->showMaximized();
}

void ProjectWindows::Remove(TKvProjForm& form)
{
    const bool wasActive = Active() == &form;
    const qsizetype index = m_forms.indexOf(&form);
    QMdiSubWindow* window = SubWindowOf(form);
    const bool wasMaximized = window && window->isMaximized();
    {
        const QScopedValueRollback arranging(m_arranging, true);
        m_forms.removeAt(index);
        m_tabs->Tabs().Delete(static_cast<int>(index));
        if (m_current == &form)
            m_current = nullptr;
        form.disconnect(this);
        if (window)
            window->hide();
        delete &form;
        delete window;
    }

    if (m_forms.isEmpty()) {
        ShowManager(true);
    } else if (!m_current) {
        TKvProjForm& next = *m_forms[std::min(index, m_forms.size() - 1)];
        if (wasActive)
            Activate(next);
        m_current = &next;
        if (QMdiSubWindow* nextWindow = SubWindowOf(next); nextWindow && wasMaximized)
            nextWindow->showMaximized();
    }
    UpdateTabs();
}

TKvProjForm* ProjectWindows::FormOf(const TKvProject& project) const
{
    const auto found = std::ranges::find(m_forms, &project, [](const TKvProjForm* form) { return &form->Project(); });
    return found == m_forms.end() ? nullptr : *found;
}

QString ProjectWindows::NameOf(const TKvProjForm& form) const
{
    return DistinctName(form, m_forms);
}

TKvProjForm* ProjectWindows::FormOfWindow(const QObject* window) const
{
    const auto found = std::ranges::find_if(
        m_forms, [window](const TKvProjForm* form) { return form == window || SubWindowOf(*form) == window; });
    return !window || found == m_forms.end() ? nullptr : *found;
}

void ProjectWindows::Activate(TKvProjForm& form)
{
    TKvProjForm* previous = Active();
    if (previous && previous != &form) {
        previous->EndEditing();
        previous->Deactivate();
    }
    const bool managerWasVisible = std::exchange(m_managerVisible, false);
    m_current = &form;
    Raise(form);
    UpdateTabs();
    if (managerWasVisible)
        emit ManagerHidden();
    if (previous != &form) {
        form.Activate();
        SetMainStatusProgress(0, u"就绪"_s);
    }
}

void ProjectWindows::Raise(TKvProjForm& form)
{
    const QScopedValueRollback arranging(m_arranging, true);
    m_stack->setCurrentWidget(m_area);
    if (QMdiSubWindow* window = SubWindowOf(form)) {
        if (window->isMinimized())
            window->showNormal();
        m_area->setActiveSubWindow(window);
    } else {
        form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
        form.raise();
        form.activateWindow();
    }
}

void ProjectWindows::FollowActivation(const QObject* window)
{
    TKvProjForm* form = FormOfWindow(window);
    if (form && !m_arranging && form != Active())
        RunGuarded([&] { Activate(*form); });
}

void ProjectWindows::ShowManager(bool visible)
{
    if (visible == m_managerVisible)
        return;
    if (!visible) {
        if (m_current)
            Activate(*m_current);
        return;
    }
    if (m_current) {
        m_current->EndEditing();
        m_current->Deactivate();
    }
    m_managerVisible = true;
    m_stack->setCurrentWidget(m_managerPage);
    m_managerPage->setFocus();
    UpdateTabs();
}

void ProjectWindows::UpdateCaptions()
{
    for (int index = 0; index < m_forms.size(); ++index) {
        m_tabs->Tabs().SetCaption(index, NameOf(*m_forms[index]).replace(u'&', u"&&"_s));
        m_tabs->Tabs().SetHint(index, PlaceOf(*m_forms[index]));
    }
}

void ProjectWindows::UpdateTabs()
{
    const QScopedValueRollback arranging(m_arranging, true);
    UpdateCaptions();
    m_tabs->SetTabIndex(static_cast<int>(m_forms.indexOf(Active())));
    m_managerButton->setChecked(m_managerVisible);
}

void ProjectWindows::Cascade()
{
    ShowManager(false);
    m_area->cascadeSubWindows();
}

void ProjectWindows::Tile(Qt::Orientation along)
{
    ShowManager(false);
    const QScopedValueRollback arranging(m_arranging, true);
    QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    windows.removeIf([](const QMdiSubWindow* window) { return window->isMinimized(); });
    for (QMdiSubWindow* window : windows)
        window->showNormal();

    const int count = std::max(1, static_cast<int>(windows.size()));
    const bool stacked = along == Qt::Vertical;
    QSize whole = m_area->viewport()->size();
    const int share = (stacked ? whole.height() : whole.width()) / count;
    // Below their least size the side bars would draw their labels over the icons, and the grids lose every row:
    // a window keeps it, and the desk scrolls when they do not all fit.
    QList<int> lengths;
    int total = 0;
    for (const QMdiSubWindow* window : std::as_const(windows)) {
        const QSize least = window->minimumSizeHint();
        total += lengths.emplace_back(std::max(share, stacked ? least.height() : least.width()));
    }
    if (total > (stacked ? whole.height() : whole.width())) {
        const int bar = m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area);
        (stacked ? whole.rwidth() : whole.rheight()) -= bar;
    }
    int offset = 0;
    for (int index = 0; index < windows.size(); ++index) {
        const int length = lengths.at(index);
        windows.at(index)->setGeometry(stacked ? QRect(0, offset, whole.width(), length)
                                               : QRect(offset, 0, length, whole.height()));
        offset += length;
    }
    if (m_current)
        Raise(*m_current);
}

void ProjectWindows::ArrangeIcons()
{
    ShowManager(false);
    int left = 0;
    for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        window->move(left, m_area->viewport()->height() - window->height());
        left += window->width();
    }
}

void ProjectWindows::Detach()
{
    TKvProjForm* form = Active();
    QMdiSubWindow* window = form ? SubWindowOf(*form) : nullptr;
    if (!window)
        return;
    const QScopedValueRollback arranging(m_arranging, true);
    const QSize size = form->size();
    window->hide();
    window->setWidget(nullptr);
    delete window;

    form->setParent(this, Qt::Window);
    form->addActions(m_commands.Actions());
    form->installEventFilter(this);
    form->resize(size);
    form->showNormal();
    form->activateWindow();
}

bool ProjectWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && qobject_cast<TKvProjForm*>(watched))
        FollowActivation(watched);
    if (event->type() != QEvent::Close)
        return false;

    // The window cannot be destroyed inside its own event.
    const auto request = [this, form = QPointer(FormOfWindow(watched))] {
        if (form)
            emit CloseRequested(form);
    };
    QMetaObject::invokeMethod(this, request, Qt::QueuedConnection);
    event->ignore();
    return true;
}

} // namespace kovalt
