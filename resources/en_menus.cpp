/*
 * Builds the English menus as nested trees of popups, items and separators. Each menu has its own
 * builder, and EnglishMenus gathers the five results under their resource ids; the rating and
 * keyword submenus are built by helpers because two picture menus contain them. An item is tied to
 * its action by its command number alone, so the same number may appear in several menus under
 * different labels. Context menus hold several popups side by side and are picked by position,
 * which makes the order of the outer entries part of the contract.
 */
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

// The bar consists of seven popups followed by one plain item. The text after a tab character
// shows the shortcut, while the key bindings come from the separate accelerator table, so changing
// a key means editing both. The top-level mnemonics F, E, V, T, S, O and H are all different, and
// a new popup should keep them so.
Menu MainMenu()
{
    // Similar labels can stand for different commands: New Tab is 33027 here but 33071 in the tab
    // strip's menu, and Search View is 32917 here but 32919 in the picture menu. Do not merge them
    // by their text. Within the View popup, D already belongs to Details, so Directory View shows
    // P in brackets.
    return {{
        Popup("&File", {
            Item(32772, "Imp&ort URLs..."),
            Popup("Import", {
                Item(33016, "Import from CSV File..."),
                Item(33014, "Import from XML File..."),
            }),
            Popup("Export", {
                Item(33017, "Export to CSV File..."),
                Item(33018, "Export Plain Text..."),
                Item(33015, "Export to XML File..."),
            }),
            Item(33059, "&Save As..."),
            Item(33056, "&Print...\tCtrl+P"),
        }),
        Popup("&Edit", {
            Item(32776, "Select A&ll"),
            Item(32777, "&Invert Selection"),
            Item(33121, "Address\tAlt+D"),
            Separator(),
            Item(32857, "New S&ticky Note"),
            Item(32859, "&Find Sticky Note..."),
            Item(32855, "Find Ne&xt Sticky Note"),
            Item(32856, "Find Pre&vious Sticky Note"),
        }),
        Popup("&View", {
            Item(32862, "Make the view where thumbnails are placed freely"),
            Item(32863, "Directory View(&P)"),
            Item(32914, "Newest First View(&N)"),
            Item(32915, "Oldest First / Reverse View(&O)"),
            Item(32917, "Search View"),
            Item(32968, "&Color Similarity View"),
            Separator(),
            Item(32953, "&Details"),
            Item(33054, "&Graph\tCtrl+G"),
            Item(32860, "Status &Bar"),
        }),
        Popup("&Tab", {
            Item(33027, "New Tab\tCtrl+N"),
            Item(33028, "Close Tab\tCtrl+W"),
            Item(33120, "Last Closed Page\tCtrl+U"),
            Separator(),
            Item(33031, "Back\tAlt+Left BS"),
            Item(33032, "Forward\tAlt+Right"),
            Item(33034, "Refresh\tF5"),
            Item(33035, "Stop\tEsc"),
            Item(33033, "Up"),
            Item(33117, "Quick Tabs"),
            Separator(),
            Item(33049, "Move Left\tF2"),
            Item(33050, "Move Right\tF3"),
            Separator(),
            Item(33038, "Add to Favorites\tCtrl+D"),
            Item(33116, "Force-Add to Full-Text Search"),
        }),
        Popup("&Security", {
            Item(33052, "Internet &Options..."),
        }),
        Popup("T&ools", {
            Item(32960, "Re&name Files..."),
            Item(32971, "Single Color Search Tool"),
            Item(32973, "Similar Thumbnail Survey Tool..."),
            Popup("Database Maintenance", {
                Item(32773, "Co&mpaction Tool..."),
                Item(32934, "Keyword &Delete Tool..."),
                Item(32930, "&Keyword Replace Tool..."),
                Item(32875, "&Reset Favorite Counters..."),
            }),
            Item(32933, "Flush the Database Now"),
        }),
        Popup("&Help", {
            Item(32837, "Lorix Online &Help...\tF1"),
            Separator(),
            Item(33013, "View the &Credits..."),
            Item(57664, "&About Lorix..."),
        }),
        // The headline slot: the feed's newest title replaces this item at run time.
        Item(33097, " "),
    }};
}

// Builds the star submenu afresh for each caller, so the two picture menus hold separate copies
// with the same commands.
MenuItem RatingPopup()
{
    // The command numbers do not rise with the stars, so a rating cannot be computed by
    // subtraction. One star is 32998, two are 33002, three are 33001, four are 32999 and five are
    // 33000: taking 32998 as the base would give five stars an offset of 2. Each number has to be
    // mapped on its own.
    return Popup("Rating", {
        Item(33003, "No Rating"),
        Item(32998, "★"),
        Item(33002, "★★"),
        Item(33001, "★★★"),
        Item(32999, "★★★★"),
        Item(33000, "★★★★★"),
    });
}

// Shared by the two menus that open on a picture. The replace and delete commands are the same
// numbers as in the main menu's database maintenance popup, while 32931 is offered only through
// this submenu.
MenuItem KeywordToolPopup()
{
    return Popup("Keyword Tools", {
        Item(32930, "&Keyword Replace Tool"),
        Item(32934, "Keyword &Delete Tool..."),
        Item(32931, "JPEG Comment Marker Tool(G)..."),
    });
}

// The picture window's context menus, by index: on empty space, on an item of a list
// view, on an item of the free view.
Menu PictureContextMenu()
{
    // The outer captions are no reliable key, since "leftclick" is also used in the folder and tab
    // menus; inserting a popup in front would shift the indexes 0, 1 and 2. The label may change
    // with the place while the command stays: 32968 is a view on empty space and a search for
    // similar color on a picture. Rotation, scale, stacking and arranging are offered only in the
    // third popup. Open carries the default mark in both picture popups.
    return {{
        Popup("leftclick", {
            Item(32862, "Make the view where thumbnails are placed freely"),
            Item(32863, "Directory View(&P)"),
            Item(32914, "Newest First View(&N)"),
            Item(32915, "Oldest First / Reverse View(&O)"),
            Item(32919, "Search View(&Q)"),
            Item(32968, "&Color Similarity View"),
            Separator(),
            Item(32953, "&Details"),
            Separator(),
            Item(33077, "Select All"),
            Item(33111, "Find the Active Tab's URL"),
            Separator(),
            Item(32951, "New Sticky Note &Here"),
            Separator(),
            Item(32973, "Similar Picture Survey Tool..."),
            Item(32933, "Flush the Database(&S)"),
            Item(32925, "Refresh(&U)"),
        }),
        Popup("lcDirviewOnPic", {
            Item(32945, "&Open", kMenuDefault),
            Item(32946, "Open with &Associated Application"),
            Item(32947, "Open with &Selected Application"),
            Item(33075, "Open in a New Tab"),
            Separator(),
            RatingPopup(),
            Item(32968, "Find Pictures of Similar Color"),
            Item(33012, "Find Pictures of Similar Color (Precise)"),
            Item(32973, "Similar Picture Survey Tool..."),
            Item(32949, "S&ynchronize Tree"),
            Separator(),
            Item(33077, "Select All"),
            KeywordToolPopup(),
        }),
        Popup("lcNomalviewOnPic", {
            Item(32945, "&Open", kMenuDefault),
            Item(32946, "Open with &Associated Application"),
            Item(32947, "Open with &Selected Application"),
            Item(33075, "Open in a New Tab"),
            Separator(),
            RatingPopup(),
            Popup("Similar Thumbnail Tools", {
                Item(33012, "Find Pictures of Similar Color (Precise)"),
                Item(32968, "Find Pictures of Similar Color"),
                Item(32973, "Similar Picture Survey Tool..."),
            }),
            KeywordToolPopup(),
            Item(32949, "S&ynchronize Directory Tree"),
            Separator(),
            Popup("&Edit", {
                Item(32778, "&Rotate\tR"),
                Item(32779, "&Scale\tS"),
                Item(32844, "Adjust &Z Order\tZ"),
                Separator(),
                Item(32784, "Reset Rotation"),
                Item(32783, "Reset Scale"),
                Item(32795, "Reset Rotation and Scale\tCtrl+0"),
                Item(32849, "Reset Z Order"),
                Separator(),
                Item(32804, "&Lock\tCtrl+L"),
                Item(32805, "&Unlock"),
            }),
            Popup("&Arrange", {
                Item(32794, "&Align\tA"),
                Item(32782, "Line Up on the A&xis"),
                Item(32780, "Match the &Time"),
                Item(32781, "Match the Time and Stagger &Vertically"),
                Separator(),
                Item(32801, "Scatter (&B)\tB"),
                Item(32802, "&Gather\tG"),
                Separator(),
                Item(32796, "Place at &Random"),
                Item(32798, "Tilt at Random (&K)"),
            }),
        }),
    }};
}

// The folder pane's menus: on a folder, and on the pane outside every folder.
Menu FolderPaneMenu()
{
    // Index 0 is the menu for a folder and index 1 the one for the rest of the pane. The single
    // entry 32948 keeps the second popup from being empty.
    return {{
        Popup("leftclick", {
            Item(33076, "Open All URLs in the Folder"),
            Item(32898, "Import URLs under This Directory(&O)..."),
        }),
        Popup("leftclick_none", {
            Item(32948, "Nothing to do"),
        }),
    }};
}

// The tab strip's context menus, by index: on a tab, on the empty strip.
Menu TabMenu()
{
    // The refresh periods double from entry to entry: 33089 stands for 15 seconds and five steps
    // later 33094 for 15 * 32 = 480 seconds, which is 8 minutes. The label is only text, so a
    // changed period must also be changed where the command is handled. The second popup repeats
    // three commands of the first, the ones that make sense without a tab under the pointer.
    return {{
        Popup("leftclick", {
            Item(33028, "Close Tab"),
            Item(33037, "Close Tabs to the Right"),
            Item(33078, "Close Other Tabs"),
            Item(33055, "Duplicate to the Right"),
            Item(33071, "New Tab"),
            Separator(),
            Item(33034, "Refresh"),
            Popup("Auto Refresh", {
                Item(33088, "No Auto Refresh"),
                Item(33089, "15 Seconds"),
                Item(33090, "30 Seconds"),
                Item(33091, "1 Minute"),
                Item(33092, "2 Minutes"),
                Item(33093, "4 Minutes"),
                Item(33094, "8 Minutes"),
            }),
            Separator(),
            Item(33074, "Close All Tabs"),
            Item(33079, "Refresh All Tabs"),
            Separator(),
            Item(33095, "Lock"),
        }),
        Popup("leftclick2", {
            Item(33071, "New Tab"),
            Item(33074, "Close All Tabs"),
            Item(33079, "Refresh All Tabs"),
        }),
    }};
}

// The graph window's menus, by index: on a node, on empty space.
Menu GraphMenu()
{
    // Index 0 offers the two ways to expand a node, and index 1 holds only the command that clears
    // the graph, so clearing is not offered on a node.
    return {{
        Popup("rightclick1", {
            Item(33109, "Expand HTML Links"),
            Item(33113, "Expand Picture Links"),
        }),
        Popup("rightclick2", {
            Item(33110, "Clear All"),
        }),
    }};
}

}  // namespace

// Called by the module's export once the schema version matches; the result becomes the menu part
// of the resource set.
std::map<int, Menu> EnglishMenus()
{
    // The key selects a whole menu, and the position inside it then selects the popup. Reordering
    // these five lines is harmless, while reordering the popups inside a builder is not.
    return {{kMainFrameResource, MainMenu()},
            {kPictureContextMenu, PictureContextMenu()},
            {kFolderPaneMenu, FolderPaneMenu()},
            {kTabMenu, TabMenu()},
            {kGraphMenu, GraphMenu()}};
}
