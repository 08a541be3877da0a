/*
 * Builds the toolbar part that shows and chooses a price table file, and asks the user for a
 * supply-price file. The chooser follows the file through its change callback, so a file loaded
 * elsewhere also updates the title.
 */
#include "views/resources/pane_parts.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "libraries/prices/price_table_file.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>

namespace kovalt {
namespace {

constexpr int kFileTitleWidth = 170;

} // namespace

void AddFileChooser(QToolBar& bar, const QString& caption, PriceTableFile& file, const std::function<void()>& choose)
{
    auto* title = new QLineEdit(file.IsOpen() ? ExtractFileTitle(file.FileName()) : QString());
    title->setObjectName(caption);
    title->setAccessibleName(caption);
    title->setReadOnly(true);
    title->setPlaceholderText(u"未选择"_s);
    title->setFixedWidth(kFileTitleWidth);
    title->setFocusPolicy(Qt::NoFocus);
    // The callback stays with the file, which can outlive the toolbar, so the title is held by a
    // QPointer and checked before use.
    file.OnFileChanged = [title = QPointer(title)](const QString& fileName) {
        if (title)
            title->setText(ExtractFileTitle(fileName));
    };

    QAction* button = bar.addAction(caption);
    bar.addWidget(title);
    QAction* browse = title->addAction(QIcon::fromTheme(u"document-open"_s), QLineEdit::TrailingPosition);
    // Both actions run the same guarded work; the toolbar is the context object, so the
    // connections end with it.
    for (QAction* action : {button, browse})
        QObject::connect(action, &QAction::triggered, &bar, Guarded(choose));
}

std::optional<QString> AskSupplyPriceFile()
{
    const auto choice = ChooseFileToOpen({.folder = WithTrailingSlash(GetAppPath()) + u"材料供应价信息"_s,
                                          .filter = u"Kovalt材料单价信息(*.zdat)|*.zdat|所有文件(*.*)|*.*"_s});
    // A cancelled dialog and a path that does not exist give the same empty result.
    return choice && QFileInfo::exists(choice->Path()) ? std::optional(choice->Path()) : std::nullopt;
}

} // namespace kovalt
