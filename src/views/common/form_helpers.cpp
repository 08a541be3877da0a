/*
 * Gives dialogs and forms their common behaviour. Work started by a button runs inside RunGuarded,
 * and the validators, button boxes and event filters made here are children of the widget they
 * serve, so they live as long as it does. Notes about written files go through ShowStatusNote,
 * which finds a window to show them in.
 */
#include "views/common/form_helpers.h"

#include "data/tree/id_tree_node.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QValidator>

#include <algorithm>

namespace kovalt {
namespace {

/// The deepest folder that holds every one of the files: several sections write into folders of their own under
/// the one the user chose.
QString FolderOfAll(const QStringList& paths)
{
    // Starts at the first file's folder and climbs until it holds each file in turn: for /out/a/x
    // and /out/b/y it goes from /out/a up to /out.
    QString folder = QFileInfo(paths.first()).absolutePath();
    for (const QString& path : paths) {
        const QString own = QFileInfo(path).absolutePath();
        const auto holds = [&own](const QString& above) {
            // The added slash keeps /out/a from passing as the parent of /out/ab; a root already
            // ends in one.
            return own == above || own.startsWith(above.endsWith(u'/') ? above : above + u'/');
        };
        while (!holds(folder)) {
            // The parent of a root is the root itself, so without this stop files on different
            // drives would keep the loop going for ever.
            const QString up = QFileInfo(folder).path();
            if (up == folder)
                break;
            folder = up;
        }
    }
    return folder;
}

class KeyValidator : public QValidator
{
public:
    KeyValidator(KeyFilter filter, QObject* parent)
        : QValidator(parent)
        , m_filter(std::move(filter))
    {
    }

    State validate(QString& text, int&) const override
    {
        // The filter gets modifiable characters of a copy, so one that takes them by reference can
        // replace them; the field receives the result only if all pass. Empty text passes, so the
        // field can be cleared.
        QString kept = text;
        if (!std::all_of(kept.begin(), kept.end(), m_filter))
            return Invalid;
        text = kept;
        return Acceptable;
    }

private:
    KeyFilter m_filter;
};

class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget& window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    // The window sees a key press after every widget inside it has let it go.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier)
            return false;
        // Closing goes through the window's closeEvent, which can still refuse.
        m_window.close();
        return true;
    }

private:
    QWidget& m_window;
};

} // namespace

void FilterKeys(QLineEdit& edit, KeyFilter filter, std::function<void()> refused)
{
    edit.setValidator(new KeyValidator(std::move(filter), &edit));
    // Queued, so that no message box opens in the middle of the edit.
    QObject::connect(&edit, &QLineEdit::inputRejected, &edit, refused ? std::move(refused) : &QApplication::beep,
                     Qt::QueuedConnection);
}

QDialogButtonBox* CreateOkCancel(QDialog& dialog, std::function<bool()> canAccept)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, canAccept = std::move(canAccept)] {
        // If `canAccept` returns false or throws, accept() is not reached and the dialog stays
        // open.
        RunGuarded([&] {
            if (!canAccept || canAccept())
                dialog.accept();
        });
    });
    return buttons;
}

QDialogButtonBox* CreateKeyedOkCancel(QDialog& dialog, std::function<bool()> canAccept)
{
    QDialogButtonBox* buttons = CreateOkCancel(dialog, std::move(canAccept));
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定(&O)"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消(&C)"_s);
    return buttons;
}

void OnClick(QAbstractButton* button, std::function<void()> work)
{
    // Push buttons in a dialog are auto-default, so Enter could press this one instead of the OK
    // button.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setAutoDefault(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [work = std::move(work)] { RunGuarded(work); });
}

QPushButton* AddButton(QLayout& layout, const QString& caption, std::function<void()> work)
{
    auto* button = new QPushButton(caption);
    OnClick(button, std::move(work));
    layout.addWidget(button);
    return button;
}

void TickBranch(QSet<int>& ticked, const TlmIDTreeNode& node, bool tick)
{
    // The whole branch takes the state of its node, whatever was ticked below. With 4 and 5 under
    // 3, ticking 3 turns {3, 7} into {3, 4, 5, 7}, and clearing it leaves {7}.
    QSet<int> branch{node.ID()};
    for (const TlmIDTreeNode* below : node.Descendants())
        branch.insert(below->ID());
    if (tick)
        ticked.unite(branch);
    else
        ticked.subtract(branch);
}

void ShowStatusNote(QWidget& widget, const QString& text)
{
    // A project window that stands on its own has no status bar; the program's main window, which tells what is
    // going on, has.
    auto* window = qobject_cast<QMainWindow*>(widget.window());
    for (QWidget* other : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(other);
        // The widget's own main window wins; otherwise the first one found with this child in its
        // status bar is used. With neither, the note is dropped.
        if (!window && main && main->statusBar()->findChild<QWidget*>(u"xsCurOperation"_s))
            window = main;
    }
    if (window)
        window->statusBar()->showMessage(text);
}

void ShowFilesWritten(QWidget& widget, const QStringList& paths)
{
    // Both `first()` and FolderOfAll need at least one path.
    if (paths.isEmpty())
        return;
    // The folder is filled in after the count, so a percent sign and digit in its name are not
    // taken for a placeholder.
    ShowStatusNote(
        widget, paths.size() == 1
                    ? u"已导出 "_s + QDir::toNativeSeparators(paths.first())
                    : u"已导出 %1 个文件到 %2"_s.arg(paths.size()).arg(QDir::toNativeSeparators(FolderOfAll(paths))));
}

void CloseOnEscape(QWidget& window)
{
    new EscapeCloses(window); // the window owns it
}

} // namespace kovalt
