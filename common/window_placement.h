#pragma once
// The main frame's placement as the settings keep it, and where a stored placement
// puts the frame on the screens there are now.
#include <QList>
#include <QMargins>
#include <QRect>

struct ProgramSettings;

// Flags of the stored placement.
inline constexpr int kPlacementSetMinPosition = 1;
inline constexpr int kPlacementRestoreToMaximized = 2;
// Show commands of the stored placement.
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;

struct FramePlacement {
    QRect normal;  // the frame's geometry when neither minimised nor maximised
    bool maximized = false;
};

// A frame saved minimised comes back normal (maximised when it was maximised before
// it was minimised), and the normal rectangle is moved, and shrunk where needed, into
// the available area of the screen it overlaps most; on no screen, the first one.
FramePlacement RestoredPlacement(const ProgramSettings& settings, const QList<QRect>& availableScreens);

// What a window's outer rectangle adds around its inner one: the title bar and borders.
QMargins MarginsBetween(const QRect& outer, const QRect& inner);

// A window's outer rectangle moved into the area, keeping its size where that fits and
// shrunk to the area's size where it does not: every window the program places from a
// saved or default rectangle, or beside the pointer, goes through this.
QRect FitIntoArea(QRect rect, const QRect& area);

// A window's rectangle moved, and shrunk where needed, into the available area of the
// screen it overlaps most; on no screen, into the fallback area.
QRect FitOntoScreens(const QRect& rect, const QList<QRect>& availableScreens, const QRect& fallback);

// Stores the frame's state: its normal geometry, and whether it is minimised or maximised.
void StorePlacement(ProgramSettings& settings, const QRect& normal, bool minimized, bool maximized);
