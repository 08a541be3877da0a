#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>

class QAction;
class QMenu;
class QToolBar;

namespace kovalt {

class ProjectFrame;

/// Something that the user can ask for. `Context` is what it acts on.
template <typename... Context>
struct BasicCommand
{
    QStringView id;
    QString caption;
    QString shortcut; // "Ctrl+Shift+C"
    QString icon;     // a name of the icon theme
    QString hint;
    // Each is optional, and cheap: they run whenever the program goes idle.
    std::function<bool(Context...)> enabled;
    std::function<bool(Context...)> visible;
    std::function<bool(Context...)> checked;
    std::function<QString(Context...)> captionNow;
    std::function<void(Context...)> run;
};

using Command = BasicCommand<>;
/// Acts on the project window in front, and is disabled without one.
using ProjectCommand = BasicCommand<ProjectFrame&>;

/// In a list of command IDs, a separator.
inline constexpr QStringView kSeparator = u"-";
using CommandIds = std::initializer_list<QStringView>;

/// Every command of the program, each with one action. Menus and bars name them by ID; an ID that no area has
/// added is left out. Running a command first ends an open cell edit; an error is shown and logged.
class CommandTable : public QObject
{
    Q_OBJECT

public:
    /// `activeFrame` gives null while no project window is in front.
    explicit CommandTable(std::function<ProjectFrame*()> activeFrame, QObject* parent = nullptr);

    void Add(Command command);
    void Add(std::initializer_list<Command> commands);
    void AddForProject(std::initializer_list<ProjectCommand> commands);

    /// Null while no project window is in front.
    ProjectFrame* ActiveFrame() const { return m_activeFrame(); }

    /// Null for an unknown ID.
    QAction* Action(QStringView id) const;
    QList<QAction*> Actions() const;

    /// False when it is unknown or disabled, or has failed.
    bool Run(QStringView id);
    /// Brings every action up to date.
    void Refresh();

    void Fill(QMenu& menu, CommandIds ids);
    void Fill(QToolBar& bar, CommandIds ids);
    /// Gives the widget a context menu of these commands. `prepare` may add to it, or return false to show none.
    void AttachMenu(QWidget& widget, CommandIds ids, std::function<bool(QMenu&)> prepare = {});

private:
    struct Entry
    {
        Command command;
        QAction* action = nullptr;
    };

    static void Refresh(const Entry& entry);
    void AddActions(QWidget& widget, const QStringList& ids) const;

    std::function<ProjectFrame*()> m_activeFrame;
    std::map<QString, Entry, std::less<>> m_entries;
};

} // namespace kovalt
