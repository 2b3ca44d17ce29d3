/*
 * Builds the menu trees from one fixed structure and the texts of whichever language the caller
 * passes in. LocalizedMenus makes a MenuBuilder over those texts and hands it to one function for
 * each menu; their nested Command and Sub calls look the wording up while the tree forms. Plain
 * commands are keyed by number, while submenu titles and wordings tied to a place are keyed by
 * name in a second table. A text that is not found becomes an empty string and the build goes on;
 * a caller who passes a MenuTextUse learns which keys were found and which were missing.
 */
#include "resources/menu_layouts.h"

#include "resources/command_ids.h"
#include "resources/resource_ids.h"

#include <utility>

namespace {

// Looks each text up in one language's table while the shared structure is built.
class MenuBuilder {
public:
    // Keeps a reference and a pointer, not copies, so both objects must outlive the builder. A
    // null use turns the record off and leaves the lookups as they are.
    MenuBuilder(const MenuTexts& texts, MenuTextUse* use) : m_texts(texts), m_use(use) {}

    // Uses the text filed under the bare number, for a command that reads alike wherever this form
    // is used. Leave flags out rather than pass a literal 0: that would fit this overload and the
    // one with a place equally well, and would not compile.
    MenuItem Command(int command, unsigned flags = 0) const
    {
        // The lookup uses the int itself; its decimal text is only for the record, which holds
        // strings.
        return Item(command, Find(m_texts.commands, command, std::to_string(command)), flags);
    }
    // Gives a command another wording in a particular place. There is no fallback to the text
    // under the bare number, so a missing place key yields an empty text even when the plain text
    // exists.
    MenuItem Command(int command, const char* place, unsigned flags = 0) const
    {
        // For command 100 and place "Context" the key is "100.Context", which serves both the
        // lookup and the record.
        std::string key = PlaceKey(command, place);
        return Item(command, Find(m_texts.named, key, key), flags);
    }
    // The name is a key, not shown wording, so two submenus with one name, such as the two called
    // "Edit", get the same title. The items are built before this body runs, so missing entries of
    // a submenu are recorded ahead of its own missing title.
    MenuItem Sub(const char* name, std::vector<MenuItem> items) const
    {
        // The name has to be made a std::string here, because Find deduces Key from both the table
        // and the key and a bare char pointer would not match.
        return Popup(Find(m_texts.named, std::string(name), name), std::move(items));
    }

private:
    // Serves the table keyed by int and the one keyed by string. The argument shown is the key as
    // text, for the record, and has no effect on the result.
    template <typename Key>
    std::string Find(const std::map<Key, std::string>& table, const Key& key, const std::string& shown) const
    {
        // find leaves the table as it is, where operator[] would add an empty text for an unknown
        // key and does not compile on a const map.
        auto it = table.find(key);
        // The record is made for each lookup, not for each distinct key. kCmdDelete stands in the
        // Edit menu and in both item popups, so without a text it adds its key to missing three
        // times.
        if (m_use) {
            // Only the presence of the key counts: a key that is there with an empty text is
            // recorded as used.
            if (it == table.end())
                m_use->missing.push_back(shown);
            else
                m_use->used.insert(shown);
        }
        // A miss does not throw or drop the entry, so the items after it keep their positions.
        return it == table.end() ? std::string() : it->second;
    }

    const MenuTexts& m_texts;
    // The const methods can still write to the record, since const covers this pointer and not the
    // object it points to.
    MenuTextUse* m_use;
};

// The seven titles on the bar go through Sub, as users read them and they need translating. The
// headline item after them is made directly, so it needs no text in the table and does not show up
// in the record.
Menu MainMenu(const MenuBuilder& m)
{
    // The Sub named "Separator" is a submenu of groupings whose name is just its key; it is
    // unrelated to Separator(), which makes a dividing line.
    return {{
        m.Sub("File", {
            m.Command(kCmdImportUrl),
            m.Sub("Import", {
                m.Command(kCmdImportCsv),
                m.Command(kCmdImportXml),
            }),
            m.Sub("Export", {
                m.Command(kCmdExportCsv),
                m.Command(kCmdExportText),
                m.Command(kCmdExportXml),
                m.Command(kCmdExportToFavorites),
            }),
            m.Command(kCmdSaveAs),
            m.Command(kCmdPrint),
            m.Command(kCmdPrintPreview),
            m.Command(kCmdPageSetup),
        }),
        m.Sub("Edit", {
            m.Command(kCmdSelectAll),
            m.Command(kCmdInvertSelection),
            m.Command(kCmdAddressInput),
            Separator(),
            m.Command(kCmdDelete),
            Separator(),
            m.Command(kCmdNewFusenTip),
            m.Command(kCmdFindFusenTip),
            m.Command(kCmdFindNextFusen),
            m.Command(kCmdFindPreviousFusen),
        }),
        m.Sub("View", {
            m.Command(kCmdFreeView),
            m.Command(kCmdFolderView),
            m.Command(kCmdNewestView),
            m.Command(kCmdOldestView),
            m.Command(kCmdSearchView),
            m.Command(kCmdColorSimilarView),
            Separator(),
            m.Command(kCmdToggleDetail),
            m.Sub("Separator", {
                m.Command(kCmdGroupByFolder),
                m.Command(kCmdGroupByUrl),
                m.Command(kCmdGroupByOpenCount),
                m.Command(kCmdGroupByRating),
                m.Command(kCmdGroupByYear),
                m.Command(kCmdGroupByMonth),
                m.Command(kCmdGroupByWeek),
                m.Command(kCmdGroupByDay),
                m.Command(kCmdGroupByHour),
            }),
            m.Command(kCmdShowGraph),
            m.Command(kCmdShowClosedPages),
            m.Command(kCmdShowVisitedPages),
            m.Command(kCmdFaviconViewer),
            m.Command(kCmdStatusBar),
        }),
        m.Sub("Tab", {
            m.Command(kCmdNewTab),
            m.Command(kCmdCloseTab),
            m.Command(kCmdReopenLastClosed),
            Separator(),
            m.Command(kCmdBack),
            m.Command(kCmdForward),
            m.Command(kCmdRefresh),
            m.Command(kCmdStop),
            m.Command(kCmdUp),
            m.Command(kCmdQuickTab),
            Separator(),
            m.Command(kCmdLeftTab),
            m.Command(kCmdRightTab),
            Separator(),
            m.Command(kCmdAddBookmark),
            m.Command(kCmdAddToFullTextSearch),
        }),
        m.Sub("Security", {
            m.Sub("Cookie", {
                m.Command(kCmdCookieBlockAll),
                Separator(),
                m.Command(kCmdCookieHigh),
                m.Command(kCmdCookieMediumHigh),
                m.Command(kCmdCookieMedium),
                m.Command(kCmdCookieLow),
                Separator(),
                m.Command(kCmdCookieAcceptAll),
            }),
            Separator(),
            m.Command(kCmdToggleScript),
            m.Command(kCmdToggleJava),
            m.Command(kCmdToggleActiveXDownload),
            m.Command(kCmdToggleActiveX),
            Separator(),
            m.Command(kCmdInternetOptions),
            m.Command(kCmdDeleteHistory),
        }),
        m.Sub("Tools", {
            m.Command(kCmdBatchRename),
            m.Command(kCmdColorPickTool),
            m.Command(kCmdSimilarSurvey),
            m.Sub("DatabaseMaintenance", {
                m.Command(kCmdCompaction),
                m.Command(kCmdKeywordDelete),
                m.Command(kCmdKeywordReplace),
                m.Command(kCmdResetOpenCounts),
            }),
            m.Command(kCmdManualFlush),
            m.Command(kCmdPreferences),
            Separator(),
            m.Command(kCmdRssSettings),
            m.Command(kCmdReceiveFeedsNow),
            Separator(),
            m.Command(kCmdTabSettings),
            m.Command(kCmdGestureSettings),
        }),
        m.Sub("Help", {
            m.Command(kCmdOnlineHelp),
            m.Command(kCmdReadMe),
            m.Command(kCmdDistributionPage),
            Separator(),
            m.Command(kCmdViewCredits),
            m.Command(kCmdAbout),
        }),
        // The headline slot: the feed's newest title replaces this item at run time.
        Item(kCmdOpenHeadline, " "),
    }};
}

// Called once for each item popup, so its lookups run twice in a build, and a missing title is
// recorded twice.
MenuItem RatingPopup(const MenuBuilder& m)
{
    // The stars are the same in any language, so these five entries bypass the builder and a table
    // needs only the title and the wording for no stars.
    return m.Sub("Rating", {
        m.Command(kCmdSetStars0),
        Item(kCmdSetStars1, "★"),
        Item(kCmdSetStars2, "★★"),
        Item(kCmdSetStars3, "★★★"),
        Item(kCmdSetStars4, "★★★★"),
        Item(kCmdSetStars5, "★★★★★"),
    });
}

// The place keys let two commands read differently here than in the main menu's
// DatabaseMaintenance submenu, which uses their bare numbers. A table therefore needs both keys
// for each of them.
MenuItem KeywordToolPopup(const MenuBuilder& m)
{
    // "KeywordTools" serves twice: alone it is the key of the title, and after a number and a dot
    // it is the place. The two uses cannot collide in the named table.
    return m.Sub("KeywordTools", {
        m.Command(kCmdKeywordReplace, "KeywordTools"),
        m.Command(kCmdKeywordDelete, "KeywordTools"),
        m.Command(kCmdJpegCommentTool),
    });
}

// The picture window's context menus, by index: on empty space, on an item of a list
// view, on an item of the free view.
Menu PictureContextMenu(const MenuBuilder& m)
{
    // The outer popups have literal titles, which are not looked up; callers go by position, so
    // keep the order. kCmdColorSimilarView uses its plain text in the first popup and its
    // "Context" text in the other two, and kCmdSyncFolderPane its plain text in the second and
    // "ItemView" in the third. The grouping list is separate from the main menu's: it has no
    // kCmdGroupByUrl but adds file size, pixel size, aspect and format, so a new grouping goes
    // into each list that should offer it. Open is the default entry in the two item popups.
    return {{
        Popup("leftclick", {
            m.Command(kCmdFreeView),
            m.Command(kCmdFolderView),
            m.Command(kCmdNewestView),
            m.Command(kCmdOldestView),
            m.Command(kCmdSearchView2),
            m.Command(kCmdColorSimilarView),
            Separator(),
            m.Command(kCmdToggleDetail),
            m.Sub("Separator", {
                m.Command(kCmdGroupByFolder),
                m.Command(kCmdGroupByOpenCount),
                m.Command(kCmdGroupByRating),
                m.Command(kCmdGroupByYear),
                m.Command(kCmdGroupByMonth),
                m.Command(kCmdGroupByWeek),
                m.Command(kCmdGroupByDay),
                m.Command(kCmdGroupByHour),
                m.Command(kCmdGroupByFileSize),
                m.Command(kCmdGroupByPixelSize),
                m.Command(kCmdGroupByAspect),
                m.Command(kCmdGroupByFormat),
            }),
            Separator(),
            m.Command(kCmdSelectAllFromMenu),
            m.Command(kCmdFindActiveTabUrl),
            Separator(),
            m.Command(kCmdNewFusenAtPoint),
            Separator(),
            m.Command(kCmdSimilarSurvey, "Context"),
            m.Command(kCmdManualFlush, "Context"),
            m.Command(kCmdRefreshView),
        }),
        Popup("lcDirviewOnPic", {
            m.Command(kCmdOpen, kMenuDefault),
            m.Command(kCmdOpenWithAssociatedApp),
            m.Command(kCmdOpenWithChosenApp),
            m.Command(kCmdOpenInNewTab),
            Separator(),
            RatingPopup(m),
            m.Command(kCmdColorSimilarView, "Context"),
            m.Command(kCmdPreciseColorSearch),
            m.Command(kCmdSimilarSurvey, "Context"),
            m.Command(kCmdSyncFolderPane),
            m.Command(kCmdDelete),
            Separator(),
            m.Command(kCmdSelectAllFromMenu),
            m.Command(kCmdProperties),
            KeywordToolPopup(m),
        }),
        Popup("lcNomalviewOnPic", {
            m.Command(kCmdOpen, kMenuDefault),
            m.Command(kCmdOpenWithAssociatedApp),
            m.Command(kCmdOpenWithChosenApp),
            m.Command(kCmdOpenInNewTab),
            Separator(),
            RatingPopup(m),
            m.Sub("SimilarThumbnailTools", {
                m.Command(kCmdColorSimilarView, "Context"),
                m.Command(kCmdPreciseColorSearch),
                m.Command(kCmdSimilarSurvey, "Context"),
            }),
            KeywordToolPopup(m),
            m.Command(kCmdSyncFolderPane, "ItemView"),
            m.Command(kCmdDelete),
            m.Command(kCmdProperties),
            Separator(),
            m.Sub("Edit", {
                m.Command(kCmdRotateMode),
                m.Command(kCmdScaleMode),
                m.Command(kCmdDepthMode),
                m.Command(kCmdCopyMoveMode),
                Separator(),
                m.Command(kCmdResetRotation),
                m.Command(kCmdResetScale),
                m.Command(kCmdResetRotationAndScale),
                m.Command(kCmdResetDepth),
                Separator(),
                m.Command(kCmdLock),
                m.Command(kCmdUnlock),
            }),
            m.Sub("Arrange", {
                m.Command(kCmdAlign),
                m.Command(kCmdAlignOnAxis),
                m.Command(kCmdAlignToTime),
                m.Command(kCmdAlignToTimeStaggered),
                Separator(),
                m.Command(kCmdScatter),
                m.Command(kCmdGather),
                Separator(),
                m.Command(kCmdRandomPlace),
                m.Command(kCmdRandomTilt),
            }),
        }),
    }};
}

// The folder pane's menus: on a folder, and on the pane outside every folder.
Menu FolderPaneMenu(const MenuBuilder& m)
{
    // The playlist popup comes last, at index 2, which leaves the folder at 0 and the empty pane
    // at 1. Put a further popup after it, so that these indexes hold.
    return {{
        Popup("leftclick", {
            m.Command(kCmdExploreFolder),
            Separator(),
            m.Command(kCmdNewFolder),
            m.Command(kCmdRenameFolder),
            m.Command(kCmdDeleteFolder),
            Separator(),
            m.Command(kCmdOpenFolderUrls),
            m.Command(kCmdImportSubfolderUrls),
        }),
        Popup("leftclick_none", {
            m.Command(kCmdNothingToDo),
        }),
        Popup("leftclick_playlist", {
            m.Command(kCmdNewPlaylist),
            m.Command(kCmdRenamePlaylist),
            m.Command(kCmdDeletePlaylist),
            m.Command(kCmdExplorePlaylist),
        }),
    }};
}

// The tab strip's context menus, by index: on a tab, on the empty strip.
Menu TabMenu(const MenuBuilder& m)
{
    // Close and refresh take "TabMenu" keys because their plain texts serve the main menu, where
    // the wording can differ, for instance by a shortcut. The three commands of the second popup
    // also stand in the first under the same plain keys, so one text serves both.
    return {{
        Popup("leftclick", {
            m.Command(kCmdCloseTab, "TabMenu"),
            m.Command(kCmdCloseRight),
            m.Command(kCmdCloseOthers),
            m.Command(kCmdDuplicateTab),
            m.Command(kCmdNewTabAtEnd),
            Separator(),
            m.Command(kCmdRefresh, "TabMenu"),
            m.Sub("AutoRefresh", {
                m.Command(kCmdAutoRefreshOff),
                m.Command(kCmdAutoRefresh15Seconds),
                m.Command(kCmdAutoRefresh30Seconds),
                m.Command(kCmdAutoRefresh1Minute),
                m.Command(kCmdAutoRefresh2Minutes),
                m.Command(kCmdAutoRefresh4Minutes),
                m.Command(kCmdAutoRefresh8Minutes),
            }),
            Separator(),
            m.Command(kCmdCloseAll),
            m.Command(kCmdRefreshAll),
            Separator(),
            m.Command(kCmdLockTab),
        }),
        Popup("leftclick2", {
            m.Command(kCmdNewTabAtEnd),
            m.Command(kCmdCloseAll),
            m.Command(kCmdRefreshAll),
        }),
    }};
}

// The keyword pane's menus: on its tags, and on the pane.
Menu KeywordPaneMenu(const MenuBuilder& m)
{
    // Position tells the two popups apart here as well: deleting and colouring act on one keyword
    // and belong to index 0, while creating and arranging belong to index 1.
    return {{
        Popup("leftclick", {
            m.Command(kCmdSearchViewByKeyword),
            Separator(),
            m.Command(kCmdKeywordColour),
            Separator(),
            m.Command(kCmdDeleteKeyword),
        }),
        Popup("leftclick2", {
            m.Command(kCmdNewKeyword),
            Separator(),
            m.Command(kCmdArrangeKeywords),
            m.Command(kCmdArrangeKeywordsByName),
        }),
    }};
}

// The quick-link pane's menus, by index: on a chip, on the pane.
Menu QuickLinkMenu(const MenuBuilder& m)
{
    // Each of these eight commands stands in one place only, so the bare number is enough as its
    // key.
    return {{
        Popup("leftclick_onlink", {
            m.Command(kCmdOpenChipInNewTab),
            m.Command(kCmdOpenChip),
            Separator(),
            m.Command(kCmdChipProperties),
            m.Command(kCmdChipColour),
            Separator(),
            m.Command(kCmdDeleteChip),
        }),
        Popup("leftclick_onbg", {
            m.Command(kCmdAddCurrentPage),
            Separator(),
            m.Command(kCmdSelectAllChips),
            m.Command(kCmdArrangeChips),
        }),
    }};
}

// The graph window's menus, by index: on a node, on empty space.
Menu GraphMenu(const MenuBuilder& m)
{
    // Swapping the popups would offer the clearing of the whole graph on a node and the link
    // expansions where there is no node.
    return {{
        Popup("rightclick1", {
            m.Command(kCmdExpandHtmlLinks),
            m.Command(kCmdExpandImageLinks),
        }),
        Popup("rightclick2", {
            m.Command(kCmdClearGraph),
        }),
    }};
}

}  // namespace

// Stands outside the unnamed namespace, so other files can form the same keys as the builder. The
// place must not be null, since appending a null char pointer to a std::string is undefined.
std::string PlaceKey(int command, const char* place)
{
    // The number has to become a string first: adding an int to "." would move a pointer instead
    // of joining text.
    return std::to_string(command) + "." + place;
}

// Find returns copies, so the menus do not depend on texts once they are built. The record in use
// is added to and not cleared here, so one object passed to two calls gathers the results of both.
std::map<int, Menu> LocalizedMenus(const MenuTexts& texts, MenuTextUse* use)
{
    const MenuBuilder m(texts, use);
    // A braced list is evaluated from left to right, so missing keys are recorded in this order of
    // menus. The seven ids must differ, as the map keeps one menu for each.
    return {{kMainFrameResource, MainMenu(m)},
            {kPictureContextMenu, PictureContextMenu(m)},
            {kFolderPaneMenu, FolderPaneMenu(m)},
            {kTabMenu, TabMenu(m)},
            {kKeywordPaneMenu, KeywordPaneMenu(m)},
            {kGraphMenu, GraphMenu(m)},
            {kQuickLinkMenu, QuickLinkMenu(m)}};
}
