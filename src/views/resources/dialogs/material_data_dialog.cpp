/*
 * Edits the material rates of one standard at a time and returns the id of the standard that is
 * chosen at OK. The combo box is the single source of the current standard: the view's filter asks
 * FileID() for each record, and a new choice refilters the view. The form has no Commit of its
 * own, as the grid edits the records directly.
 */
#include "views/resources/dialogs/entry_dialog.h"
#include "views/resources/dialogs/material_dialogs.h"
#include "views/resources/record_grid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>

namespace kovalt {
namespace {

constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 70, .readOnly = true},
    {.field = "Name", .title = u"名称", .width = 150, .readOnly = true},
    {.field = "Specs", .title = u"规格", .width = 150, .readOnly = true},
    {.field = "Unit", .title = u"单位", .width = 50, .align = Qt::AlignHCenter, .readOnly = true},
    FigureColumn("MZRate", u"毛重系数(吨)", 90),
    FigureColumn("ZXRate", u"一次装卸损耗率", 104),
    FigureColumn("SHRate", u"场外运输损耗率", 104),
    FigureColumn("BGRate", u"采购及保管费率", 104),
    FigureColumn("SRate", u"税率", 50),
};

class TKvMaterialDataForm : public EntryDialog
{
public:
    TKvMaterialDataForm(TMaterialData& materials, int fileId, QWidget* parent)
        : EntryDialog(u"编辑材料计算数据"_s, parent)
        , m_view(materials.lmsMtDatas(), u"idxCode"_s)
        , m_grid(kColumns, m_view)
    {
        for (const MtDataFile& file : materials.ListMtDataFiles())
            m_standards.addItem(file.name, file.id);
        // findData gives -1 for an unknown id, which becomes the first entry: with the ids 3 and
        // 7, a fileId of 9 selects 3. The signal is connected only afterwards, so this first
        // choice does not refilter a view that is not open yet.
        m_standards.setCurrentIndex(std::max(m_standards.findData(fileId), 0));
        connect(&m_standards, &QComboBox::currentIndexChanged, this, Guarded([this] {
            m_view.Refilter();
            m_view.First();
        }));

        m_view.ResetColumns();
        // A rate of 1.05 is shown as 1.050000, but is edited as 1.05 without the trailing zeros.
        m_view.FindColumn(u"MZRate")->SetDisplayFormat(u"0.000000"_s);
        m_view.FindColumn(u"MZRate")->SetEditFormat(u"0.######"_s);
        // Without a current standard FileID() is empty and equals no record's id, so the grid
        // shows no rows.
        m_view.SetFilterPredicate([this](const TKvMaterialDatasRecord& rates) { return FileID() == rates.FileID(); });
        m_view.SetFiltered(true);
        m_view.Open();
        m_grid.Adapter().SetOptions(aoAllowEdit);

        auto* bottom = new QHBoxLayout;
        bottom->addWidget(new QLabel(u"标准："_s));
        bottom->addWidget(&m_standards);
        bottom->addWidget(CreateOkCancel(*this), 1);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&m_grid);
        layout->addLayout(bottom);
        resize(950, 520);
    }

    std::optional<int> FileID() const
    {
        return m_standards.currentIndex() >= 0 ? std::optional(m_standards.currentData().toInt()) : std::nullopt;
    }

private:
    // The filter of m_view reads m_standards, and m_grid is built on m_view, so the members must
    // keep this order.
    QComboBox m_standards;
    RecordView<TKvMaterialDatasRecord> m_view;
    RecordGrid m_grid;
};

} // namespace

std::optional<int> ShowMaterialDataDialog(TMaterialData& materials, int fileId, QWidget* parent)
{
    TKvMaterialDataForm form(materials, fileId, parent);
    return form.exec() == QDialog::Accepted ? form.FileID() : std::nullopt;
}

} // namespace kovalt
