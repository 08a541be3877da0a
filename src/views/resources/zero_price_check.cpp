/*
 * Collects the resources without a budget price and lists copies of them in a single window that
 * projects take turns to use. ShowZeroPriceCheck creates the window when there is none and fills
 * it, while RefreshZeroPriceCheck only refills one that exists. The rows are a snapshot in a table
 * of the form's own, made anew by each Fill. A row leads back to its resource by ID, through the
 * page that Fill remembered.
 */
#include "views/resources/zero_price_check.h"

#include "data/dataset/record_copy.h"
#include "data/provider/custom_provider.h"
#include "foundation/messages/progress.h"
#include "model/materials/editing/price_commands.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/resources/project_glj.h"
#include "views/resources/pane_parts.h"
#include "views/resources/record_grid.h"
#include "views/resources/resource_view.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;

constexpr GridColumn kColumns[] = {
    {.field = "Code", .title = u"编号", .width = 120},
    {.field = "Name", .title = u"名称", .width = 160},
    {.field = "Specs", .title = u"规格", .width = 160},
    {.field = "Unit", .title = u"单位", .width = 60, .align = Qt::AlignHCenter},
    FigureColumn("BasePrice", u"定额单价", 80),
};

class TCheckNoPriceProjectGLJForm : public QDialog
{
public:
    explicit TCheckNoPriceProjectGLJForm(QWidget* parent)
        : QDialog(parent)
    {
        m_rows.AddIndex(u"idxCode", u"Code");
        OpenInMemory(m_rows);
        m_view.SetIndexName(u"idxCode"_s);
        m_view.Open();
        m_grid.OnMouseDown = [this](const QMouseEvent& event) {
            // The handler receives presses as well as double clicks, so the type has to be tested.
            if (event.type() == QEvent::MouseButtonDblClick)
                Locate();
        };

        auto* buttons = new QDialogButtonBox(this);
        const QPushButton* locate = buttons->addButton(u"定位"_s, QDialogButtonBox::ActionRole);
        buttons->addButton(u"关闭"_s, QDialogButtonBox::RejectRole);
        connect(locate, &QPushButton::clicked, this, Guarded([this] { Locate(); }));
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(u"检查到预算价为0的工料机。双击工料机或点“定位”可以定位至该工料机。"_s));
        layout->addWidget(&m_grid);
        layout->addWidget(buttons);
        resize(660, 340);
    }

    /// Whether it found any.
    bool Fill(ProjectFrame& frame)
    {
        TKvProject& project = frame.Project();
        m_page = frame.View<TKvFrmGLJGatherView>();
        // The window may have listed another project before. With the old connection left in
        // place, closing that project would also close the window that now shows this one. On the
        // first call m_closing is empty and nothing is disconnected.
        disconnect(m_closing);
        m_closing = connect(&project, &TKvProject::AboutToClose, this, &QDialog::reject);
        setWindowTitle(u"工料机检查[%1]"_s.arg(project.BaseData().GetProjectName()));

        // Set on each Fill, because the digits are a setting of the project.
        m_view.FindColumn(u"BasePrice")->SetDisplayFormat(project.Digits().GetDisplayFormat(Digit::BudgetPrice));
        m_rows.DeleteAll();
        for (const Resource& resource : FindUnpricedResources(project.ProjectGLJ()))
            m_rows.AddRecord([&](Resource& row) { CopyValues(resource, row); });
        m_view.First();
        return m_rows.RecordCount() > 0;
    }

private:
    void Locate()
    {
        const auto* row = m_grid.Adapter().RecordAtRow<Resource>(m_grid.GetCurrentRow());
        // There may be no record at the current row, and m_page turns null when the project's page
        // is destroyed.
        if (row && m_page)
            m_page->LocateResource(row->ID());
    }

    // The order of these three matters: the view is built on the table and the grid on the view,
    // and they are destroyed in reverse. The layout makes m_grid a child of the dialog although it
    // is a member; members are destroyed before the base class deletes its children, so the grid
    // has left the dialog by then and is not deleted twice.
    RecordTable<Resource> m_rows{u"UnpricedResources"_s};
    RecordView<Resource> m_view{m_rows};
    RecordGrid m_grid{kColumns, m_view};
    QPointer<TKvFrmGLJGatherView> m_page;
    QMetaObject::Connection m_closing;
};

QPointer<TCheckNoPriceProjectGLJForm>& OpenWindow()
{
    // Becomes null by itself when the parent window deletes the form.
    static QPointer<TCheckNoPriceProjectGLJForm> window;
    return window;
}

} // namespace

bool ShowZeroPriceCheck(ProjectFrame& frame)
{
    const TKvWaitCursor wait;
    auto& window = OpenWindow();
    if (!window) {
        window = new TCheckNoPriceProjectGLJForm(frame.Widget().window());
        // The pointer is emptied at once but the form deleted later, since it is still emitting
        // the signal. A call in between therefore creates a new form. The connection serves once,
        // so the emptied pointer is not dereferenced by a second signal.
        QObject::connect(
            window, &QDialog::finished, window, [] { std::exchange(OpenWindow(), {})->deleteLater(); },
            Qt::SingleShotConnection);
    }
    // Without a find, reject emits finished even for a form that was never shown, so the handler
    // above disposes of it too.
    const bool found = window->Fill(frame);
    if (found)
        window->show();
    else
        window->reject();
    return found;
}

void RefreshZeroPriceCheck(ProjectFrame& frame)
{
    if (OpenWindow())
        OpenWindow()->Fill(frame);
}

} // namespace kovalt
