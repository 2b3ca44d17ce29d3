#pragma once
// Small window helpers shared by the dialogs.
#include <QRect>

#include <string>
#include <string_view>

class QWidget;

// Enables or disables the window; nothing when there is none.
void SafeEnableWindow(QWidget* window, bool enable);

// The folder picker through the prompter, starting at the initial folder. True when a
// folder was chosen; *path (stored form, without a trailing "\") is unchanged otherwise.
bool BrowseForFolder(std::string* path, std::string_view initialFolder, std::string_view title);

// Places a top-level window at a saved or default rectangle of its inner area, moved,
// and shrunk where needed, so that with its title bar and borders it lies inside the
// work area of the screen it overlaps most.
void PlaceOnScreen(QWidget* window, const QRect& inner);

// The inner width at which a window's title bar shows its whole caption beside the
// window manager's icon and buttons, measured in the desktop's title font.
int WidthForWholeCaption(const QWidget* window);
