#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

Menu MainMenu()
{
    return {{
        Popup("&File", {
            Item(32772, "Imp&ort URLs..."),
            Item(33059, "&Save As..."),
            Item(33056, "&Print...\tCtrl+P"),
        }),
        Popup("&Edit", {
            Item(32776, "Select A&ll"),
            Item(32777, "&Invert Selection"),
            Item(33121, "Address\tAlt+D"),
        }),
        Popup("&View", {
            Item(32862, "&Free Placement View"),
            Item(32863, "&Directory View"),
            Item(32914, "&Newest First View"),
            Item(32915, "&Oldest First View"),
            Item(32917, "&Search View"),
            Item(32966, "&Color Similarity View"),
            Separator(),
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
            Separator(),
            Item(33049, "Move Left\tF2"),
            Item(33050, "Move Right\tF3"),
            Separator(),
            Item(33038, "Add to Favorites\tCtrl+D"),
        }),
        Popup("&Security", {
            Item(33052, "Internet &Options..."),
        }),
        Popup("T&ools", {
            Item(32960, "Re&name Files..."),
            Popup("Database Maintenance", {
                Item(32875, "&Reset Favorite Counters..."),
            }),
        }),
        Popup("&Help", {
            Item(32837, "Lorix Online &Help...\tF1"),
            Separator(),
            Item(57664, "&About Lorix..."),
        }),
        // The headline slot: the feed's newest title replaces this item at run time.
        Item(33097, " "),
    }};
}

MenuItem RatingPopup()
{
    return Popup("Rating", {
        Item(33003, "No Rating"),
        Item(32998, "★"),
        Item(33002, "★★"),
        Item(33001, "★★★"),
        Item(32999, "★★★★"),
        Item(33000, "★★★★★"),
    });
}

// The picture window's context menus, by index: on empty space, on an item of a list
// view, on an item of the free view.
Menu PictureContextMenu()
{
    return {{
        Popup("leftclick", {
            Item(33077, "Select All"),
            Item(33111, "Find the Active Tab's URL"),
        }),
        Popup("lcDirviewOnPic", {
            RatingPopup(),
            Item(33077, "Select All"),
        }),
        Popup("lcNomalviewOnPic", {
            RatingPopup(),
        }),
    }};
}

// The tab strip's context menus, by index: on a tab, on the empty strip.
Menu TabMenu()
{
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

}  // namespace

std::map<int, Menu> EnglishMenus()
{
    return {{kMainFrameResource, MainMenu()}, {kPictureContextMenu, PictureContextMenu()}, {kTabMenu, TabMenu()}};
}
