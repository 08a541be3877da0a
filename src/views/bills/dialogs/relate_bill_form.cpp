/*
 * Links the current bill with another row that the user names by its number, or removes the link.
 * The dialog holds two bills: the current one, fixed when it opens, and the related one, which
 * starts as the existing link and is replaced by each lookup. A lookup only selects and shows a
 * row; the project changes when the user relates or unrelates, and both close the dialog.
 */
#include "views/bills/dialogs/relate_bill_form.h"

#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/bills/page/bill_links.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kovalt {
namespace {

// Row numbers shown to the user start at 1, so FlatIndex 11 reads as row 12. A bill with neither
// code nor name is shown as 空行. The text is inserted last, so a %1 inside a name is not taken for
// a placeholder.
QString Describe(const TKvBillsItem& bill)
{
    QString text = (bill.GetCode() + u' ' + bill.GetName()).trimmed();
    if (bill.GetCode().isEmpty())
        text = bill.GetName();
    if (text.isEmpty())
        text = u"空行"_s;
    return u"(第%1行) %2"_s.arg(bill.FlatIndex() + 1).arg(text);
}

class TKvRelateBillForm : public QDialog
{
public:
    TKvRelateBillForm(TKvProject& project, QWidget* parent);

private:
    void LookUp();
    void Relate();
    void Unrelate();

    TKvProject& m_project;
    // Declared before m_related, whose initializer reads it.
    TKvBillsItem* m_current;
    TKvBillsItem* m_related;
    QLineEdit* m_currentText = new QLineEdit;
    QLineEdit* m_relatedText = new QLineEdit;
    QLineEdit* m_rowNumber = new QLineEdit;
};

TKvRelateBillForm::TKvRelateBillForm(TKvProject& project, QWidget* parent)
    : QDialog(parent)
    , m_project(project)
    , m_current(project.BillsData().GetCurrentBill())
    , m_related(m_current ? RelatedRowOf(*m_current) : nullptr)
{
    setWindowTitle(u"关联行"_s);
    for (QLineEdit* box : {m_currentText, m_relatedText})
        box->setReadOnly(true);
    if (m_current)
        m_currentText->setText(Describe(*m_current));
    if (m_related)
        m_relatedText->setText(Describe(*m_related));
    m_rowNumber->setToolTip(u"输入行号后回车或点击“确定”"_s);
    m_rowNumber->setPlaceholderText(u"输入行号后回车或点击“确定”"_s);

    auto* lookUp = new QPushButton(u"确定(&O)"_s);
    auto* number = new QHBoxLayout;
    number->addWidget(m_rowNumber, 1);
    number->addWidget(lookUp);
    OnClick(lookUp, [this] { LookUp(); });
    connect(m_rowNumber, &QLineEdit::returnPressed, this, [this] { LookUp(); });

    auto* form = new QFormLayout;
    form->addRow(u"当前行："_s, m_currentText);
    form->addRow(u"关联行号："_s, number);
    form->addRow(u"关联行："_s, m_relatedText);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    AddButton(*buttons, u"关联(&R)"_s, [this] { Relate(); });
    AddButton(*buttons, u"取消关联"_s, [this] { Unrelate(); });
    AddButton(*buttons, u"关闭(&C)"_s, [this] { reject(); });

    auto* note = new QLabel(u"功能描述：在源行和目标行之间建立关联，方便来回跳转定位。"_s);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // The layout's minimum height takes the place of the 0.
    resize(520, 0);
    m_rowNumber->setFocus();
}

void TKvRelateBillForm::LookUp()
{
    // The old choice is dropped first, so after invalid input Relate has nothing to link and
    // refuses.
    m_relatedText->clear();
    m_related = nullptr;
    const QString text = m_rowNumber->text().trimmed();
    if (text.isEmpty()) {
        ShowHintMessage(u"请先输入关联行号。"_s);
        m_rowNumber->setFocus();
        return;
    }
    bool isNumber = false;
    const int row = text.toInt(&isNumber);
    if (!isNumber) {
        ShowHintMessage(u"输入的关联行号无效，请重新输入。"_s);
        m_rowNumber->setFocus();
        return;
    }
    // The user counts from 1 and the tree from 0: 12 asks for item 11. Zero and negative numbers
    // select nothing, and the related field then stays empty.
    m_related = row > 0 ? m_project.BillsTree().GetItem(row - 1) : nullptr;
    if (m_related)
        m_relatedText->setText(Describe(*m_related));
}

void TKvRelateBillForm::Relate()
{
    // A row cannot be linked to itself.
    if (!m_current || !m_related || m_related == m_current) {
        ShowHintMessage(u"关联失败请重试!"_s);
        m_rowNumber->setFocus();
        return;
    }
    RelateRows(*m_current, *m_related);
    accept();
}

void TKvRelateBillForm::Unrelate()
{
    // The link is asked from the bill and not from m_related, which may be a row that was just
    // looked up and never linked. The question comes last, so it appears only when there is a link
    // to remove.
    if (!m_current || !RelatedRowOf(*m_current) || !AskYesNo(u"确定要取消关联吗？"_s))
        return;
    m_relatedText->clear();
    UnrelateRow(*m_current);
    accept();
}

} // namespace

void ShowRelateBill(TKvProject& project, QWidget* parent)
{
    // Without a current bill nothing opens. The temporary dialog lives until exec has returned.
    if (project.BillsData().GetCurrentBill())
        TKvRelateBillForm(project, parent).exec();
}

} // namespace kovalt
