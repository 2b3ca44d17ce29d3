#pragma once
// What every test that makes a picture window needs: the built-in resources, UI strings
// and font names installed once, and a program folder holding the skins the build
// draws (the window does not start without them) with its own "Lorix.ini".
#include "common/ui_strings.h"
#include "platform/fonts.h"
#include "picture_view/picture_wnd.h"
#include "platform/ini_profile.h"
#include "resources/builtin_resources.h"
#include "tests/support/temp_program_dir.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline void InstallPictureWindowResources()
{
    InstallBuiltInResources();
    LoadUiStrings();
    InstallFontSubstitutions();
}

inline void PreparePictureWindowFolder(const TempProgramDir& dir)
{
    const QDir bin(QString::fromLocal8Bit(std::getenv("LORIX_BUILD_BIN")));
    for (const char* skin : {"lorix_ui_1.bmp", "lorix_ui_1_bg_jp.bmp", "lorix_ui_1_bg_en.bmp"})
        QFile::copy(bin.filePath(QString::fromLatin1(skin)), dir.File(QString::fromLatin1(skin)));
    Profile().Open(dir.File(QStringLiteral("Lorix.ini")));
}

// The client point at the middle of the record's cell, found by the window's own hit test.
inline QPoint CellCentre(PictureWnd& window, int index)
{
    window.HitTestItem(0, 0);
    for (const HitRect& hit : window.HitRects())
        if (hit.index == index)
            return QPoint(window.FreeCamera().marginLeft + (hit.rect.left + hit.rect.right) / 2,
                          window.ClientTop() + (hit.rect.top + hit.rect.bottom) / 2);
    ADD_FAILURE() << "record " << index << " has no cell";
    return {};
}

// The middle of a folder row's expander box (part 0) or label (part 1), the folder
// given below the library folder, found by the folder pane's own hit test.
inline QPoint FolderPanePoint(PictureWnd& window, const std::string& relative, int part)
{
    window.repaint();
    const std::string path = window.Db().LibraryFolder() + relative;
    for (int node = 0; node < window.Folders().NodeCount(); ++node) {
        FolderNode found;
        if (!window.Folders().GetNode(node, found) || found.path != path)
            continue;
        QRect area;
        for (int y = window.ClientTop(); y < window.height(); ++y)
            for (int x = 0; x < window.FreeCamera().marginLeft; ++x)
                if (window.HitTestFolderPane(x, y) == 2 * node + part)
                    area |= QRect(x, y, 1, 1);
        if (area.isValid())
            return area.center();
    }
    ADD_FAILURE() << "no row for " << relative;
    return {};
}
