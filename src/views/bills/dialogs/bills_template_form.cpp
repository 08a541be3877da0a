/*
 * Keeps one modeless window per project frame that lists the saved templates and shows the rations
 * of the selected one with tick boxes. Choosing a file reads it into m_shown and the ration list;
 * the add button passes the ticked rations and the chosen fee kind on to the project. The window
 * is a child of the frame's widget and is found again through findChild, so no pointer to it is
 * stored.
 */
#include "views/bills/dialogs/bills_template_form.h"

#include "foundation/messages/message_boxes.h"
#include "model/bills/page/bill_templates.h"
#include "model/fees/fee_rates.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTreeWidget>

namespace kovalt {
namespace {

struct TitledColumn
{
    QStringView title;
    int width;
};
enum Column { kTickCol, kCodeCol, kNameCol, kUnitCol, kPriceCol };
constexpr TitledColumn kColumns[] = {{u"选择", 40}, {u"编号", 70}, {u"名称", 170}, {u"单位", 65}, {u"定额基价", 75}};

class TKvBillsTemplateForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKvBillsTemplateForm(ProjectFrame& frame);

private:
    void ListTemplates();
    void ShowTemplate();
    void AddChosen();

    ProjectFrame& m_frame;
    QListWidget* m_files = new QListWidget;
    QTreeWidget* m_rations = new QTreeWidget;
    QComboBox* m_feeKinds = new QComboBox;
    QLabel* m_none = new QLabel;
    // Row n of m_rations is built from m_shown[n], and AddChosen relies on that. Both must be
    // refilled together, and the list must not be sorted on its own.
    std::vector<TemplateRation> m_shown;
};

TKvBillsTemplateForm::TKvBillsTemplateForm(ProjectFrame& frame)
    : QDialog(&frame.Widget(), Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_frame(frame)
{
    const QString item = frame.Project().GetItemCaption();
    setWindowTitle(u"分项模板"_s);
    m_none->setText(u"还没有%1模板：在%1上右键选择“存为%1模板”即可保存一个。"_s.arg(item));
    // Closing deletes the window, so the next call of ShowBillsTemplates finds none and builds a
    // new one.
    setAttribute(Qt::WA_DeleteOnClose);
    m_rations->setColumnCount(std::size(kColumns));
    for (int col = 0; const TitledColumn& column : kColumns) {
        m_rations->headerItem()->setText(col, column.title.toString());
        m_rations->setColumnWidth(col++, column.width);
    }
    m_rations->setRootIsDecorated(false);
    m_rations->setUniformRowHeights(true);
    m_rations->header()->setDefaultAlignment(Qt::AlignCenter);
    for (const FeeKindEntry& kind : frame.Project().FeeRates().GetFeeKindList())
        m_feeKinds->addItem(kind.text, kind.code);
    connect(m_files, &QListWidget::currentRowChanged, this, [this] { ShowTemplate(); });

    auto* split = new QSplitter;
    split->addWidget(m_files);
    split->addWidget(m_rations);
    split->setSizes({150, 420});
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"取费类别:"_s));
    bottom->addWidget(m_feeKinds, 1);
    AddButton(*bottom, u"添加"_s, [this] { AddChosen(); });
    AddButton(*bottom, u"刷新"_s, [this] { ListTemplates(); });
    AddButton(*bottom, u"关闭"_s, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(m_none);
    layout->addLayout(bottom);
    resize(700, 420);
    ListTemplates();
}

void TKvBillsTemplateForm::ListTemplates()
{
    // Clearing drops the current row, so currentRowChanged runs ShowTemplate, which empties the
    // rations of the template shown before.
    m_files->clear();
    m_files->addItems(ListBillTemplates());
    m_none->setVisible(m_files->count() == 0);
}

void TKvBillsTemplateForm::ShowTemplate()
{
    m_rations->clear();
    const QListWidgetItem* file = m_files->currentItem();
    // Without a current file m_shown becomes empty and the ration list stays cleared.
    m_shown = file ? ReadBillTemplate(m_frame.Project(), file->text()) : std::vector<TemplateRation>();
    for (const TemplateRation& ration : m_shown) {
        // A ration without a name gets a blank price instead of a number.
        auto* item = new QTreeWidgetItem(m_rations, {QString(), ration.code, ration.name, ration.unit,
                                                     ration.name.isEmpty() ? QString() : ration.basePrice.ToString()});
        item->setTextAlignment(kPriceCol, Qt::AlignRight | Qt::AlignVCenter);
        item->setCheckState(kTickCol, Qt::Checked);
    }
}

void TKvBillsTemplateForm::AddChosen()
{
    std::vector<TemplateRation> chosen;
    for (int row = 0; row < m_rations->topLevelItemCount(); ++row) {
        if (m_rations->topLevelItem(row)->checkState(kTickCol) == Qt::Checked)
            chosen.push_back(m_shown[row]);
    }
    // The index is -1 when the project has no fee kinds; the rations are then added with no kind
    // given rather than with code 0.
    const std::optional<int> feeKind =
        m_feeKinds->currentIndex() >= 0 ? std::optional(m_feeKinds->currentData().toInt()) : std::nullopt;
    AddTemplateRations(m_frame.Project(), chosen, feeKind);
}

} // namespace

void ShowBillsTemplates(ProjectFrame& frame)
{
    if (!frame.Project().RationLibs().ActiveLib())
        return ShowWarningMessage(u"找不着定额库"_s);
    // findChild picks the window by its meta-object, which is why the class carries Q_OBJECT and
    // the .moc is included below.
    auto* form = frame.Widget().findChild<TKvBillsTemplateForm*>();
    if (!form)
        form = new TKvBillsTemplateForm(frame);
    form->show();
    form->raise();
}

void FollowBillsPage(ProjectFrame& frame, bool billsInFront)
{
    // Hiding is not closing, so the window survives with its selected template and ticks, and
    // comes back with them.
    if (auto* form = frame.Widget().findChild<TKvBillsTemplateForm*>())
        form->setVisible(billsInFront);
}

} // namespace kovalt

#include "bills_template_form.moc"
