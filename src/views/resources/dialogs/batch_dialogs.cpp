// The dialogs about routes and supply places for many materials.

#include "model/materials/editing/batch_additions.h"
#include "model/materials/editing/route_editing.h"
#include "model/materials/freight.h"
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/dialogs/material_dialogs.h"
#include "views/resources/record_grid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kovalt {
namespace {

// SetUpRouteGrid attaches choice lists by these field names, so a field renamed here must be
// renamed there too.
constexpr GridColumn kBatchRouteColumns[] = {
    {.field = "Locations", .title = u"起讫地点", .width = 130},
    {.field = "ConveyanceName", .title = u"运输工具", .width = 78},
    FigureColumn("UnitPrice", u"单位运价", 62),
    FigureColumn("Length", u"km运距", 58),
    FigureColumn("ZXPrice", u"装卸费单价", 74),
    FigureColumn("ZXCount", u"装卸次数", 62),
    FigureColumn("OtherPrice", u"其它费用", 62),
    FigureColumn("AddRate", u"运价增加率(%)", 94),
    FigureColumn("SumRate", u"加权系数", 62),
    {.field = "CalculateType", .title = u"计算方式", .width = 62},
    {.field = "MaterialType", .title = u"材料类型", .width = 100},
};

// The same fields as in kBatchRouteColumns except SumRate, with captions and widths of their own.
constexpr GridColumn kSavedRouteColumns[] = {
    {.field = "Locations", .title = u"起讫地点", .width = 170},
    {.field = "ConveyanceName", .title = u"运输工具", .width = 80},
    FigureColumn("UnitPrice", u"单位运价", 66),
    FigureColumn("Length", u"km运距", 66),
    FigureColumn("ZXPrice", u"装卸单价", 66),
    FigureColumn("ZXCount", u"装卸次数", 66),
    FigureColumn("OtherPrice", u"其他费用", 66),
    FigureColumn("AddRate", u"运费增加", 66),
    {.field = "CalculateType", .title = u"计算方式", .width = 66},
    {.field = "MaterialType", .title = u"材料类型", .width = 100},
};

constexpr GridColumn kSupplyColumns[] = {
    {.field = "Locations", .title = u"供应地点", .width = 220},
    FigureColumn("OrgPrice", u"供应价", 90),
    FigureColumn("AddRate", u"加权系数", 90),
};

constexpr int kMaterialListWidth = 230;

// Shared by both route dialogs. The cast in the lock rule is unchecked, so this may only be used
// on a grid whose rows are RouteRecord objects.
void SetUpRouteGrid(RecordGrid& grid, const TMaterialData& materials)
{
    grid.AllowRows();
    grid.LockUnless([](const TlmDataRecord* route, QStringView field) {
        return CanEditRoute(static_cast<const RouteRecord*>(route), field);
    });
    // The list is asked for through a function that holds materials by reference, so materials
    // must outlive the grid.
    grid.SetChoices(u"ConveyanceName"_s, [&materials] { return materials.ListConveyances(); });
    grid.SetChoices(u"CalculateType"_s, ListCalculateTypes);
    grid.SetChoices(u"MaterialType"_s, ListMaterialTypes);
}

/// The materials to check at the left, the rows that they are to get at the right.
template <typename Batch>
class BatchDialog : public EntryDialog
{
protected:
    // Leaves m_tools empty for the derived class, which fills it and finishes setting up m_grid in
    // its own constructor.
    BatchDialog(const QString& title, const QString& replaceCaption, std::span<const GridColumn> columns,
                TMaterialData& materials, QWidget* parent)
        : EntryDialog(title, parent)
        , m_batch(materials)
        , m_grid(columns, m_batch.View())
        , m_tools(new QHBoxLayout)
        , m_replace(replaceCaption)
    {
        for (const MaterialChoice& material : m_batch.Materials()) {
            // Giving the list as parent both adds the item and hands over its ownership. The id
            // stored under UserRole is how Commit gets from a checked row back to its material.
            auto* item = new QListWidgetItem(material.text, &m_list);
            item->setData(Qt::UserRole, material.id);
            item->setCheckState(Qt::Unchecked);
        }
        m_list.setFixedWidth(kMaterialListWidth);

        auto* checks = new QHBoxLayout;
        AddButton(*checks, u"全选"_s, [this] { CheckAll(Qt::Checked); });
        AddButton(*checks, u"清除"_s, [this] { CheckAll(Qt::Unchecked); });
        auto* layout = new QGridLayout(this);
        layout->addLayout(checks, 0, 0);
        layout->addLayout(m_tools, 0, 1);
        // The list, the grid and the check box are members, yet the layout makes the dialog their
        // parent. That is sound because members are destroyed before the QWidget destructor
        // deletes children, and each leaves its parent as it goes.
        layout->addWidget(&m_list, 1, 0);
        layout->addWidget(&m_grid, 1, 1);
        layout->addWidget(&m_replace, 2, 0);
        layout->addWidget(CreateOkCancel(*this), 2, 1);
        layout->setColumnStretch(1, 1);
    }

    // Must be declared before m_grid, which is constructed on its view and has to be destroyed
    // before it.
    Batch m_batch;
    QListWidget m_list;
    RecordGrid m_grid;
    QHBoxLayout* m_tools;

private:
    void CheckAll(Qt::CheckState state)
    {
        for (int row = 0; row < m_list.count(); ++row)
            m_list.item(row)->setCheckState(state);
    }

    // Passes on the ids of the checked materials in list order: with the first and third rows
    // checked, those two ids. The highlighted row plays no part, and with nothing checked Apply
    // gets an empty list.
    bool Commit() override
    {
        std::vector<int> checked;
        for (int row = 0; row < m_list.count(); ++row) {
            if (m_list.item(row)->checkState() == Qt::Checked)
                checked.push_back(m_list.item(row)->data(Qt::UserRole).toInt());
        }
        m_batch.Apply(checked, m_replace.isChecked() ? ExistingRows::Replace : ExistingRows::Keep);
        return true;
    }

    QCheckBox m_replace;
};

class TLoadMTTransForm : public BatchDialog<RouteBatch>
{
public:
    TLoadMTTransForm(TMaterialData& materials, QWidget* parent)
        : BatchDialog(u"成批添加材料运输起讫地点"_s, u"替换原有起讫地点"_s, kBatchRouteColumns, materials, parent)
    {
        SetUpRouteGrid(m_grid, materials);
        // Only this list is given Typing::Free; those set in SetUpRouteGrid keep the grid's
        // default.
        m_grid.SetChoices(
            u"Locations"_s, [&materials] { return materials.Routes().ListRouteNames(); }, RecordGrid::Typing::Free);
        resize(1150, 420);
    }
};

// Here the highlighted row matters as well as the check marks: it selects the material handed to
// ShowMaterial, while the checks decide which materials Commit passes to Apply.
class TMtOrgBatchAddForm : public BatchDialog<SupplyBatch>
{
public:
    TMtOrgBatchAddForm(TMaterialData& materials, QWidget* parent)
        : BatchDialog(u"成批添加供应地点"_s, u"替换原有供应地点"_s, kSupplyColumns, materials, parent)
    {
        m_grid.AllowRows();
        m_fileName.setReadOnly(true);
        AddButton(*m_tools, u"选择供应价文件"_s, [this] { ChooseFile(); });
        AddButton(*m_tools, u"删除供应地点"_s, [this] { m_grid.DeleteCurrent(); });
        AddButton(*m_tools, u"全部清除"_s, [this] { m_batch.Clear(); });
        m_tools->addWidget(new QLabel(u"供应价文件:"_s));
        m_tools->addWidget(&m_fileName, 1);

        // The context object is m_fileName, not the dialog, because it is destroyed before the
        // members of the base class. The connection is thus gone before m_grid and m_list, and a
        // row change raised while the list is torn down cannot reach a destroyed grid.
        connect(&m_list, &QListWidget::currentRowChanged, &m_fileName, Guarded([this] {
            // Ends an open cell edit before the batch turns to another material.
            m_grid.SetEditing(false);
            if (const QListWidgetItem* item = m_list.currentItem())
                m_batch.ShowMaterial(item->data(Qt::UserRole).toInt());
        }));
        // Comes after the connection, so that the first material is shown at once. With an empty
        // list nothing is selected and the handler does not run.
        m_list.setCurrentRow(0);
        resize(860, 420);
    }

private:
    // If no file is chosen, the field stays as it was. When AddFromFile returns false the field is
    // emptied, so it does not go on naming an earlier file.
    void ChooseFile()
    {
        if (const auto fileName = AskSupplyPriceFile())
            m_fileName.setText(m_batch.AddFromFile(*fileName) ? *fileName : QString());
    }

    QLineEdit m_fileName;
};

// Edits routes through a RouteEditor, which is told to save only in Commit. Import, export and the
// filter act on the editor at once, while the dialog is open.
class TMtTransInfoForm : public EntryDialog
{
public:
    TMtTransInfoForm(TMaterialData& materials, QWidget* parent)
        : EntryDialog(u"维护材料运费起讫地点"_s, parent)
        , m_editor(materials)
        , m_grid(kSavedRouteColumns, m_editor.View())
    {
        SetUpRouteGrid(m_grid, materials);
        auto* onlyOwn = new QCheckBox(u"只显示本建设项目"_s);
        // Checked before the connection is made, so ShowOnlyOwn is not called at the start; the
        // box has to agree with the state in which RouteEditor begins.
        onlyOwn->setChecked(true);
        connect(onlyOwn, &QCheckBox::toggled, this,
                Guarded([this, onlyOwn] { m_editor.ShowOnlyOwn(onlyOwn->isChecked()); }));

        auto* bottom = new QHBoxLayout;
        bottom->addWidget(onlyOwn);
        AddButton(*bottom, u"删除"_s, [this] { m_grid.DeleteCurrent(); });
        AddButton(*bottom, u"导入..."_s, [this] {
            // An open cell edit is ended first, so that it does not span the import; the export
            // does the same before the rows are read.
            m_grid.SetEditing(false);
            m_editor.Import();
        });
        AddButton(*bottom, u"导出..."_s, [this] {
            m_grid.SetEditing(false);
            m_editor.Export();
        });
        QDialogButtonBox* buttons = CreateOkCancel(*this);
        // Only the caption changes; the button keeps its accepting role.
        buttons->button(QDialogButtonBox::Ok)->setText(u"保存"_s);
        bottom->addWidget(buttons, 1);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&m_grid);
        layout->addLayout(bottom);
        resize(890, 400);
    }

private:
    bool Commit() override
    {
        m_editor.Save();
        return true;
    }

    // Declared before m_grid for the same reason as the batch in BatchDialog: the grid works on
    // its view.
    RouteEditor m_editor;
    RecordGrid m_grid;
};

} // namespace

// The dialog is a temporary that lives until exec returns, so materials is needed no longer than
// this call. The result is dropped: the caller does not learn whether the dialog was confirmed or
// cancelled. The two functions below work alike.
void ShowLoadMTTransDialog(TMaterialData& materials, QWidget* parent)
{
    TLoadMTTransForm(materials, parent).exec();
}

void ShowMtOrgBatchAddDialog(TMaterialData& materials, QWidget* parent)
{
    TMtOrgBatchAddForm(materials, parent).exec();
}

void ShowMtTransInfoDialog(TMaterialData& materials, QWidget* parent)
{
    TMtTransInfoForm(materials, parent).exec();
}

} // namespace kovalt
