#pragma once
// Commands by number. Every menu item, accelerator, toolbar button and context-menu
// entry carries a command id; targets hold tables that bind ids to handlers and to
// update handlers, and the router offers an id to its targets in their order.
//
// An update handler decides whether a command may run: it is asked before every run,
// whatever started it, so a command that shows as enabled only because a menu was
// last opened a while ago still cannot run once its state says no.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
struct MenuItem;

// What an update handler answers for one command.
class CommandUi {
public:
    explicit CommandUi(int id) : m_id(id) {}

    int Id() const { return m_id; }
    void Enable(bool enable = true) { m_enabled = enable; }
    // 0 unchecked, 1 checked; a command whose handler never sets it is not checkable.
    void SetCheck(int check) { m_check = check; }

    bool IsEnabled() const { return m_enabled; }
    bool HasCheck() const { return m_check >= 0; }
    bool IsChecked() const { return m_check > 0; }

private:
    int m_id;
    bool m_enabled = true;
    int m_check = -1;
};

class CommandTable {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CommandUi&)>;

    void On(int id, Handler handler) { m_handlers[id] = std::move(handler); }
    void OnUpdate(int id, UpdateHandler handler) { m_updates[id] = std::move(handler); }

    const Handler* FindHandler(int id) const;
    const UpdateHandler* FindUpdate(int id) const;

private:
    std::unordered_map<int, Handler> m_handlers;
    std::unordered_map<int, UpdateHandler> m_updates;
};

// Anything that takes part in routing: a window, the frame, the application.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual const CommandTable& Commands() const = 0;
};

// Builds a resource menu's items into the menu: separators and popups as they stand,
// each command item through `addCommand`. `eachMenu`, where given, sees the menu and
// every popup before its items go in.
void BuildMenuItems(QMenu* menu, const std::vector<MenuItem>& items,
                    const std::function<void(QMenu* menu, const MenuItem& item)>& addCommand,
                    const std::function<void(QMenu* menu)>& eachMenu = {});

class CommandRouter : public QObject {
    Q_OBJECT
public:
    explicit CommandRouter(QObject* parent = nullptr);

    // The targets in the order they are offered each command. Null entries (a window
    // that does not exist yet) are skipped.
    void SetTargets(std::vector<const CommandTarget*> targets);

    // The first update handler on the road answers; without one, a command that some
    // target handles is enabled and one that nobody handles is disabled.
    CommandUi Query(int id) const;

    // Runs the command at the first target that handles it, unless the query says it
    // is disabled or a long loop is running. Returns whether a handler ran.
    bool Execute(int id);

    // The action runs command `id` when triggered. Its state follows the update handler
    // whenever it is refreshed (the menu that holds it opens, or the toolbar is refreshed).
    void Bind(QAction* action, int id);
    // Shortcut actions stay enabled at all times: the query made by Execute guards them,
    // so a key press never depends on when a menu was last opened.
    void BindShortcut(QAction* action, int id);
    // Refreshes the menu's actions each time it is about to show.
    void TrackMenu(QMenu* menu);
    // Fills the menu from a resource menu's items (popups, separators, commands), each
    // popup tracked; the resource's grey, check and default flags give the first look.
    void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items);
    QAction* MakeCommandAction(const MenuItem& item, QObject* parent);
    // Refreshes the toolbar after every command and on a short idle timer.
    void TrackToolBar(QToolBar* toolBar, int idleMs = 500);

    void Refresh(const QList<QAction*>& actions);
    void RefreshToolBars();

    static int CommandId(const QAction* action);

signals:
    void Executed(int id);

private:
    std::vector<const CommandTarget*> m_targets;
    std::vector<QPointer<QToolBar>> m_toolBars;
    QTimer m_idleTimer;
};
