/*
 * Holds two small modal dialogs, one to pick a construction project and one to name a copy, along
 * with the key filter for name edits. Both dialogs return nothing when cancelled.
 */
#include "views/manager/dialogs/selection_dialogs.h"

#include "controls/widgets/hint.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/text/input_filters.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/common/form_helpers.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kovalt {

std::optional<int> SelectBuildProject(const TManageProjects& catalogue, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"选择建设项目"_s);
    dialog.resize(400, 340);

    auto* list = new QListWidget;
    // The list is filled in this order and not sorted, so a row number is also an index into
    // entries. The last line depends on that to get the ID.
    const std::vector<BuildProjectEntry> entries = catalogue.ListBuildProjects();
    for (const BuildProjectEntry& entry : entries)
        (new QListWidgetItem(entry.path, list))->setCheckState(Qt::Unchecked);

    // Makes the check boxes act as a single choice. It is null when nothing is ticked.
    QListWidgetItem* ticked = nullptr;
    QObject::connect(list, &QListWidget::itemChanged, &dialog, [&ticked](QListWidgetItem* item) {
        if (item->checkState() == Qt::Checked) {
            // The new item is stored before the old one is cleared. Clearing fires itemChanged
            // again, and with the old item no longer in ticked that nested call does nothing. With
            // A ticked, a tick on B stores B, clears A and leaves B.
            if (QListWidgetItem* before = std::exchange(ticked, item); before && before != item)
                before->setCheckState(Qt::Unchecked);
        } else if (item == ticked) {
            ticked = nullptr;
        }
    });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(CreateKeyedOkCancel(dialog, [&ticked] {
        if (!ticked)
            ShowHintMessage(u"请选择建设项目。"_s);
        return ticked != nullptr;
    }));
    return dialog.exec() == QDialog::Accepted ? std::optional(entries[list->row(ticked)].id) : std::nullopt;
}

std::optional<SaveAsChoice> AskSaveAsName(const QString& prompt, const SaveAsChoice& proposed, bool canCopyRelaFiles,
                                          QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(u"另存为"_s);
    dialog.setMinimumWidth(380);

    auto* label = new QLabel(prompt);
    // Shows the prompt literally, even where a name in it looks like markup.
    label->setTextFormat(Qt::PlainText);
    auto* name = new QLineEdit(proposed.name);
    // The proposed name is selected, so typing replaces it.
    name->selectAll();
    AcceptOnlyFileNames(*name);
    auto* copy =
        new QCheckBox(canCopyRelaFiles ? u"同时另存费率、单价文件"_s : u"如需另存费率、单价文件，请先打开项目并保存"_s);
    copy->setEnabled(canCopyRelaFiles);
    copy->setChecked(proposed.copyRelaFiles);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(name);
    layout->addWidget(copy);
    layout->addStretch();
    layout->addWidget(CreateKeyedOkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Blanks around the name are dropped: " A1 " comes back as "A1".
    return SaveAsChoice{name->text().trimmed(), copy->isChecked()};
}

void AcceptOnlyFileNames(QLineEdit& edit)
{
    const auto filter = [](QChar& key) { return CheckFileNameChar(key, CheckFileNameKind::Strict); };
    FilterKeys(edit, filter, [&edit] { ShowRefusalBelow(edit, InvalidFileNameText()); });
}

} // namespace kovalt
