#include "resources/menu_layouts.h"

#include "resources/resource_ids.h"

#include <utility>

namespace {

// Looks each text up in one language's table while the shared structure is built.
class MenuBuilder {
public:
    MenuBuilder(const MenuTexts& texts, MenuTextUse* use) : m_texts(texts), m_use(use) {}

    MenuItem Command(int command, unsigned flags = 0) const
    {
        return Item(command, Find(m_texts.commands, command, std::to_string(command)), flags);
    }
    MenuItem Command(int command, const char* place, unsigned flags = 0) const
    {
        std::string key = std::to_string(command) + "." + place;
        return Item(command, Find(m_texts.named, key, key), flags);
    }
    MenuItem Sub(const char* name, std::vector<MenuItem> items) const
    {
        return Popup(Find(m_texts.named, std::string(name), name), std::move(items));
    }

private:
    template <typename Key>
    std::string Find(const std::map<Key, std::string>& table, const Key& key, const std::string& shown) const
    {
        auto it = table.find(key);
        if (m_use) {
            if (it == table.end())
                m_use->missing.push_back(shown);
            else
                m_use->used.insert(shown);
        }
        return it == table.end() ? std::string() : it->second;
    }

    const MenuTexts& m_texts;
    MenuTextUse* m_use;
};

Menu MainMenu(const MenuBuilder& m)
{
    return {{
        m.Sub("File", {
            m.Command(32772),
            m.Sub("Import", {
                m.Command(33016),
                m.Command(33014),
            }),
            m.Sub("Export", {
                m.Command(33017),
                m.Command(33018),
                m.Command(33015),
                m.Command(33047),
            }),
            m.Command(33059),
            m.Command(33056),
            m.Command(33058),
            m.Command(33057),
        }),
        m.Sub("Edit", {
            m.Command(32776),
            m.Command(32777),
            m.Command(33121),
            Separator(),
            m.Command(32775),
            Separator(),
            m.Command(32857),
            m.Command(32859),
            m.Command(32855),
            m.Command(32856),
        }),
        m.Sub("View", {
            m.Command(32862),
            m.Command(32863),
            m.Command(32914),
            m.Command(32915),
            m.Command(32917),
            m.Command(32968),
            Separator(),
            m.Command(32953),
            m.Sub("Separator", {
                m.Command(33005),
                m.Command(33080),
                m.Command(32995),
                m.Command(32991),
                m.Command(32987),
                m.Command(32988),
                m.Command(32997),
                m.Command(32989),
                m.Command(32990),
            }),
            m.Command(33054),
            m.Command(33083),
            m.Command(33114),
            m.Command(33119),
            m.Command(32860),
        }),
        m.Sub("Tab", {
            m.Command(33027),
            m.Command(33028),
            m.Command(33120),
            Separator(),
            m.Command(33031),
            m.Command(33032),
            m.Command(33034),
            m.Command(33035),
            m.Command(33033),
            m.Command(33117),
            Separator(),
            m.Command(33049),
            m.Command(33050),
            Separator(),
            m.Command(33038),
            m.Command(33116),
        }),
        m.Sub("Security", {
            m.Sub("Cookie", {
                m.Command(33065),
                Separator(),
                m.Command(33066),
                m.Command(33067),
                m.Command(33068),
                m.Command(33069),
                Separator(),
                m.Command(33070),
            }),
            Separator(),
            m.Command(33061),
            m.Command(33062),
            m.Command(33063),
            m.Command(33064),
            Separator(),
            m.Command(33052),
            m.Command(33115),
        }),
        m.Sub("Tools", {
            m.Command(32960),
            m.Command(32971),
            m.Command(32973),
            m.Sub("DatabaseMaintenance", {
                m.Command(32773),
                m.Command(32934),
                m.Command(32930),
                m.Command(32875),
            }),
            m.Command(32933),
            m.Command(32803),
            Separator(),
            m.Command(33098),
            m.Command(33099),
            Separator(),
            m.Command(33118),
            m.Command(33096),
        }),
        m.Sub("Help", {
            m.Command(32837),
            m.Command(32838),
            m.Command(32839),
            Separator(),
            m.Command(33013),
            m.Command(57664),
        }),
        // The headline slot: the feed's newest title replaces this item at run time.
        Item(33097, " "),
    }};
}

MenuItem RatingPopup(const MenuBuilder& m)
{
    return m.Sub("Rating", {
        m.Command(33003),
        Item(32998, "★"),
        Item(33002, "★★"),
        Item(33001, "★★★"),
        Item(32999, "★★★★"),
        Item(33000, "★★★★★"),
    });
}

MenuItem KeywordToolPopup(const MenuBuilder& m)
{
    return m.Sub("KeywordTools", {
        m.Command(32930, "KeywordTools"),
        m.Command(32934, "KeywordTools"),
        m.Command(32931),
    });
}

// The picture window's context menus, by index: on empty space, on an item of a list
// view, on an item of the free view.
Menu PictureContextMenu(const MenuBuilder& m)
{
    return {{
        Popup("leftclick", {
            m.Command(32862),
            m.Command(32863),
            m.Command(32914),
            m.Command(32915),
            m.Command(32919),
            m.Command(32968),
            Separator(),
            m.Command(32953),
            m.Sub("Separator", {
                m.Command(33005),
                m.Command(32995),
                m.Command(32991),
                m.Command(32987),
                m.Command(32988),
                m.Command(32997),
                m.Command(32989),
                m.Command(32990),
                m.Command(32992),
                m.Command(32993),
                m.Command(32996),
                m.Command(32994),
            }),
            Separator(),
            m.Command(33077),
            m.Command(33111),
            Separator(),
            m.Command(32951),
            Separator(),
            m.Command(32973, "Context"),
            m.Command(32933, "Context"),
            m.Command(32925),
        }),
        Popup("lcDirviewOnPic", {
            m.Command(32945, kMenuDefault),
            m.Command(32946),
            m.Command(32947),
            m.Command(33075),
            Separator(),
            RatingPopup(m),
            m.Command(32968, "Context"),
            m.Command(33012),
            m.Command(32973, "Context"),
            m.Command(32949),
            m.Command(32775),
            Separator(),
            m.Command(33077),
            m.Command(33051),
            KeywordToolPopup(m),
        }),
        Popup("lcNomalviewOnPic", {
            m.Command(32945, kMenuDefault),
            m.Command(32946),
            m.Command(32947),
            m.Command(33075),
            Separator(),
            RatingPopup(m),
            m.Sub("SimilarThumbnailTools", {
                m.Command(32968, "Context"),
                m.Command(33012),
                m.Command(32973, "Context"),
            }),
            KeywordToolPopup(m),
            m.Command(32949, "ItemView"),
            m.Command(32775),
            m.Command(33051),
            Separator(),
            m.Sub("Edit", {
                m.Command(32778),
                m.Command(32779),
                m.Command(32844),
                m.Command(32906),
                Separator(),
                m.Command(32784),
                m.Command(32783),
                m.Command(32795),
                m.Command(32849),
                Separator(),
                m.Command(32804),
                m.Command(32805),
            }),
            m.Sub("Arrange", {
                m.Command(32794),
                m.Command(32782),
                m.Command(32780),
                m.Command(32781),
                Separator(),
                m.Command(32801),
                m.Command(32802),
                Separator(),
                m.Command(32796),
                m.Command(32798),
            }),
        }),
    }};
}

// The folder pane's menus: on a folder, and on the pane outside every folder.
Menu FolderPaneMenu(const MenuBuilder& m)
{
    return {{
        Popup("leftclick", {
            m.Command(32899),
            Separator(),
            m.Command(32884),
            m.Command(32885),
            m.Command(33072),
            Separator(),
            m.Command(33076),
            m.Command(32898),
        }),
        Popup("leftclick_none", {
            m.Command(32948),
        }),
        Popup("leftclick_playlist", {
            m.Command(33007),
            m.Command(33008),
            m.Command(33006),
            m.Command(33009),
        }),
    }};
}

// The tab strip's context menus, by index: on a tab, on the empty strip.
Menu TabMenu(const MenuBuilder& m)
{
    return {{
        Popup("leftclick", {
            m.Command(33028, "TabMenu"),
            m.Command(33037),
            m.Command(33078),
            m.Command(33055),
            m.Command(33071),
            Separator(),
            m.Command(33034, "TabMenu"),
            m.Sub("AutoRefresh", {
                m.Command(33088),
                m.Command(33089),
                m.Command(33090),
                m.Command(33091),
                m.Command(33092),
                m.Command(33093),
                m.Command(33094),
            }),
            Separator(),
            m.Command(33074),
            m.Command(33079),
            Separator(),
            m.Command(33095),
        }),
        Popup("leftclick2", {
            m.Command(33071),
            m.Command(33074),
            m.Command(33079),
        }),
    }};
}

// The keyword pane's menus: on its tags, and on the pane.
Menu KeywordPaneMenu(const MenuBuilder& m)
{
    return {{
        Popup("leftclick", {
            m.Command(32982),
            Separator(),
            m.Command(33022),
            Separator(),
            m.Command(32921),
        }),
        Popup("leftclick2", {
            m.Command(32920),
            Separator(),
            m.Command(32927),
            m.Command(33021),
        }),
    }};
}

// The quick-link pane's menus, by index: on a chip, on the pane.
Menu QuickLinkMenu(const MenuBuilder& m)
{
    return {{
        Popup("leftclick_onlink", {
            m.Command(33073),
            m.Command(33045),
            Separator(),
            m.Command(33041),
            m.Command(33044),
            Separator(),
            m.Command(33040),
        }),
        Popup("leftclick_onbg", {
            m.Command(33042),
            Separator(),
            m.Command(33043),
            m.Command(33082),
        }),
    }};
}

// The graph window's menus, by index: on a node, on empty space.
Menu GraphMenu(const MenuBuilder& m)
{
    return {{
        Popup("rightclick1", {
            m.Command(33109),
            m.Command(33113),
        }),
        Popup("rightclick2", {
            m.Command(33110),
        }),
    }};
}

}  // namespace

std::map<int, Menu> LocalizedMenus(const MenuTexts& texts, MenuTextUse* use)
{
    const MenuBuilder m(texts, use);
    return {{kMainFrameResource, MainMenu(m)},
            {kPictureContextMenu, PictureContextMenu(m)},
            {kFolderPaneMenu, FolderPaneMenu(m)},
            {kTabMenu, TabMenu(m)},
            {kKeywordPaneMenu, KeywordPaneMenu(m)},
            {kGraphMenu, GraphMenu(m)},
            {kQuickLinkMenu, QuickLinkMenu(m)}};
}
