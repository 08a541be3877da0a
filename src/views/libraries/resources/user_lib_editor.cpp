/*
 * Builds the window in which users edit their own resources: a tab for each of four types, a bar
 * of special symbols, and a row with the prefix and length of new codes. The window works on the
 * library it gets from GetGLJLib, and edits stay pending there until Save or until the question
 * asked on closing. While it lives, it has a callback and a code rule installed in that library,
 * and the destructor takes both out. Adding and searching go by the current tab, whose index is
 * also the index into m_pages.
 */
#include "views/libraries/resources/user_lib_editor.h"

#include "controls/adapters/grid_actions.h"
#include "controls/grid/grid.h"
#include "controls/widgets/text_input.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries/resources/user_lib_exchange.h"
#include "libraries/resources/user_lib_views.h"
#include "platform/strings.h"
#include "views/libraries/resources/new_resource_dialog.h"
#include "views/libraries/resources/user_lib_pages.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>

namespace kovalt {
namespace {

constexpr std::pair<ResourceType, QStringView> kPages[] = {
    {ResourceType::Material, u" 材料 "},
    {ResourceType::Equipment, u" 设备 "},
    {ResourceType::Machine, u" 机械 "},
    {ResourceType::SemiFinished, u" 混凝土 "},
};
constexpr QStringView kSymbols = u"㎡³≠≈≤≥∠‰℃δφΩ±×÷><";
constexpr int kLongestCode = 8;

} // namespace

TAddNewGLJForm::TAddNewGLJForm(QWidget* parent)
    : EditorWindow(parent)
    , m_library(GetGLJLib())
    , m_tabs(new QTabWidget)
{
    setWindowTitle(u"新工料机"_s);
    // OpenViews reads the state of m_byDate, so the toolbar that creates the button has to come
    // first.
    FillToolBar();
    OpenViews();
    CreatePages();
    Body().addWidget(CreateSymbolBar());
    Body().addWidget(m_tabs, 1);
    Body().addLayout(CreateSettingsRow());
    resize(1180, 620);

    ShowPage(ResourceType::Material);
    m_library.OnInvalidRecord = [this](ResourceType type) {
        ShowPage(type);
        CurrentPage().grid->SetCurrentCol(CurrentPage().grid->FixedColCount());
    };
}

TAddNewGLJForm::~TAddNewGLJForm()
{
    // The library is held by reference and is not destroyed with the window. A callback left in it
    // would still point to this object, and the code rule would go on applying the prefix and
    // length of a closed window.
    m_library.OnInvalidRecord = {};
    m_library.Views().SetNewCodeRule({});
}

void TAddNewGLJForm::FillToolBar()
{
    m_byDate = CreateAction(u"按创建时间排序"_s, u"view-sort-ascending"_s, [this] { OpenViews(); });
    m_byDate->setCheckable(true);
    m_search = new QLineEdit;
    m_search->setObjectName(u"search"_s);
    m_search->setPlaceholderText(u"名称或编号"_s);
    m_search->setMaximumWidth(180);
    QAction* find = CreateAction(u"查找"_s, u"edit-find"_s, [this] { Search(false); });
    // Typing searches from the first record, so a longer text can still match the record already
    // found. Enter triggers the find action instead, which goes on after the current record.
    connect(m_search, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { Search(true); }); });
    connect(m_search, &QLineEdit::returnPressed, find, &QAction::trigger);
    QAction* importFile = CreateAction(u"导入"_s, u"document-import"_s, [this] {
        if (ImportIntoUserLibrary(m_library))
            OpenViews();
    });
    QAction* exportFile = CreateAction(u"导出"_s, u"document-export"_s, ExportUserLibrary);
    importFile->setToolTip(u"导入新工料机"_s);
    exportFile->setToolTip(u"导出新工料机"_s);

    QToolBar& bar = ToolBar();
    bar.addActions({CreateAction(u"保存"_s, u"document-save"_s, [this] { Save(); }),
                    CreateAction(u"增加"_s, u"list-add"_s, [this] { Add(); }), m_delete, m_byDate});
    bar.addSeparator();
    bar.addWidget(m_search);
    bar.addAction(find);
    bar.addSeparator();
    bar.addActions({importFile, exportFile});
    bar.addSeparator();
    bar.addAction(m_close);
}

void TAddNewGLJForm::CreatePages()
{
    m_tabs->setDocumentMode(true);
    // The order of kPages gives both the tab index and the index into m_pages. CurrentPage and
    // ShowPage convert between them directly, so a tab must not be added without its page.
    for (const auto& [type, caption] : kPages) {
        TWQGrid* grid = m_pages.emplace_back(Page{type, CreateUserResourceGrid(m_library, type)}).grid;
        QWidget* page = grid;
        if (type == ResourceType::SemiFinished)
            page = new UserMixesPage(m_library, grid);
        m_tabs->addTab(page, caption.toString());
    }
    // This also reaches the component and choice grids inside the mixes page, but only because
    // addTab has already made the pages descendants of m_tabs.
    for (TWQGrid* grid : m_tabs->findChildren<TWQGrid*>())
        AdoptGrid(*grid, {m_copy, m_cut, m_paste, m_delete, m_selectAll});
    // A mix that has just been named stays the current one, to be given its components.
    std::ranges::find(m_pages, ResourceType::SemiFinished, &Page::type)->grid->OnKeyDown = {};
}

QWidget* TAddNewGLJForm::CreateSymbolBar()
{
    auto* bar = new QToolBar(u"特殊符号"_s);
    for (const QChar symbol : kSymbols) {
        // The button for the cube sign shows and inserts the whole unit, so InsertSpecialChar runs
        // twice for it, with m and then ³. The other buttons send one character.
        const QString text = symbol == u'³' ? u"m³"_s : QString(symbol);
        bar->addAction(text, this, [text] { RunGuarded([&] { std::ranges::for_each(text, InsertSpecialChar); }); });
    }
    return bar;
}

QLayout* TAddNewGLJForm::CreateSettingsRow()
{
    m_codePrefix = new QLineEdit(GetConfigInfo().GetGLJCodePrefix());
    m_codePrefix->setObjectName(u"codePrefix"_s);
    m_codePrefix->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,2}"_s), m_codePrefix));
    m_codePrefix->setFixedWidth(48);
    m_codeLength = new QSpinBox;
    m_codeLength->setObjectName(u"codeLength"_s);
    m_codeLength->setRange(UserLibViews::kShortestCode, kLongestCode);
    // Text that is not a number reads as 0, and the spin box moves a value outside its range to
    // the nearest bound. The signals are connected further down, so the first rule is set by the
    // direct call of FollowCodeSettings.
    m_codeLength->setValue(GetConfigInfo().GetGLJCodeLength().toInt());
    FollowCodeSettings();
    connect(m_codePrefix, &QLineEdit::textChanged, this, &TAddNewGLJForm::FollowCodeSettings);
    connect(m_codeLength, &QSpinBox::valueChanged, this, &TAddNewGLJForm::FollowCodeSettings);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"编号前缀"_s));
    row->addWidget(m_codePrefix);
    row->addSpacing(12);
    row->addWidget(new QLabel(u"编号长度"_s));
    row->addWidget(m_codeLength);
    row->addStretch();
    row->addWidget(new QLabel(u"提示：请在空白行输入工料机名称，可从Excel中批量复制。"_s));
    return row;
}

void TAddNewGLJForm::FollowCodeSettings()
{
    m_library.Views().SetNewCodeRule(UserLibViews::NewCodeRule{m_codePrefix->text(), m_codeLength->value()});
}

void TAddNewGLJForm::ShowPage(ResourceType type)
{
    const auto page = std::ranges::find(m_pages, type, &Page::type);
    m_tabs->setCurrentIndex(page == m_pages.end() ? 0 : static_cast<int>(page - m_pages.begin()));
    CurrentPage().grid->setFocus();
}

const TAddNewGLJForm::Page& TAddNewGLJForm::CurrentPage() const
{
    return m_pages.at(m_tabs->currentIndex());
}

TWQGrid& TAddNewGLJForm::ActiveGrid() const
{
    // The focus may be in a grid other than the page's own, as on the mixes page. The page's grid
    // stands in when none is found from the focused widget.
    TWQGrid* focused = TWqGridAction::GetTarget(focusWidget());
    return focused ? *focused : *CurrentPage().grid;
}

void TAddNewGLJForm::OpenViews()
{
    m_library.Views().OpenViews();
    // Set after each opening, so the order follows the button also when an import has reopened the
    // views.
    m_library.Views().SetSortByDate(m_byDate->isChecked());
}

bool TAddNewGLJForm::Save()
{
    const TKvWaitCursor wait;
    const bool saved = m_library.Save();
    m_library.Compact();
    return saved;
}

void TAddNewGLJForm::Add()
{
    TNewSingleGLJForm dialog({.type = static_cast<int>(CurrentPage().type), .calculateType = TNewSingleGLJForm::kAny},
                             this);
    dialog.OnCodeExists = [this](const QString& code) { return m_library.CodeInUse(code); };
    // The user may have changed the type in the dialog, so the page shown is that of the new
    // resource and not the one Add started from. A cancelled dialog or a refused resource leaves
    // the page as it is.
    if (dialog.exec() == QDialog::Accepted && m_library.Views().Add(dialog.Resource()))
        ShowPage(static_cast<ResourceType>(dialog.Resource().type));
}

void TAddNewGLJForm::Search(bool fromStart)
{
    UserLibViews::ResourceView& view = *m_library.Views().OfType(CurrentPage().type);
    // Going on starts one past the current record: with index 4 current, the search begins at 5.
    UserLibViews::Search(view, m_search->text(), fromStart ? 0 : view.GetCurrentIndex() + 1);
}

void TAddNewGLJForm::StoreSettings() const
{
    TKvConfigInfo& config = GetConfigInfo();
    const QString length = QString::number(m_codeLength->value());
    if (m_codePrefix->text() == config.GetGLJCodePrefix() && length == config.GetGLJCodeLength())
        return;
    config.SetGLJCodePrefix(m_codePrefix->text());
    config.SetGLJCodeLength(length);
    config.Save();
}

bool TAddNewGLJForm::QueryClose()
{
    // Settings that cannot be written are no reason to hold the window.
    RunGuarded([this] { StoreSettings(); });
    // Without changes the window closes at once. The edits live in the library and not in the
    // window, so dropping them means reloading it.
    return !m_library.HasChanges() ||
           SaveOrDrop(
               u"尚未保存文件，需要保存吗？"_s, [this] { return Save(); }, [this] { m_library.Reload(); });
}

} // namespace kovalt
