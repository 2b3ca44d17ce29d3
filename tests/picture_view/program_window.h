#pragma once
// The real main frame with the real picture window beside a stand-in web window, made
// as the program makes them, for the end-to-end tests.
#include "shell/main_frame.h"
#include "lorix/picture_wiring.h"
#include "picture_view/picture_wnd.h"
#include "tests/support/fake_panes.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

// False when the frame or the picture window could not be made or shown. With
// fillWebWindow the picture window covers the stand-in, which lays nothing out, as
// in the picture-only pane mode.
inline bool StartMainFrame(QPointer<CMainFrame>& frame, FakeWebPane*& web, PictureWnd*& picture, QSize size,
                           bool fillWebWindow)
{
    FramePanes panes;
    panes.makeWebWindow = [&web](ShellServices& shell) -> WebPane* { return web = new FakeWebPane(shell.MainWindow()); };
    panes.makePictureWindow = MakePictureWindow;
    frame = new CMainFrame(panes);
    if (!frame->Create())
        return false;
    picture = ThePictureWnd;
    if (!picture)
        return false;
    frame->resize(size);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame))
        return false;
    if (fillWebWindow) {
        picture->setGeometry(web->rect());
        QApplication::processEvents();
    }
    return true;
}
