/*
 * Runs the search page: a bar of text and mode controls above a stack of three pages, for results,
 * bookmarks and the takeoff comparison. A change of mode goes through ApplyMode, which ticks the
 * mode's button, adapts the options and, except for the comparison, calls Search to fill the page
 * and bring it up. Search remembers its text, so FollowHistory can repeat it when an undo or redo
 * makes the list stale. The Create functions must run before ApplyMode, which uses the controls
 * that they make. The result lists refer to m_search, which therefore has to outlive the pages.
 */
#include "views/search/search_view.h"

#include "controls/widgets/figure_box.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/search/bookmark_page.h"
#include "views/search/search_results.h"
#include "views/search/takeoff_compare_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace kovalt {
namespace {

struct ModeButton
{
    SearchMode mode;
    QStringView caption; // "%1" is 清单 or 分项
    int row;
    int column;
};

// The captions with "%1" get the project's item caption when the buttons are made. ApplyMode looks
// its button up by mode without a null check, so a mode that can reach it needs an entry here. Row
// 2 has only its first cell taken, as the bill options fill the rest of it.
constexpr ModeButton kModeButtons[] = {
    {SearchMode::BillCode, u"%1编号", 0, 0},
    {SearchMode::BillName, u"%1名称", 1, 0},
    {SearchMode::RationCode, u"定额编号", 0, 1},
    {SearchMode::RationName, u"定额名称", 1, 1},
    {SearchMode::ResourceCode, u"工料机编号", 0, 2},
    {SearchMode::ResourceName, u"工料机名称", 1, 2},
    {SearchMode::QuantityPriceItems, u"数量单价", 0, 3},
    {SearchMode::Equipment, u"设备购置", 1, 3},
    {SearchMode::Bookmarks, u"书签批注", 2, 0},
    {SearchMode::TakeoffComparison, u"算量数据对比", 3, 0},
};

// The button has no parent yet; the layout that takes it in hands it to the page. The receiver is
// the context of the connection, so the work, which captures the page, is not run once the page is
// gone.
template <typename Work>
QPushButton* NewButton(const QString& caption, QObject* receiver, Work work)
{
    auto* button = new QPushButton(caption);
    QObject::connect(button, &QPushButton::clicked, receiver, [work] { RunGuarded(work); });
    return button;
}

} // namespace

TfrmSearchAndReplace::TfrmSearchAndReplace(ProjectFrame& frame, QWidget* parent)
    : ProjectView(frame, parent)
    , m_search(frame.Project())
    , m_mode(frame.Project().IsBudgetType() ? SearchMode::BillCode : SearchMode::ResourceCode)
    , m_pages(new QStackedWidget(this))
    , m_results(new SearchResults(frame, m_search, m_pages))
    , m_bookmarks(new BookmarkPage(frame, m_pages))
    , m_takeoff(new TakeoffComparePage(frame, m_pages))
{
    m_pages->addWidget(m_results);
    m_pages->addWidget(m_bookmarks);
    m_pages->addWidget(m_takeoff);

    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(6, 4, 6, 6);
    controls->setSpacing(4);
    controls->addLayout(CreateSearchBar());
    controls->addWidget(CreateReplaceBar());
    controls->addLayout(CreateModeButtons());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    // This gives the widgets made by the Create functions their parent: the layout already belongs
    // to the page, so adding the controls moves them under it.
    layout->addLayout(controls);
    layout->addWidget(m_pages, 1);
    setFocusProxy(m_text);
    // Comes after all controls and pages exist, because it reads and changes them. The text field
    // is still empty here, so the page opens with the result of a search for the empty text.
    ApplyMode(m_mode);
    connect(&Project(), &TKvProject::HistoryReplayed, this,
            [this](const TlmOperationItem& step) { RunGuarded([&] { FollowHistory(step); }); });
}

// The grids go before the lists that they show.
TfrmSearchAndReplace::~TfrmSearchAndReplace()
{
    // The field outlives the pages, as QWidget's destructor deletes it later. Losing the focus on
    // the way could still emit editingFinished, and a change of text would reach m_results, so
    // both connections are cut first.
    m_percent->disconnect(this);
    // Left to QWidget's destructor, the pages would go only after the members, and m_results would
    // for a while refer to an m_search already destroyed.
    delete m_pages;
}

QLayout* TfrmSearchAndReplace::CreateSearchBar()
{
    m_text = new QLineEdit;
    m_text->setObjectName(u"searchText"_s);
    m_text->setPlaceholderText(u"编号或名称"_s);
    QPushButton* find = NewButton(u"查找"_s, this, [this] { Search(m_text->text().trimmed()); });
    // Enter clicks the button instead of searching by itself, so both ways share one handler and
    // the same trimming.
    connect(m_text, &QLineEdit::returnPressed, find, &QPushButton::click);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_text, 1);
    bar->addWidget(find);
    bar->addWidget(NewButton(u"显示所有"_s, this, [this] { Search({}); }));
    return bar;
}

QWidget* TfrmSearchAndReplace::CreateReplaceBar()
{
    m_replacement = new QLineEdit;
    m_replacement->setObjectName(u"replacement"_s);
    m_replaceBar = new QWidget;
    auto* bar = new QHBoxLayout(m_replaceBar);
    bar->setContentsMargins({});
    bar->setSpacing(4);
    bar->addWidget(new QLabel(u"替换文字"_s));
    bar->addWidget(m_replacement, 1);
    bar->addWidget(NewButton(u"替换"_s, this, [this] { Replace(); }));
    return m_replaceBar;
}

QLayout* TfrmSearchAndReplace::CreateModeButtons()
{
    m_modes = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (const auto& [mode, caption, row, column] : kModeButtons) {
        auto* button = new QRadioButton(caption.toString().replace(u"%1"_s, Project().GetItemCaption()));
        // The mode's number serves as the button's id: idClicked hands it back to be cast to
        // SearchMode, and ApplyMode finds the button by it.
        m_modes->addButton(button, static_cast<int>(mode));
        grid->addWidget(button, row, column);
    }
    // The options start in row 2, column 1, beside the bookmarks button; the span of -1 stretches
    // them to the last column.
    grid->addLayout(CreateBillOptions(), 2, 1, 1, -1);
    // idClicked comes from the user's clicks and not from setChecked, so ApplyMode can tick a
    // button without calling itself again.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) {
        RunGuarded([&] { ApplyMode(static_cast<SearchMode>(mode)); });
        m_text->setFocus();
    });
    return grid;
}

QLayout* TfrmSearchAndReplace::CreateBillOptions()
{
    m_onlyElectromechanical = new QCheckBox(u"只显示机电"_s);
    m_aboveAverage = new QCheckBox(u"超"_s);
    m_percent = new QLineEdit(GetConfigInfo().GetAboveAveragePercent());
    m_percent->setObjectName(u"percent"_s);
    TakeFigures(*m_percent);
    m_percent->setAlignment(Qt::AlignRight);
    m_percent->setFixedWidth(m_percent->fontMetrics().horizontalAdvance(u"00000"_s));
    // Applying the current mode again updates the marks and repeats the search, this time with the
    // new bill scope.
    for (QCheckBox* option : {m_onlyElectromechanical, m_aboveAverage})
        connect(option, &QCheckBox::clicked, this, [this] { RunGuarded([this] { ApplyMode(m_mode); }); });
    // The marks follow each keystroke, while the setting is stored only when the editing is
    // finished.
    connect(m_percent, &QLineEdit::textChanged, this, &TfrmSearchAndReplace::UpdateHighlight);
    connect(m_percent, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { StorePercent(); }); });

    m_averageControls = new QWidget;
    m_averageControls->setToolTip(u"标出单价偏离同编号平均值超过此百分比的%1"_s.arg(Project().GetItemCaption()));
    auto* average = new QHBoxLayout(m_averageControls);
    average->setContentsMargins({});
    average->setSpacing(2);
    average->addWidget(m_aboveAverage);
    average->addWidget(m_percent);
    average->addWidget(new QLabel(u"%"_s));

    auto* options = new QHBoxLayout;
    options->addStretch();
    options->addWidget(m_onlyElectromechanical);
    options->addSpacing(8);
    options->addWidget(m_averageControls);
    return options;
}

void TfrmSearchAndReplace::ApplyMode(SearchMode mode)
{
    m_mode = mode;
    m_modes->button(static_cast<int>(mode))->setChecked(true);
    // The comparison is not a search: its list is filled by CompareWithFile, so switching to it
    // just shows what was compared last.
    if (mode == SearchMode::TakeoffComparison) {
        m_pages->setCurrentWidget(m_takeoff);
        return;
    }
    m_replaceBar->setVisible(mode == SearchMode::BillName || mode == SearchMode::RationName);
    m_onlyElectromechanical->setEnabled(mode == SearchMode::BillCode || mode == SearchMode::BillName);
    if (mode != SearchMode::BillName)
        m_averageControls->setEnabled(mode == SearchMode::BillCode);
    else if (Project().GetProjType() == ProjectType::Budget)
        m_averageControls->setEnabled(true);
    // Has to follow the enabling above, since it reads whether the average controls are enabled.
    UpdateHighlight();
    Search(m_text->text());
}

void TfrmSearchAndReplace::Search(const QString& text)
{
    // The bookmarks are read afresh and the text plays no part, so m_searchedText keeps the text
    // of the last result list.
    if (m_mode == SearchMode::Bookmarks) {
        m_pages->setCurrentWidget(m_bookmarks);
        m_bookmarks->Refresh();
        return;
    }
    const TKvWaitCursor wait;
    // Kept apart from the text field, which the user may have edited since; a repeated search must
    // use the text that the list was made with.
    m_searchedText = text;
    m_pages->setCurrentWidget(m_results);
    m_results->Search(text, m_mode,
                      m_onlyElectromechanical->isChecked() ? BillScope::Electromechanical : BillScope::All);
}

// The lists are copies: an undo or a redo, of a replace above all, would leave them showing what the project no longer
// holds.
void TfrmSearchAndReplace::FollowHistory(const TlmOperationItem& step)
{
    // A hidden result list needs no refresh, because the way back to it leads through ApplyMode,
    // which searches anew.
    if (m_pages->currentWidget() == m_results && m_search.IsOutdatedBy(step, m_mode))
        Search(m_searchedText);
}

void TfrmSearchAndReplace::SearchFor(const QString& text, SearchMode mode)
{
    // Set first, because ApplyMode searches for whatever the field holds. No second search is
    // needed before the first result is located.
    m_text->setText(text);
    ApplyMode(mode);
    if (mode != SearchMode::Bookmarks && mode != SearchMode::TakeoffComparison)
        m_results->LocateFirst();
}

void TfrmSearchAndReplace::CompareTakeoffXML()
{
    ApplyMode(SearchMode::TakeoffComparison);
    m_takeoff->CompareWithFile();
}

void TfrmSearchAndReplace::ShowBookmarks(int billId)
{
    // Applying the mode refreshes the bookmarks, so the bill is looked for in a current list.
    ApplyMode(SearchMode::Bookmarks);
    m_bookmarks->GoToBill(billId);
}

void TfrmSearchAndReplace::Replace()
{
    const QString text = m_text->text().trimmed();
    const QString replacement = m_replacement->text().trimmed();
    // An empty search text or replacement ends the call without a message, so this cannot be used
    // to delete text from names.
    if (text.isEmpty() || replacement.isEmpty() || !m_search.CanReplaceNames(m_mode))
        return;
    if (!ConfirmOkCancel(u"确定要将查询结果中所有包含的 “%1” 替换成 “%2” 吗？"_s.arg(text, replacement), u"询问"_s))
        return;
    m_search.ReplaceNames(m_mode, text, replacement);
    // A search for the old text could miss the rows just renamed. The replacement also becomes the
    // text that FollowHistory repeats, while the search field keeps the old one.
    Search(replacement);
}

void TfrmSearchAndReplace::UpdateHighlight()
{
    const bool on = m_averageControls->isEnabled() && m_aboveAverage->isChecked();
    // With the box ticked and "20" in the field the limit is 20; a disabled or unticked option, or
    // text that is no number, gives nullopt and clears the marks. The list itself is not searched
    // again.
    m_results->SetStrayPercent(on ? TryStrToFloat(m_percent->text()) : std::nullopt);
}

void TfrmSearchAndReplace::StorePercent()
{
    // QLineEdit sets this flag when the user edits, not on setText, so leaving the field untouched
    // stores nothing.
    if (!m_percent->isModified())
        return;
    // Cleared before the hint, because editingFinished can come twice, for Enter and then for the
    // lost focus, and the message would be repeated.
    m_percent->setModified(false);
    const QString text = m_percent->text();
    if (TryStrToFloat(text)) {
        GetConfigInfo().SetAboveAveragePercent(text);
        GetConfigInfo().Save();
        return;
    }
    ShowHintMessage(text.isEmpty() ? u"百分比值必须指定，不能为空!"_s : u"百分比值错误，请修正!"_s);
    m_percent->setFocus();
    m_percent->selectAll();
}

} // namespace kovalt
