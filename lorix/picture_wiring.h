#pragma once
// The picture window's command classes, built and wired to the window the way the
// program runs it; the tests that start the real window use the same wiring.
#include "picture_commands/caption_commands.h"
#include "picture_commands/color_search_commands.h"
#include "picture_commands/folder_commands.h"
#include "picture_commands/fusen_commands.h"
#include "picture_commands/grouping_commands.h"
#include "picture_commands/gl_commands.h"
#include "picture_commands/item_commands.h"
#include "picture_commands/keyword_commands.h"
#include "picture_commands/maintenance_commands.h"
#include "picture_commands/opening_commands.h"
#include "picture_commands/rating_commands.h"
#include "picture_commands/selection_commands.h"
#include "picture_commands/transfer_commands.h"
#include "picture_commands/window_commands.h"

#include <QObject>

class PicturePane;
class PictureWnd;
class ShellServices;
class WebPane;

// A child of the window, so the commands live exactly as long as the window does.
class PictureCommands : public QObject {
    Q_OBJECT
public:
    explicit PictureCommands(PictureWnd& window);

    RatingCommands ratings;
    SelectionCommands selection;
    CaptionCommands captions;
    ItemCommands items;
    MaintenanceCommands maintenance;
    FusenCommands fusen;
    OpeningCommands opening;
    TransferCommands transfer;
    ColorSearchCommands colorSearch;
    KeywordCommands keywords;
    GroupingCommands grouping;
    GlCommands gl;
    FolderCommands folders;
    DeleteCommands deleting;
    FolderTransferCommands folderTransfer;
    WindowCommands windowCommands;
};

// Builds the command classes for a window not yet created and registers them with it.
PictureCommands& WirePictureCommands(PictureWnd& window);
// The window's command classes; null for a window made without them.
PictureCommands* PictureCommandsOf(const PictureWnd& window);

// The program's maker of the picture window: created with its commands wired, or null.
PicturePane* MakePictureWindow(WebPane* webWindow, ShellServices& shell);
