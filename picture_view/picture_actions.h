#pragma once
// What the picture window's own input, its button bar and the other windows ask of the
// command classes wired to it. Each starts as a no-op answering false, so a window made
// without some command class still runs.
#include <QPoint>

#include <functional>
#include <string>

struct PictureActions {
    // A double click or Enter on an item: the whole selection when it holds several.
    std::function<bool(int index)> openSelection = [](int) { return false; };
    std::function<bool(int index, bool activate)> openPicture = [](int, bool) { return false; };
    std::function<bool(int index)> openWithAssociatedApp = [](int) { return false; };
    std::function<bool(const QPoint& point)> dragOutSelection = [](const QPoint&) { return false; };
    std::function<void(int index)> editFusen = [](int) {};
    std::function<void()> colorSimilarOfSelected = [] {};
    std::function<void()> colorPickTool = [] {};
    std::function<bool()> colorPickToolOpen = [] { return false; };
    std::function<void(const std::string& text)> setCaptionOfSelection = [](const std::string&) {};
    std::function<bool(const std::string& url, bool countOpen, bool show)> selectPictureByUrl =
        [](const std::string&, bool, bool) { return false; };
    std::function<bool(const std::string& url, bool show)> countOpenByUrl = [](const std::string&, bool) { return false; };
    std::function<void()> clearSelection = [] {};
    std::function<bool(const std::string& path, bool countOpen, bool show)> selectPictureByPath =
        [](const std::string&, bool, bool) { return false; };
    // Items dropped on a folder of the folder pane: copied with Ctrl, else moved.
    std::function<void(const std::string& folder, bool copy)> transferToFolder = [](const std::string&, bool) {};
};
