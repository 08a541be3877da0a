/*
 * Builds the grids for the user's own resources and the page on which mixes are put together.
 * Constant column tables describe the grids, Bind joins a grid to a table and a view of the
 * library, and callbacks on the grid add the rules for editing. On the mixes page, ticked choices
 * are collected in m_ticked and go into the current mix as components by a button. The ticks are
 * not part of the records, and a change of selection among the components clears them.
 */
#include "views/libraries/resources/user_lib_pages.h"

#include "controls/adapters/grid_adapter.h"
#include "controls/combos/custom_combo_box.h"
#include "controls/grid/editors/combo_editors.h"
#include "foundation/settings/config_info.h"
#include "libraries/resources/glj_types.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries/resources/user_lib_views.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/plain_grid.h"
#include "views/common/usual_choices.h"
#include "views/libraries/resources/type_tree.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QSplitter>

namespace kovalt {
namespace {

constexpr GridColumn Figure(const char* field, QStringView title, int width = 58)
{
    return {.field = field, .title = title, .width = width, .align = Qt::AlignRight};
}

constexpr GridColumn List(const char* field, QStringView title, int width)
{
    return {.field = field, .title = title, .width = width, .edit = TlmGridEditType::lgeComboBox};
}

// Takes the column by value, so kCode and kSpecs can be read-only in the choices while they stay
// editable in the tables of the resources themselves.
constexpr GridColumn ReadOnly(GridColumn column)
{
    column.readOnly = true;
    return column;
}

constexpr GridColumn kCode{.field = "Code", .title = u"编号", .width = 84};
constexpr GridColumn kName{.field = "Name", .title = u"名称", .width = 150};
constexpr GridColumn kSpecs{.field = "Specs", .title = u"规格", .width = 110};
constexpr GridColumn kUnit = List("Unit", u"单位", 62);

constexpr GridColumn kMaterialColumns[] = {
    kCode,
    kName,
    {.field = "Specs", .title = u"型号规格", .width = 110},
    kUnit,
    Figure("BasePrice", u"基价", 72),
    ReadOnly({.field = "Type", .title = u"类型", .width = 46}),
    List("CalculateType", u"材料子类", 136),
    Figure("MZRate", u"毛重系数", 68),
    Figure("ZXRate", u"一次装卸损耗率", 106),
    Figure("SHRate", u"场外运输损耗率", 106),
    Figure("BGRate", u"采购保管费率", 94),
    Figure("SRate", u"税率", 50),
};

constexpr GridColumn kEquipmentColumns[] = {
    kCode,
    kName,
    {.field = "Specs", .title = u"规格", .width = 260},
    kUnit,
    Figure("BasePrice", u"基价", 100),
    List("DetailType", u"详细分类", 200),
};

// Unlike materials and equipment, machines have a read-only base price, as they have read-only
// subtotals. The user types the single cost and consumption figures.
constexpr GridColumn kMachineColumns[] = {
    kCode,
    kName,
    kUnit,
    kSpecs,
    Figure("ZJ", u"不变费用|折旧费"),
    Figure("DXL", u"不变费用|大修理费", 68),
    Figure("JCXL", u"不变费用|经常修理费", 80),
    Figure("AZFZ", u"不变费用|安拆及辅助设施费", 80),
    ReadOnly(Figure("BBFee", u"不变费用|合计", 66)),
    Figure("RG", u"可变费用|机械工"),
    Figure("ZY", u"可变费用|动力燃料|重油"),
    Figure("QY", u"||汽油"),
    Figure("CY", u"||柴油"),
    Figure("Mei", u"||煤"),
    Figure("Dian", u"||电"),
    Figure("Shui", u"||水"),
    Figure("MC", u"||木柴"),
    Figure("YHQ", u"||液化气"),
    Figure("TRQ", u"||天然气"),
    Figure("MeiQ", u"||煤气"),
    ReadOnly(Figure("DLRL", u"||小计", 66)),
    Figure("YLCC", u"可变费用|养路费车船税", 56),
    ReadOnly(Figure("KBFee", u"可变费用|合计", 66)),
    List("RGType", u"机械工类型", 84),
    ReadOnly(Figure("BasePrice", u"基价", 72)),
};

constexpr GridColumn kMixColumns[] = {
    kCode,
    kName,
    {.field = "ShortName", .title = u"简称", .width = 180},
    ReadOnly({.field = "Unit", .title = u"单位", .width = 60}),
};

constexpr GridColumn kComponentColumns[] = {
    ReadOnly({.field = "GLJCode", .title = u"编号", .width = 84}),
    ReadOnly({.field = "GLJName", .title = u"名称", .width = 150}),
    ReadOnly({.field = "GLJSpecs", .title = u"规格", .width = 160}),
    ReadOnly({.field = "GLJUnit", .title = u"单位", .width = 60}),
    Figure("AMount", u"消耗量", 80),
};

// The grid column of the Picked field. It equals the field's index in kChoiceColumns because
// SetUpChoices sets the number of fixed columns to 0. If the field is moved or a fixed column is
// brought back, this number has to change too.
constexpr int kTickCol = 0;
const GridColumn kChoiceColumns[] = {
    {.field = "Picked", .title = u"选用", .width = 40, .cellClass = kCellClass<TickCell>},
    ReadOnly(kCode),
    ReadOnly({.field = "Name", .title = u"名称", .width = 110}),
    ReadOnly(kSpecs),
    ReadOnly({.field = "Unit", .title = u"单位", .width = 46}),
};

// A type without a table of its own gets the columns of materials.
std::span<const GridColumn> ColumnsOf(ResourceType type)
{
    switch (type) {
    case ResourceType::Equipment:
        return kEquipmentColumns;
    case ResourceType::Machine:
        return kMachineColumns;
    case ResourceType::SemiFinished:
        return kMixColumns;
    default:
        return kMaterialColumns;
    }
}

// The adapter is created with the grid as its parent, so the reference returned, and the callbacks
// that capture it, are good for as long as the grid lives.
TlmGridDBA& Bind(TWQGrid& grid, std::span<const GridColumn> columns, TlmDataView& view, TlmGridDBAOptions options)
{
    auto* adapter = new TlmGridDBA(&grid);
    adapter->SetOptions(options);
    // Rows beyond the records are for typing new ones. A grid that does not insert by itself, such
    // as that of the components, ends at its last record.
    if (!options.testFlag(aoAutoInsert))
        adapter->SetExtendRowCount(0);
    adapter->Bind(grid, columns);
    adapter->SetDataView(&view);
    return *adapter;
}

TWqComboBox* CreateList(TWQGrid& grid, const QStringList& items)
{
    auto* list = new TWqComboBox(&grid);
    list->addItems(items);
    return list;
}

/// Offers the categories of equipment as a tree.
class EquipmentCategoryEditor : public TDornCustomizeComboBox, public CellEditor
{
public:
    explicit EquipmentCategoryEditor(QWidget* parent)
        : TDornCustomizeComboBox(parent)
        , m_tree(new ResourceTypeTree(GetGLJTypeData().FindTypeNode(ResourceType::Equipment)))
    {
        hide();
        setFrame(false);
        DropDownBox().Width = 200;
        DropDownBox().SetHeight(300);
        DropDownBox().ShowToolBar = false;
        m_tree->expandAll();
        SetControl(m_tree);
        connect(m_tree, &QTreeWidget::itemClicked, this, [this] { Confirm(); });
    }

    void LoadCell(TwqCell& cell) override
    {
        // The text has to be set first, because the search below compares node names with Text().
        // If no node has that name, Find gives null and the tree is left without a current item.
        SetText(cell.GetDisplayText());
        m_tree->setCurrentItem(
            m_tree->Find([this](const TKvGLJTypeTreeRecord& node) { return node.Name() == Text(); }));
    }

    void SaveCell(TwqCell& cell) override { cell.SetValueText(Text()); }

protected:
    void Confirm() override
    {
        // Without a current item the text loaded from the cell stays, so confirming does not empty
        // a category that the tree does not contain.
        if (m_tree->currentItem())
            SetText(m_tree->currentItem()->text(0));
        TDornCustomizeComboBox::Confirm();
    }

private:
    ResourceTypeTree* m_tree;
};

void GiveEditors(TWQGrid& grid, const TlmGridDBA& adapter)
{
    TWqComboBox* categories = CreateList(grid, MaterialCategoryNames());
    TWqComboBox* operators = CreateList(grid, UserLibViews::OperatorKinds());
    // Category and operator kind can be chosen from their lists but not typed freely.
    categories->setEditable(false);
    operators->setEditable(false);
    const QHash<QString, QWidget*> editors{
        {u"Unit"_s, CreateList(grid, GetConfigInfo().GetUnitList())},
        {u"CalculateType"_s, categories},
        {u"RGType"_s, operators},
        {u"DetailType"_s, adapter.ColumnByFieldName(u"DetailType") ? new EquipmentCategoryEditor(&grid) : nullptr},
    };
    // Fields without an entry keep the editor that was passed in, through the default argument of
    // value(). The entry for DetailType is null where the grid has no such column, and there no
    // cell asks for it.
    grid.OnGetCellEditor = [editors, &adapter](QPoint cell, QWidget*& control) {
        control = editors.value(adapter.FieldNameAtGridCol(cell.x()), control);
    };
}

} // namespace

TWQGrid* CreateUserResourceGrid(TGLJLib& library, ResourceType type)
{
    auto* grid = new TWQGrid;
    UserLibViews& views = library.Views();
    const TlmGridDBA& adapter =
        Bind(*grid, ColumnsOf(type), *views.OfType(type), aoAllowEdit | aoAllowInsert | aoAutoInsert | aoAllowDelete);
    StretchColumn(*grid, adapter.GridColOfField(u"Name"));
    GiveEditors(*grid, adapter);

    // A blank row of the materials can be started with a code or a name only. Typing a price there
    // is refused, but once the row has a record, its other fields open as well. The other types
    // have no such limit.
    grid->OnCellCanEdit = [&adapter, type](QPoint cell, bool& allow) {
        const QString field = adapter.FieldNameAtGridCol(cell.x());
        allow = type != ResourceType::Material || adapter.RecordAtRow(cell.y()) || field == u"Code" || field == u"Name";
    };
    // The last argument is true for a row without a record, so the rule can tell a new resource
    // from a changed code. Other fields pass unchecked here.
    grid->OnCellTextChanging = [&adapter, &views, type](QPoint cell, QString& text, bool& accept) {
        if (adapter.FieldNameAtGridCol(cell.x()) == u"Code")
            accept = views.AcceptsTypedCode(type, text, !adapter.RecordAtRow(cell.y()));
    };
    return grid;
}

UserMixesPage::UserMixesPage(TGLJLib& library, TWQGrid* mixes, QWidget* parent)
    : QWidget(parent)
    , m_library(library)
    , m_components(new TWQGrid)
    , m_choices(new TWQGrid)
{
    auto& components = library.Views().Components();
    const TlmGridDBA& adapter = Bind(*m_components, kComponentColumns, components, aoAllowEdit | aoAllowDelete);
    StretchColumn(*m_components, adapter.GridColOfField(u"GLJName"));
    m_components->setObjectName(u"components"_s);
    // Ticks belong to the moment: moving to another component drops them.
    connect(m_components, &TWQGrid::SelectionChanged, this, &UserMixesPage::ClearTicks);
    SetUpChoices();

    auto* left = new QSplitter(Qt::Vertical);
    left->setChildrenCollapsible(false);
    left->addWidget(mixes);
    left->addWidget(m_components);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(3);
    for (QPushButton* button :
         {AddButton(*buttons, u"<<"_s, [this] { AddTicked(); }), AddButton(*buttons, u">>"_s, [this, &components] {
              // Closes an open cell editor before the record it belongs to is deleted.
              m_components->SetEditing(false);
              if (components.CurrentRecord())
                  components.DeleteRecord(components.CurrentRecord());
          })})
        button->setFixedWidth(40);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(left, 3);
    layout->addLayout(buttons);
    layout->addWidget(m_choices, 2);
}

UserMixesPage::~UserMixesPage()
{
    // The grid is a child widget, destroyed by the base class after m_ticked is already gone. A
    // selection change during that time would otherwise still call ClearTicks.
    m_components->disconnect(this);
}

void UserMixesPage::SetUpChoices()
{
    m_choices->setObjectName(u"choices"_s);
    m_choices->SetFixedColCount(0);
    const TlmGridDBA& adapter = Bind(*m_choices, kChoiceColumns, m_library.Views().ComponentChoices(), aoAllowEdit);
    StretchColumn(*m_choices, adapter.GridColOfField(u"Name"));
    // Null for the other columns and for rows without a record, which makes both handlers below
    // leave such cells alone.
    const auto choiceAt = [&adapter](QPoint cell) {
        return cell.x() == kTickCol ? adapter.RecordAtRow<ResourceKeyRecord>(cell.y()) : nullptr;
    };
    m_choices->OnGetCellText = [this, choiceAt](QPoint cell, QString& text, CellText) {
        if (const ResourceKeyRecord* choice = choiceAt(cell))
            text = BoolToCellText(std::ranges::count(m_ticked, choice->KeyParts()) > 0);
    };
    m_choices->OnSetCellText = [this, choiceAt](QPoint cell, QString& text) {
        const ResourceKeyRecord* choice = choiceAt(cell);
        if (!choice)
            return;
        // Erasing first keeps a key from being listed twice and leaves the keys in the order of
        // ticking. With A and B ticked, setting A again gives B, A, and clearing A leaves B.
        std::erase(m_ticked, choice->KeyParts());
        if (CellTextToBool(text))
            m_ticked.push_back(choice->KeyParts());
    };
}

void UserMixesPage::AddTicked()
{
    // Adding moves the current component, which clears the ticks.
    if (const UserResourceRecord* mix = m_library.Views().Mixes().CurrentRecord())
        m_library.AddMixComponents(*mix, std::vector(m_ticked));
    ClearTicks();
}

void UserMixesPage::ClearTicks()
{
    m_ticked.clear();
    // The tick cells get their state from m_ticked through OnGetCellText, so the emptied list
    // shows only after a repaint.
    m_choices->InvalidateAll();
}

} // namespace kovalt
