/*
 * Fits the shared price editor to the supply prices of materials. It hands over the columns, the
 * texts, the folder and the way from a project to its copy, then completes the tool bar and checks
 * what is typed into a new row. EditMtOrgPriceFile starts the window on a file and returns when it
 * is closed.
 */
#include "views/libraries/prices/supply_price_editor.h"

#include "controls/adapters/grid_adapter.h"
#include "libraries/prices/mt_org_price_file.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"
#include "views/libraries/prices/price_file_editor.h"

#include <QToolBar>

namespace kovalt {
namespace {

// The editor holds only a span of this array, which therefore needs static storage.
constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 90},
    {.field = "Name", .title = u"名称", .width = 160},
    {.field = "Specs", .title = u"规格", .width = 200},
    {.field = "Unit", .title = u"单位", .width = 60},
    {.field = "ProvidePlace", .title = u"供应地点", .width = 150},
    {.field = "OrgPrice", .title = u"供应价", .width = 90, .align = Qt::AlignRight},
};

PriceTableFile& FileOf(const TKvProject& project)
{
    return project.ProjectGLJ().MaterialData().OrgPriceFile();
}

class TMtOrgPriceForm : public PriceFileEditor
{
public:
    explicit TMtOrgPriceForm(QWidget* parent)
        : PriceFileEditor({.title = u"材料供应价信息编辑器"_s,
                           .folder = GetAppPath() + u"材料供应价信息/"_s,
                           .filter = u"Kovalt材料单价信息(*.zdat)|*.zdat|所有文件(*.*)|*.*"_s,
                           .saveQuestion = u"当前材料供应价信息已修改，需要保存吗？"_s,
                           .columns = kColumns,
                           .fileOf = FileOf},
                          std::make_unique<TMtOrgPriceFileDM>(), parent)
    {
        ToolBar().addAction(m_delete);
        ToolBar().addSeparator();
        ToolBar().addAction(m_close);
        AdoptGrid(ActiveGrid(), {m_copy, m_cut, m_paste, m_delete, m_selectAll});
        StretchColumn(ActiveGrid(), Adapter().GridColOfField(u"Name"));
        ActiveGrid().OnCellTextChanging = [this](QPoint cell, QString& text, bool& accept) {
            // The own file made above is a TMtOrgPriceFileDM; the cast requires that FileOf and
            // Start yield that type too.
            const auto* file = static_cast<const TMtOrgPriceFileDM*>(File());
            // A row that has a record accepts any text here. In a row without one, the file
            // decides by field and text whether a record may begin; without a file nothing is
            // accepted.
            accept = file && (Adapter().RecordAtRow(cell.y()) ||
                              file->AcceptsNewRow(Adapter().FieldNameAtGridCol(cell.x()), text));
        };
        resize(880, 560);
    }
};

} // namespace

void EditMtOrgPriceFile(QWidget* parent, TMtOrgPriceFileDM* file)
{
    TMtOrgPriceForm editor(parent);
    editor.Start(file);
    editor.exec();
}

} // namespace kovalt
