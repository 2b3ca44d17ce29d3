#pragma once
// Driving menus and dialogs as a user does, for tests that run the real windows: by
// clicks on a menu bar or popup, by the keyboard in the popup that opens next, and by
// acting on the modal dialog that opens next.
#include "platform/message_pump.h"
#include "tests/support/wait_for_value.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

inline QAction* FindAction(const QList<QAction*>& actions, const char* utf8)
{
    for (QAction* action : actions) {
        if (action->text() == QString::fromUtf8(utf8))
            return action;
    }
    return nullptr;
}

// Clicks the entry and waits for the popup it opens.
inline QMenu* ClickOpen(QWidget* host, const QRect& geometry, QAction* action)
{
    QTest::mouseClick(host, Qt::LeftButton, {}, geometry.center());
    QMenu* popup = action->menu();
    if (!popup || !WaitFor([popup] { return popup->isVisible(); }))
        return nullptr;
    return popup;
}

// A command chosen while a long loop runs is dropped, as the program drops it
// (platform/message_pump.h): the page capture that waits for a page's first frame is
// one, and on a loaded machine it waits longer, so a menu's tick may well fall into
// it. The helpers below act once no long loop runs; ticks inside one do not count
// against their limits.

// Walks the popup menus that open next by their entries' texts with the keyboard, the
// last entry chosen with Enter. Call it before the action that opens the menu, whose
// event loop then runs the walk.
inline void ChooseFromNextMenu(QObject* owner, std::vector<QString> path)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path, step = size_t(0), ticks = 0]() mutable {
        if (IsBusy())
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A menu without the entries would wait for a user for ever.
        if (++ticks > 300) {
            timer->stop();
            if (menu)
                menu->close();
            return;
        }
        if (!menu || step >= path.size())
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() != path[step])
                continue;
            menu->setActiveAction(action);
            QTest::keyClick(menu, ++step == path.size() ? Qt::Key_Return : Qt::Key_Right);
            if (step == path.size())
                timer->stop();
            return;
        }
    });
    timer->start();
}

// Clicks the entry of the popup menu that opens next with the mouse, as a user does.
// Call it before the action that opens the menu, whose event loop then runs the click.
inline void ClickInNextMenu(QObject* owner, const QString& entry)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, entry, ticks = 0]() mutable {
        if (IsBusy())
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A menu without the entry would wait for a user for ever.
        if (++ticks > 300) {
            timer->stop();
            if (menu)
                menu->close();
            return;
        }
        if (!menu || !menu->isVisible())
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() != entry)
                continue;
            timer->stop();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    });
    timer->start();
}

// Polls for the next modal dialog and hands it over, so it works whether the dialog
// opens from a menu, a key or a direct call; gives up after limitMs rather than wait
// for a user. A dialog that does work of its own as it opens (a busy loop that fills
// its list) is handed over only once ready() holds.
inline void WhenDialogOpens(std::function<void(QDialog*)> act, std::function<bool()> ready = [] { return true; },
                            int limitMs = 3000)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, act = std::move(act), ready = std::move(ready), ticks = limitMs / 10]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !ready()) {
            if (--ticks < 0)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}
