/*
 * Builds the modal dialogs for choosing a block library location, naming a new library and setting
 * the clone options. Each function keeps its QDialog on the stack, gives the dialog ownership of
 * its widgets, and reads them after exec() reports acceptance and before the dialog goes out of
 * scope. Any other result comes back as an empty optional, so callers can tell a cancelled dialog
 * from an empty entry. The location dialog lists its choices from the folders on disk and changes
 * nothing there.
 */
#include "views/blocks/block_dialogs.h"

#include "foundation/files/folders.h"
#include "platform/strings.h"
#include "views/common/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kovalt {
namespace {

// The label shows rich text, so both strings are escaped; otherwise a "<" in them would be read as
// markup. Passing both to one arg() call also keeps a "%2" inside the title from being replaced.
QLabel* Headline(const QString& title, const QString& line, QWidget* parent)
{
    auto* label = new QLabel(u"<b>%1</b><br>%2"_s.arg(title.toHtmlEscaped(), line.toHtmlEscaped()), parent);
    label->setContentsMargins(4, 4, 4, 8);
    return label;
}

QString LibrariesFolder()
{
    return GetBlockLibs().Folder();
}

// Rebuilds the category list for one library and preselects its first entry, which for Clone is
// the "全部分类" choice. With no entries the index is -1 and currentText() is empty, which
// ShowBlockLibSelect reads as the library's own folder.
void FillCategories(QComboBox& categories, const QString& library, BlockLibSelectKind kind)
{
    categories.clear();
    if (kind == BlockLibSelectKind::Clone)
        categories.addItem(kAllCategories);
    // Without this test an empty library name would list the libraries themselves as categories.
    if (!library.isEmpty())
        categories.addItems(GetSubDirectories(LibrariesFolder() + library));
    categories.setCurrentIndex(categories.count() > 0 ? 0 : -1);
}

} // namespace

std::optional<BlockLocation> ShowBlockLibSelect(QWidget* parent, BlockLibSelectKind kind, const QString& library,
                                                const QString& category)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"TKvBlockLibSelectForm"_s);
    dialog.setWindowTitle(u"位置选择"_s);
    dialog.setMinimumWidth(360);
    auto* libs = new QComboBox(&dialog);
    libs->setObjectName(u"cbbLib"_s);
    auto* categories = new QComboBox(&dialog);
    categories->setObjectName(u"cbbKind"_s);
    auto* replaceQuery = new QCheckBox(u"当存在同名块时，提示是否覆盖"_s, &dialog);
    replaceQuery->setObjectName(u"chkReplaceQuery"_s);
    replaceQuery->setChecked(true);
    replaceQuery->setVisible(kind == BlockLibSelectKind::BatchSave);

    libs->addItems(GetSubDirectories(LibrariesFolder()));
    // findText() gives -1 for a library that has no folder, which leaves the box without a
    // selection and the category list without folders.
    libs->setCurrentIndex(libs->findText(library.isEmpty() ? kDefaultBlockLibName : library));
    // The signal is connected further down, so the first fill is done by hand. The wanted category
    // can only be selected once the list holds it; an unknown one leaves the first entry selected.
    FillCategories(*categories, libs->currentText(), kind);
    if (!category.isEmpty() && categories->findText(category) >= 0)
        categories->setCurrentIndex(categories->findText(category));
    QObject::connect(libs, &QComboBox::currentTextChanged, &dialog,
                     [categories, kind](const QString& name) { FillCategories(*categories, name, kind); });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(Headline(u"请选择模板库"_s, u"选择块存放在模板库的具体位置"_s, &dialog));
    auto* form = new QFormLayout;
    form->addRow(u"块模板库"_s, libs);
    form->addRow(u"块分类"_s, categories);
    layout->addLayout(form);
    layout->addWidget(replaceQuery);
    layout->addWidget(CreateKeyedOkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    BlockLocation location{.library = libs->currentText(),
                           .category = categories->currentText(),
                           .askBeforeReplacing = replaceQuery->isChecked()};
    // For library "A" and category "B" the result is the libraries folder followed by "A/B/"; for
    // "全部分类" or no category it stops at "A/". Callers append a file name directly, so the trailing
    // slash has to stay.
    location.folder = LibrariesFolder() + location.library + u'/';
    if (location.category != kAllCategories && !location.category.isEmpty())
        location.folder += location.category + u'/';
    return location;
}

std::optional<QString> AskNewBlockLibName(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"TKvBlockNewLibForm"_s);
    dialog.setWindowTitle(u"新建块模板库"_s);
    dialog.setMinimumWidth(360);
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(u"edtLibName"_s);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(Headline(u"新建块模板库"_s, u"请在下面位置输入新的块模板库名称"_s, &dialog));
    auto* form = new QFormLayout;
    form->addRow(u"块模板库名称"_s, name);
    layout->addLayout(form);
    layout->addWidget(CreateKeyedOkCancel(dialog));
    name->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The result can be an empty string when only blanks were typed; the caller has to check for
    // that.
    return name->text().trimmed();
}

std::optional<CloneOptions> ShowBlockCloneOptions(QWidget* parent, OverwriteMode overwriteDefault)
{
    QDialog dialog(parent);
    dialog.setObjectName(u"TBlockCloneQuestForm"_s);
    dialog.setWindowTitle(u"克隆块"_s);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(u"查找相同编号的清单（或相同名称的分项），\n自动套用定额。"_s, &dialog));

    auto* group = new QGroupBox(u"清单下有定额时："_s, &dialog);
    // The radio buttons share the group box as parent, which makes them exclusive. A default of
    // Ask checks the question button, and every other default checks the replace button.
    auto* replace = new QRadioButton(u"直接覆盖(多对多时默认项)"_s, group);
    auto* question = new QRadioButton(u"询问我是否覆盖(一对多时默认项)"_s, group);
    auto* ignore = new QRadioButton(u"跳过，忽略当前项"_s, group);
    replace->setObjectName(u"rbReplace"_s);
    question->setObjectName(u"rbQuestion"_s);
    ignore->setObjectName(u"rbIgnore"_s);
    (overwriteDefault == OverwriteMode::Ask ? question : replace)->setChecked(true);
    auto* options = new QVBoxLayout(group);
    for (QRadioButton* button : {replace, question, ignore})
        options->addWidget(button);
    layout->addWidget(group);

    auto* noZero = new QCheckBox(u"清单（分项）数量为0时不克隆"_s, &dialog);
    noZero->setObjectName(u"chkNoCloneWhenZero"_s);
    noZero->setChecked(true);
    layout->addWidget(noZero);
    auto* rules = new QLabel(u"克隆时定额工程量计算规则 ⓘ"_s, &dialog);
    rules->setToolTip(u"1.工程量公式含QDL，则按QDL计算定额工程量。\n2.工程量公式为空，则按分解系数计算定额工程量。\n"
                      "3.工程量公式、分解系数均为空，定额工程量则保持不变。"_s);
    layout->addWidget(rules);
    layout->addWidget(CreateKeyedOkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    CloneOptions chosen{.quantityRule = QuantityRule::FromBill, .skipZero = noZero->isChecked()};
    // One button is checked from the start and exclusive buttons cannot all be cleared by a click,
    // so the last branch stands for the replace button.
    chosen.overwrite = question->isChecked() ? OverwriteMode::Ask
                       : ignore->isChecked() ? OverwriteMode::Skip
                                             : OverwriteMode::Overwrite;
    return chosen;
}

} // namespace kovalt
