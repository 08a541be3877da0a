/*
 * Lets the user pick a name from a text file that holds one name per line. The dialog works on its
 * own copy of the names, while its list widget shows those that pass the filter. The file is
 * rewritten only after the dialog is accepted, so cancelling also drops the names added or
 * deleted.
 */
#include "views/manager/properties/organisation_chooser.h"

#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kovalt {
namespace {

class TKvSelectBuildUnitForm : public QDialog
{
public:
    TKvSelectBuildUnitForm(const QStringList& names, QWidget* parent);

    const QStringList& Names() const { return m_names; }
    QString ChosenName() const;

private:
    void Filter(const QString& text);
    void Add();
    void Remove();

    QStringList m_names;
    QListWidget* m_list = new QListWidget;
};

TKvSelectBuildUnitForm::TKvSelectBuildUnitForm(const QStringList& names, QWidget* parent)
    : QDialog(parent)
    , m_names(names)
{
    setWindowTitle(u"选择单位"_s);
    resize(440, 380);
    auto* filter = new QLineEdit;
    filter->setPlaceholderText(u"输入名称查找"_s);
    connect(filter, &QLineEdit::textChanged, this, [this](const QString& text) { Filter(text); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // An empty filter fills the list with all the names.
    Filter({});

    QDialogButtonBox* buttons = CreateKeyedOkCancel(*this);
    buttons->buttons().first()->setText(u"选择单位"_s);
    OnClick(buttons->addButton(u"添加单位"_s, QDialogButtonBox::ResetRole), [this] { Add(); });
    OnClick(buttons->addButton(u"删除单位"_s, QDialogButtonBox::ResetRole), [this] { Remove(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

QString TKvSelectBuildUnitForm::ChosenName() const
{
    const QListWidgetItem* item = m_list->selectedItems().value(0);
    return item ? item->text() : QString();
}

void TKvSelectBuildUnitForm::Filter(const QString& text)
{
    // A name must contain every word, in any order and with matching case: "A+B" and "A B" both
    // keep names that hold A and B.
    QStringList shown = m_names;
    for (const QString& word : text.split(QRegularExpression(u"[ +]"_s), Qt::SkipEmptyParts)) {
        shown = shown.filter(word);
        shown.removeDuplicates();
    }
    m_list->clear();
    m_list->addItems(shown);
}

void TKvSelectBuildUnitForm::Add()
{
    if (const auto name = InputQueryDialog(u"添加单位"_s, u"请输入单位名称"_s); name && !name->isEmpty()) {
        // The new name is shown even if it does not match the current filter; the next change of
        // the filter text decides again.
        m_names.append(*name);
        m_list->addItem(*name);
    }
}

void TKvSelectBuildUnitForm::Remove()
{
    // The name must be taken out before its item is deleted, since ChosenName reads the selection.
    // Of several equal names only one goes.
    m_names.removeOne(ChosenName());
    qDeleteAll(m_list->selectedItems());
}

} // namespace

std::optional<QString> SelectBuildUnit(QWidget* parent)
{
    const QString& fileName = GetConfigInfo().GetBuildUnitsFile();
    if (!QFile::exists(fileName)) {
        ShowHintMessage(u"没有找到编制单位列表文件，无法选择编制单位。"_s);
        return {};
    }
    // Blank lines are dropped, so no empty name gets into the list.
    TKvSelectBuildUnitForm form(ReadTextFile(fileName).remove(u'\r').split(u'\n', Qt::SkipEmptyParts), parent);
    if (form.exec() != QDialog::Accepted)
        return {};
    // The file may have disappeared while the dialog was open. The choice is returned even then.
    if (QFile::exists(fileName))
        ReplaceFile(fileName, (form.Names().join(u"\r\n") + u"\r\n"_s).toUtf8());
    else
        ShowHintMessage(u"编制单位列表文件被移动或删除，无法保存编制单位。"_s);
    // Accepting without a selection still saves the list, but returns no name.
    return form.ChosenName().isEmpty() ? std::nullopt : std::optional(form.ChosenName());
}

} // namespace kovalt
