/*
 * Runs a modal dialog with three tabs of redundant project records, each tab a grid over one
 * result list of the ProjectDataCheck that the dialog owns. Opening it checks nothing: the labels
 * say so until the start button runs the check and then reads the row counts back from the grids.
 * The clear button goes to that same check object, so checking and clearing share its state.
 * Nothing is handed back to the caller.
 */
#include "views/bills/dialogs/check_project_data_form.h"

#include "foundation/messages/guarded.h"
#include "model/project/data_check.h"
#include "model/rations/glj_record.h"
#include "model/rations/ration_record.h"
#include "model/resources/project_glj_record.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/resources/record_grid.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <array>

namespace kovalt {
namespace {

constexpr GridColumn kRationColumns[] = {
    {.field = "Code", .title = u"编号", .width = 90},
    {.field = "Name", .title = u"名称", .width = 250},
    FigureColumn("Quantity", u"工程量", 90),
    FigureColumn("BuildingFee", u"建安费", 100),
};

constexpr GridColumn kLineColumns[] = {
    FigureColumn("RationID", u"RationID", 80), FigureColumn("RGLJID", u"RGLJID", 80),
    FigureColumn("GLJID", u"GLJID", 80),       {.field = "Code", .title = u"编号", .width = 90},
    FigureColumn("Quantity", u"数量", 90),
};

constexpr GridColumn kResourceColumns[] = {
    {.field = "Code", .title = u"编号", .width = 90},
    {.field = "Name", .title = u"名称", .width = 180},
    {.field = "Specs", .title = u"规格", .width = 100},
    {.field = "Unit", .title = u"单位", .width = 60},
    FigureColumn("BasePrice", u"定额单价", 80),
    FigureColumn("BudgetPrice", u"预算单价", 80),
    FigureColumn("Amount", u"数量", 80),
};

class TCheckProjectDataForm : public QDialog
{
public:
    TCheckProjectDataForm(TKvProject& project, QWidget* parent)
        : QDialog(parent)
        , m_check(project)
    {
        setWindowTitle(u"检查项目数据冗余"_s);
        auto* pages = new QTabWidget;
        AddPage(*pages, u"无清单定额"_s, new RecordGrid(kRationColumns, m_check.OrphanRations()));
        AddPage(*pages, u"无定额工料机"_s, new RecordGrid(kLineColumns, m_check.OrphanLines()));
        AddPage(*pages, u"无用项目工料机"_s, new RecordGrid(kResourceColumns, m_check.UnusedResources()));
        pages->setCurrentIndex(0);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        AddButton(*buttons, u"开始检查"_s, [this] {
            m_check.Check();
            ShowCounts();
        });
        AddButton(*buttons, u"清除冗余"_s, [this] { m_check.Clear(); });
        auto* close = new QPushButton(u"关闭"_s);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(close);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pages, 1);
        layout->addLayout(buttons);
        resize(760, 480);
    }

private:
    // Builds one tab, with the grid above its count label. Qt ownership runs from the tab widget
    // to the page and from the page to both widgets, so m_counts only borrows them.
    void AddPage(QTabWidget& pages, const QString& caption, RecordGrid* grid)
    {
        grid->Adapter().SetExtendRowCount(0);
        auto* page = new QWidget;
        auto* count = new QLabel(u"尚未检查，请点击“开始检查”。"_s);
        // The index is read before addTab(), so it is the one this tab is about to get: 0, 1, then
        // 2. The array has room for exactly these three; a further tab needs a longer one.
        m_counts[pages.count()] = {count, grid};
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grid, 1);
        layout->addWidget(count);
        pages.addTab(page, caption);
    }

    // They keep their numbers until the next check, also after clearing.
    void ShowCounts()
    {
        for (const auto& [label, grid] : m_counts) {
            // The number comes from the grid's own view, so it must be read after Check(). A count
            // of 3 gives “3条记录”, while 0 gives the sentence that nothing redundant was found.
            const int count = grid->Adapter().DataView()->RecordCount();
            label->setText(count > 0 ? u"%1条记录"_s.arg(count) : u"0条记录，没有发现冗余数据。"_s);
        }
    }

    ProjectDataCheck m_check;
    std::array<std::pair<QLabel*, RecordGrid*>, 3> m_counts{};
};

} // namespace

void ShowCheckProjectDataForm(TKvProject& project, QWidget* parent)
{
    TCheckProjectDataForm(project, parent).exec();
}

} // namespace kovalt
