/*
 * Lets the user tick resources of an opened ration library or of the user's own library, and
 * returns their keys with the ID of that library. LoadResources points m_view at the chosen table
 * and resets the controls; ApplyFilter then narrows the view by the type tree, the search boxes
 * and the radio choices. The ticks live in m_keys rather than in the records, so they survive
 * filtering but are dropped when the source changes. Signals are connected after the first load,
 * and m_loading mutes their handlers during later ones.
 */
#include "views/libraries/resources/browse_glj_form.h"

#include "controls/adapters/grid_adapter.h"
#include "foundation/messages/guarded.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/text/search_words.h"
#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/resources/glj_types.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries/resources/user_lib_exchange.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/new_resource_removal.h"
#include "model/resources/project_glj.h"
#include "platform/log.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/pane_layout.h"
#include "views/common/plain_grid.h"
#include "views/libraries/resources/type_tree.h"
#include "views/libraries/resources/user_lib_editor.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

namespace kovalt {
namespace {

// Both numbers are positions in kColumns and must move with its entries.
constexpr int kTickCol = 0;
constexpr int kNameCol = 2;
const GridColumn kColumns[] = {
    {.field = "Picked", .title = u"选用", .width = 40, .cellClass = kCellClass<TickCell>},
    {.field = "Code", .title = u"编号", .width = 80},
    {.field = "Name", .title = u"名称", .width = 165},
    {.field = "Specs", .title = u"型号规格", .width = 130},
    {.field = "Unit", .title = u"单位", .width = 50},
    {.field = "BasePrice", .title = u"单价", .width = 72, .align = Qt::AlignRight},
    {.field = "New", .title = u"新材料", .width = 52, .edit = TlmGridEditType::lgeCheckBox},
    {.field = "Type", .title = u"类型", .width = 56},
    {.field = "CalculateType", .title = u"材料子类", .width = 120},
};
// Counts ID 0, which stands for all categories; IDs 1 to 6 are cast to MaterialCategory.
constexpr int kCategoryCount = 7;
constexpr int kCategoryColumns = 4;

QRadioButton* AddChoice(QButtonGroup& group, int id, const QString& caption)
{
    auto* choice = new QRadioButton(caption);
    // Asked before the button joins the group, so the first choice added to each group starts
    // checked and the others do not.
    choice->setChecked(group.buttons().isEmpty());
    group.addButton(choice, id);
    return choice;
}

// Replaces the stored numbers of two columns by names. The category is blank for anything but a
// material, and other columns keep their text.
void NameKinds(QString& text, TlmDataRecord& record, TlmValue, const TlmViewColumn& column, TextPurpose)
{
    const auto& resource = static_cast<const LibraryResourceRecord&>(record);
    const auto type = static_cast<ResourceType>(resource.Type());
    if (column.FieldName() == u"Type") {
        text = GetGLJTypeName(type);
    } else if (column.FieldName() == u"CalculateType") {
        const auto category = static_cast<MaterialCategory>(resource.CalculateType());
        text = type == ResourceType::Material ? GetMaterialCategoryName(category) : QString();
    }
}

} // namespace

TKvBrowseGLJForm::TKvBrowseGLJForm(TKvProjectRationLibs& libs, const ResourceRequest& request, QWidget* parent)
    : QDialog(parent)
    , m_libs(libs)
    , m_request(request)
    , m_keys(request.keys)
{
    setWindowTitle(u"选择工料机"_s);
    m_types = new ResourceTypeTree(GetGLJTypeData().Tree().GetNode(0));
    m_types->setHeaderHidden(false);
    m_types->setHeaderLabel(u"查找范围"_s);
    SetUpGrid();
    QSplitter* splitter = MakeSplitter(Qt::Horizontal, {m_types, m_grid}, 1);
    splitter->setSizes({200, 800});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(CreateSourceRow());
    layout->addWidget(splitter, 1);
    layout->addLayout(CreateFilterRow());
    layout->addLayout(CreateButtonRow());
    resize(1040, 620);

    // The load sets controls from the rows above, so they must exist by now. The signals are
    // connected afterwards, so this first setting of the controls runs no handler.
    LoadResources();
    ConnectControls();
    m_grid->setFocus();
}

TKvBrowseGLJForm::~TKvBrowseGLJForm()
{
    // The grid is a child widget, deleted by the base destructor when m_keys and m_view are
    // already gone. Its handlers use those members through this, so all of them are reset first.
    static_cast<GridEvents&>(*m_grid) = {};
}

QLayout* TKvBrowseGLJForm::CreateSourceRow()
{
    m_rationLibs = new QComboBox;
    m_rationLibs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const TKvProjectRationLib* lib : m_libs.Libs()) {
        if (lib->IsOpened())
            m_rationLibs->addItem(lib->GetLibName(), lib->ID());
    }
    // findData gives -1 when the requested library is not among the opened ones, and max then
    // falls back to the first entry.
    m_rationLibs->setCurrentIndex(std::max(0, m_rationLibs->findData(m_libs.MapID(m_request.libId))));

    auto* userLibs = new QComboBox;
    userLibs->addItem(u"我的新工料机库"_s);
    m_origin = new QButtonGroup(this);
    m_byDate = new QCheckBox(u"按创建时间排序"_s);
    m_userLibOptions = new QWidget;
    auto* options = new QHBoxLayout(m_userLibOptions);
    options->setContentsMargins({});
    options->addWidget(userLibs);
    options->addWidget(AddChoice(*m_origin, static_cast<int>(OriginFilter::All), u"全部"_s));
    options->addWidget(AddChoice(*m_origin, static_cast<int>(OriginFilter::Local), u"我添加的工料机"_s));
    options->addWidget(AddChoice(*m_origin, static_cast<int>(OriginFilter::Imported), u"导入的新工料机"_s));
    options->addStretch();
    options->addWidget(m_byDate);

    auto* source = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    row->addWidget(AddChoice(*source, 0, u"定额库工料机"_s));
    row->addWidget(m_rationLibs);
    row->addSpacing(16);
    // The second button of its group, so the dialog starts on the ration libraries.
    row->addWidget(m_fromUserLib = AddChoice(*source, 1, u"我的新工料机"_s));
    row->addWidget(m_userLibOptions, 1);
    return row;
}

QLayout* TKvBrowseGLJForm::CreateFilterRow()
{
    auto* search = new QGroupBox(u"查找条件"_s);
    auto* form = new QFormLayout(search);
    form->addRow(u"工料机编号"_s, m_code = new QLineEdit);
    form->addRow(u"工料机名称"_s, m_name = new QLineEdit);
    m_code->setObjectName(u"edCode"_s);
    m_name->setObjectName(u"edName"_s);

    m_categoryBox = new QGroupBox(u"材料子类"_s);
    m_category = new QButtonGroup(this);
    auto* choices = new QGridLayout(m_categoryBox);
    for (int category = 0; category < kCategoryCount; ++category) {
        const QString name = category == 0 ? u"全部"_s : GetMaterialCategoryName(MaterialCategory(category));
        // Fills rows of four: category 5 lands in row 1, column 1.
        choices->addWidget(AddChoice(*m_category, category, name), category / kCategoryColumns,
                           category % kCategoryColumns);
    }

    auto* row = new QHBoxLayout;
    row->addWidget(search, 2);
    row->addWidget(m_categoryBox, 3);
    return row;
}

QLayout* TKvBrowseGLJForm::CreateButtonRow()
{
    auto* row = new QHBoxLayout;
    AddButton(*row, u"新增工料机"_s, [this] { AddNewGLJ(); });
    AddButton(*row, u"删除工料机"_s, [this] { DeleteGLJ(); });
    AddButton(*row, u"导入新工料机"_s, [this] { Import(); });
    AddButton(*row, u"导出新工料机"_s, ExportUserLibrary);
    QDialogButtonBox* buttons = CreateOkCancel(*this);
    if (m_request.nextCaption)
        buttons->button(QDialogButtonBox::Ok)->setText(u"下一步"_s);
    row->addWidget(buttons, 1);
    return row;
}

void TKvBrowseGLJForm::SetUpGrid()
{
    m_view.OnGetText = NameKinds;
    m_grid = new TWQGrid;
    m_grid->SetFixedColCount(0);
    m_adapter = new TlmGridDBA(m_grid);
    m_adapter->SetOptions(aoAllowEdit);
    m_adapter->SetExtendRowCount(0);
    m_adapter->Bind(*m_grid, kColumns);
    m_adapter->SetDataView(&m_view);
    StretchColumn(*m_grid, kNameCol);

    // Everything but the tick is read-only here, including the check box that shows whether a
    // material is new.
    m_grid->OnCellCanEdit = [](QPoint cell, bool& allow) { allow = cell.x() == kTickCol; };
    m_grid->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        // The tick is worked out from m_keys at each drawing, so a change of m_keys shows once the
        // grid is redrawn.
        if (const LibraryResourceRecord* resource = cell.x() == kTickCol ? ResourceAt(cell.y()) : nullptr)
            text = BoolToCellText(m_keys.contains(resource->Key(), Qt::CaseInsensitive));
    };
    m_grid->OnSetCellText = [this](QPoint cell, QString& text) {
        if (const LibraryResourceRecord* resource = cell.x() == kTickCol ? ResourceAt(cell.y()) : nullptr)
            Tick(*resource, CellTextToBool(text));
    };
    m_grid->OnMouseDown = [this](const QMouseEvent& event) {
        const QPoint cell = m_grid->MouseToCell(event.pos());
        // Two quick clicks on a check box must not throw away the other ticks.
        if (IsLeftDoubleClick(event) && ResourceAt(cell.y()) && !(cell.x() == kTickCol && m_request.multiSelect)) {
            // Whatever was ticked before, the dialog closes with this one resource.
            m_keys = {ResourceAt(cell.y())->Key()};
            accept();
        }
    };
}

void TKvBrowseGLJForm::ConnectControls()
{
    // Runs the given steps in order inside one guard, so an exception in one step skips the rest.
    // Signals that arrive during LoadResources are ignored.
    const auto on = [this](const auto* sender, auto signal, auto... steps) {
        connect(sender, signal, this, [this, steps...] {
            if (!m_loading)
                RunGuarded([&] { ((this->*steps)(), ...); });
        });
    };
    using Form = TKvBrowseGLJForm;
    // The two source buttons exclude each other, so this one toggles on a switch in either
    // direction and needs the only connection.
    on(m_fromUserLib, &QRadioButton::toggled, &Form::SwitchSource);
    // The keys go back with one library's ID, so ticks do not outlast a change of library.
    on(m_rationLibs, &QComboBox::currentIndexChanged, &Form::SwitchSource);
    on(m_types, &QTreeWidget::currentItemChanged, &Form::ApplyFilter);
    on(m_code, &QLineEdit::textChanged, &Form::ApplyFilter);
    on(m_name, &QLineEdit::textChanged, &Form::ApplyFilter);
    on(m_origin, &QButtonGroup::idClicked, &Form::ApplyFilter);
    // ApplyFilter ends on the first record, so the first ticked resource has to be looked up after
    // it.
    on(m_category, &QButtonGroup::idClicked, &Form::ApplyFilter, &Form::LocateFirstKey);
    on(m_byDate, &QCheckBox::toggled, &Form::ApplyOrder);
}

bool TKvBrowseGLJForm::ShowsUserLib() const
{
    return m_fromUserLib->isChecked();
}

// The keys mean something only together with this library ID.
PickedResources TKvBrowseGLJForm::Picked() const
{
    return {m_keys, ShowsUserLib() ? kUserLibID : m_rationLibs->currentData().toInt()};
}

// Null when the source has no open table. Whether the library is open is asked again, since the
// combo box was filled only once, at construction.
TlmDataSet* TKvBrowseGLJForm::ShownTable() const
{
    if (ShowsUserLib())
        return GetGLJLib().IsOpen() ? &GetGLJLib().GLJList() : nullptr;
    const TKvProjectRationLib* lib = m_rationLibs->count() > 0 ? m_libs.LibByID(Picked().libId) : nullptr;
    return lib && lib->IsOpened() ? &lib->RationLib()->GLJList() : nullptr;
}

void TKvBrowseGLJForm::SwitchSource()
{
    // LoadResources by itself keeps the ticks, which is how the requested keys survive the first
    // load.
    m_keys.clear();
    LoadResources();
}

void TKvBrowseGLJForm::LoadResources()
{
    const TKvWaitCursor wait;
    // Setting the controls below emits their signals, which would otherwise filter a half-prepared
    // view or start another load. The flag falls back on every way out, including the early
    // return.
    const QScopedValueRollback loading(m_loading, true);
    // The request's limits narrow only what is shown of a ration library; Tick applies them to
    // both sources.
    m_limits = ShowsUserLib() ? ResourceLimits() : m_request.limits;
    m_rationLibs->setEnabled(!ShowsUserLib());
    m_userLibOptions->setEnabled(ShowsUserLib());
    // These two options are disabled for a ration library, so they are reset lest a choice that
    // can't be changed go on filtering or sorting.
    if (!ShowsUserLib()) {
        m_origin->button(static_cast<int>(OriginFilter::All))->setChecked(true);
        m_byDate->setChecked(false);
    }
    // A negative type, meaning no fixed category, becomes 0 and checks the choice for all. A
    // number without a button returns null and leaves the choice as it was.
    if (QAbstractButton* category = m_category->button(std::max(m_limits.calculateType, 0)))
        category->setChecked(true);
    m_categoryBox->setEnabled(!m_limits.FixesMaterialCategory());
    StartTypeTree();

    m_view.Close();
    m_view.SetFiltered(false);
    m_view.SetIndexName({});
    m_view.SetDataSet(ShownTable());
    // The view stays closed, and ApplyFilter and LocateFirstKey do nothing while it is.
    if (!m_view.DataSet())
        return;
    // The order is chosen before the view opens. Locating comes last because filtering moves to
    // the first record.
    ApplyOrder();
    m_view.Open();
    ApplyFilter();
    LocateFirstKey();
}

void TKvBrowseGLJForm::StartTypeTree()
{
    // Depends on m_limits, so LoadResources sets those first.
    for (QTreeWidgetItemIterator item(m_types); *item; ++item)
        (*item)->setDisabled(!m_limits.MayEnter(ResourceTypeTree::RecordOf(*item)->Type()));

    // A detail type above 0 decides the starting node; otherwise the first node of the wanted type
    // does. If none is found, or it is disabled, the top item is taken.
    const int detailType = m_limits.StartDetailType();
    QTreeWidgetItem* start = m_types->Find([&](const TKvGLJTypeTreeRecord& node) {
        return detailType > 0 ? node.DetailType() == detailType : node.Type() == m_limits.type;
    });
    m_types->setCurrentItem(start && !start->isDisabled() ? start : m_types->topLevelItem(0));
}

void TKvBrowseGLJForm::ApplyFilter()
{
    if (!m_view.Active())
        return;
    const TKvGLJTypeTreeRecord* node = ResourceTypeTree::RecordOf(m_types->currentItem());
    // Gathers the controls into a value that the predicate copies, so later typing has no effect
    // until ApplyFilter runs again.
    const ResourceQuery query{.limits = m_limits,
                              .materialCategory = m_category->checkedId(),
                              .origin = static_cast<OriginFilter>(m_origin->checkedId()),
                              .code = Trim(m_code->text()),
                              .nameWords = SplitSearchWords(m_name->text())};
    // Without a current node the filter text is empty, and only the predicate narrows the list.
    m_view.SetFilter(node ? GetGLJTypeData().GetNodeFilter(node->ID()) : QString());
    m_view.SetFilterPredicate([query](const TlmDataRecord& record) {
        return query.Accepts(static_cast<const LibraryResourceRecord&>(record));
    });
    m_view.SetFiltered(true);
    m_view.Refilter();
    m_view.First();
}

void TKvBrowseGLJForm::ApplyOrder()
{
    m_view.SetIndexName(m_byDate->isChecked() ? u"idxDate"_s : u"idxSort"_s);
}

void TKvBrowseGLJForm::LocateFirstKey()
{
    if (m_view.Active() && !m_keys.isEmpty())
        LocateGLJInView(m_view, m_keys.first());
}

LibraryResourceRecord* TKvBrowseGLJForm::ResourceAt(int row) const
{
    return m_adapter->RecordAtRow<LibraryResourceRecord>(row);
}

void TKvBrowseGLJForm::Tick(const LibraryResourceRecord& resource, bool ticked)
{
    const QString key = resource.Key();
    // Removing the key in any spelling first serves unticking and also prevents duplicates:
    // ticking "ab" when "AB" is present leaves just "ab".
    m_keys.removeIf([&](const QString& other) { return other.compare(key, Qt::CaseInsensitive) == 0; });
    // A resource outside the request's limits stays unticked. With single selection a permitted
    // tick replaces the previous one.
    if (ticked && m_request.limits.MayTick(resource)) {
        if (!m_request.multiSelect)
            m_keys.clear();
        m_keys << key;
    }
    // Redraws all rows, since other ticks may have gone and a refused one must disappear from its
    // box.
    m_grid->InvalidateAll();
}

void TKvBrowseGLJForm::AddNewGLJ()
{
    // Read before the switch below, which reloads and may move the tree to another node.
    const TKvGLJTypeTreeRecord* node = ResourceTypeTree::RecordOf(m_types->currentItem());
    // If the ration libraries were shown, this runs SwitchSource through the toggled signal and
    // drops the ticks. If the user's library was already shown, nothing fires and they stay.
    m_fromUserLib->setChecked(true);
    try {
        TAddNewGLJForm editor(this);
        editor.ShowPage(node ? static_cast<ResourceType>(node->Type()) : ResourceType::Material);
        editor.exec();
    } catch (const Error& error) {
        LogError(error.Message());
        ShowHintMessage(u"新增工料机中包含不合法数据，本批次新增的工料机保存失败。"_s);
    }
    // Drops ticks whose resource can no longer be found in the user's library after the editor has
    // closed. The reload follows even when the editor failed.
    m_keys.removeIf([](const QString& key) { return !GetGLJLib().FindGLJ(key); });
    LoadResources();
}

void TKvBrowseGLJForm::DeleteGLJ()
{
    LibraryResourceRecord* resource = ResourceAt(m_grid->GetCurrentRow());
    if (!resource)
        return;
    // Copied first, because the record may not outlive the deletion.
    const QString key = resource->Key();
    if (DeleteNewResource(m_libs.Project(), *resource))
        m_keys.removeAll(key);
}

void TKvBrowseGLJForm::Import()
{
    // Without an import nothing is saved or reloaded. After one, the ticks are dropped whichever
    // source is shown.
    if (!ImportIntoUserLibrary(GetGLJLib()))
        return;
    GetGLJLib().Save();
    SwitchSource();
}

std::optional<PickedResources> ShowBrowseGLJForm(QWidget* parent, TKvProjectRationLibs& libs,
                                                 const ResourceRequest& request)
{
    TKvBrowseGLJForm form(libs, request, parent);
    // Cancelling and confirming without a tick give the same empty result.
    if (form.exec() != QDialog::Accepted || form.Picked().keys.isEmpty())
        return {};
    return form.Picked();
}

} // namespace kovalt
