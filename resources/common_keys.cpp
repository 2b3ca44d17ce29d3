/*
 * Builds the keyboard shortcuts and the toolbar that are keyed by kMainFrameResource. Both
 * functions return a fresh map with that single entry, so a caller may add to its copy without
 * touching anything shared.
 */
#include "resources/command_ids.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

#include <QtCore/qnamespace.h>

std::map<int, AcceleratorTable> CommonAccelerators()
{
    // A key may recur if its modifier differs: D with Ctrl adds a bookmark, with Alt it goes to
    // the address input. Backspace and Alt+Left both send kCmdBack.
    return {
        {kMainFrameResource,
         {{
             {Qt::Key_D, kAccelCtrl, kCmdAddBookmark},
             {Qt::Key_D, kAccelAlt, kCmdAddressInput},
             {Qt::Key_G, kAccelCtrl, kCmdShowGraph},
             {Qt::Key_N, kAccelCtrl, kCmdNewTab},
             {Qt::Key_P, kAccelCtrl, kCmdPrint},
             {Qt::Key_S, kAccelCtrl, kCmdSaveAs},
             {Qt::Key_U, kAccelCtrl, kCmdReopenLastClosed},
             {Qt::Key_Escape, 0, kCmdStop},
             {Qt::Key_Backspace, 0, kCmdBack},
             {Qt::Key_F1, 0, kCmdOnlineHelp},
             {Qt::Key_F2, 0, kCmdLeftTab},
             {Qt::Key_F3, 0, kCmdRightTab},
             {Qt::Key_F5, 0, kCmdRefresh},
             {Qt::Key_Left, kAccelAlt, kCmdBack},
             {Qt::Key_Right, kAccelAlt, kCmdForward},
             {Qt::Key_W, kAccelCtrl, kCmdCloseTab},
         }}},
    };
}

std::map<int, Toolbar> CommonToolbars()
{
    Toolbar main;
    main.buttons = {
        {kCmdStepBackButton, Pictogram::ArrowLeft},
    };
    return {{kMainFrameResource, main}};
}
