/*
 * Routes numeric command ids from actions to the handlers of an ordered list of targets. An action
 * carries its id as a dynamic property; triggering it calls Execute, which asks Query first and
 * then runs the first handler found. Refresh puts the same Query answers on the actions of menus
 * about to open and of tracked toolbars, so what is shown and what may run follow one rule. The
 * router keeps plain pointers to its targets, so they must outlive their place in the list.
 */
#include "platform/command_router.h"

#include "platform/codepage.h"
#include "platform/message_pump.h"
#include "platform/resource_tables.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

const char kCommandIdProperty[] = "lorixCommandId";

}  // namespace

const CommandTable::Handler* CommandTable::FindHandler(int id) const
{
    // The result points into the table, so it is good only while that entry stays; Execute copies
    // the handler for this reason.
    auto it = m_handlers.find(id);
    return it == m_handlers.end() ? nullptr : &it->second;
}

const CommandTable::UpdateHandler* CommandTable::FindUpdate(int id) const
{
    auto it = m_updates.find(id);
    return it == m_updates.end() ? nullptr : &it->second;
}

CommandRouter::CommandRouter(QObject* parent) : QObject(parent)
{
    connect(&m_idleTimer, &QTimer::timeout, this, &CommandRouter::RefreshToolBars);
}

void CommandRouter::SetTargets(std::vector<const CommandTarget*> targets)
{
    m_targets = std::move(targets);
}

CommandUi CommandRouter::Query(int id) const
{
    CommandUi ui(id);
    // Update handlers are searched through all targets before any plain handler counts. If the
    // first target handles id 5 and only the second has an update handler for it, the second
    // decides whether the first may run.
    for (const CommandTarget* target : m_targets) {
        if (!target)
            continue;
        if (const auto* update = target->Commands().FindUpdate(id)) {
            (*update)(ui);
            return ui;
        }
    }
    bool handled = false;
    for (const CommandTarget* target : m_targets)
        handled = handled || (target && target->Commands().FindHandler(id));
    ui.Enable(handled);
    return ui;
}

bool CommandRouter::Execute(int id)
{
    // A long loop pumps events: a command arriving then is dropped, not queued.
    if (IsBusy() || !Query(id).IsEnabled())
        return false;
    for (const CommandTarget* target : m_targets) {
        if (!target)
            continue;
        if (const auto* handler = target->Commands().FindHandler(id)) {
            // Copied: the handler may rebuild the table it lives in (a menu reload).
            CommandTable::Handler run = *handler;
            run();
            RefreshToolBars();
            emit Executed(id);
            return true;
        }
    }
    // Reached when an update handler enables a command that no target handles.
    return false;
}

void CommandRouter::Bind(QAction* action, int id)
{
    action->setProperty(kCommandIdProperty, id);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
}

void CommandRouter::BindShortcut(QAction* action, int id)
{
    action->setProperty(kCommandIdProperty, id);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
}

void CommandRouter::TrackMenu(QMenu* menu)
{
    // The menu is the sender, so the connection ends with it and the captured pointer cannot
    // dangle.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { Refresh(menu->actions()); });
}

void BuildMenuItems(QMenu* menu, const std::vector<MenuItem>& items,
                    const std::function<void(QMenu* menu, const MenuItem& item)>& addCommand,
                    const std::function<void(QMenu* menu)>& eachMenu)
{
    if (eachMenu)
        eachMenu(menu);
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItemKind::Separator:
            menu->addSeparator();
            break;
        case MenuItemKind::Popup:
            BuildMenuItems(menu->addMenu(FromCp932(item.text)), item.items, addCommand, eachMenu);
            break;
        case MenuItemKind::Command:
            addCommand(menu, item);
            break;
        }
    }
}

void CommandRouter::AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items)
{
    const auto addCommand = [this](QMenu* parent, const MenuItem& item) {
        parent->addAction(MakeCommandAction(item, parent));
    };
    BuildMenuItems(menu, items, addCommand, [this](QMenu* each) { TrackMenu(each); });
}

QAction* CommandRouter::MakeCommandAction(const MenuItem& item, QObject* parent)
{
    auto* action = new QAction(FromCp932(item.text), parent);
    // These flags last only until the first Refresh, which overwrites the enabled and check state
    // from Query; the bold font stays.
    action->setEnabled((item.flags & kMenuGrayed) == 0);
    if (item.flags & kMenuChecked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (item.flags & kMenuDefault) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
    }
    Bind(action, item.command);
    return action;
}

void CommandRouter::TrackToolBar(QToolBar* toolBar, int idleMs)
{
    m_toolBars.emplace_back(toolBar);
    Refresh(toolBar->actions());
    // One timer serves all toolbars, so the latest idleMs applies to every one: tracking with 500
    // and then 200 refreshes both each 200 ms.
    m_idleTimer.start(idleMs);
}

int CommandRouter::CommandId(const QAction* action)
{
    bool ok = false;
    // An action without the property gives an invalid variant, so ok is false and the result is 0,
    // which Refresh takes as unbound. Id 0 is therefore unusable for a command that needs
    // refreshing.
    int id = action->property(kCommandIdProperty).toInt(&ok);
    return ok ? id : 0;
}

void CommandRouter::Refresh(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        int id = CommandId(action);
        if (id == 0 || action->isSeparator() || action->menu())
            continue;
        CommandUi ui = Query(id);
        action->setEnabled(ui.IsEnabled());
        action->setCheckable(ui.HasCheck());
        if (ui.HasCheck())
            action->setChecked(ui.IsChecked());
    }
}

void CommandRouter::RefreshToolBars()
{
    // A destroyed toolbar leaves a null entry, which is skipped but stays in the list.
    for (const QPointer<QToolBar>& toolBar : m_toolBars)
        if (toolBar)
            Refresh(toolBar->actions());
}
