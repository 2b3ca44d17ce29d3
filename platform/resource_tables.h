#pragma once
// The program's resources as plain data: string tables, menus, accelerator tables,
// toolbars and dialog templates, keyed by resource id. The built-in Japanese tables
// and the English module "lorix_en.dll" both hand over a ResourceSet; nothing here
// knows of widgets, so the module needs no more than this header and Qt's key names.
//
// Table sources write their texts in UTF-8; installing a set (platform/resources.h)
// converts every text to CP932 once, so every lookup hands out CP932 bytes.
#include <map>
#include <string>
#include <utility>
#include <vector>

enum class MenuItemKind { Command, Separator, Popup };

enum MenuItemFlag : unsigned {
    kMenuChecked = 1u << 0,
    kMenuDefault = 1u << 1,
    kMenuGrayed = 1u << 2,
};

// A menu text carries "&" before its mnemonic ("&&" for a literal "&") and, after
// a "\t", the text of its accelerator as the menu shows it.
struct MenuItem {
    MenuItemKind kind = MenuItemKind::Separator;
    int command = 0;
    std::string text;
    unsigned flags = 0;
    std::vector<MenuItem> items;  // a popup's own items
};

// Handlers reach popups by their index, as the frame does with the menu bar.
struct Menu {
    std::vector<MenuItem> items;
};

inline MenuItem Item(int command, std::string text, unsigned flags = 0)
{
    return MenuItem{MenuItemKind::Command, command, std::move(text), flags, {}};
}

inline MenuItem Separator()
{
    return MenuItem{};
}

inline MenuItem Popup(std::string text, std::vector<MenuItem> items)
{
    return MenuItem{MenuItemKind::Popup, 0, std::move(text), 0, std::move(items)};
}

enum AcceleratorModifier : unsigned {
    kAccelShift = 1u << 0,
    kAccelCtrl = 1u << 1,
    kAccelAlt = 1u << 2,
};

// key is a Qt::Key value.
struct Accelerator {
    int key = 0;
    unsigned modifiers = 0;
    int command = 0;
};

struct AcceleratorTable {
    std::vector<Accelerator> entries;
};

// Toolbar pictures are drawn by the program (resources/toolbar_bitmap.h), so a
// button names the pictogram it shows rather than a cell of a bitmap file.
enum class Pictogram { None, ArrowLeft, ArrowRight };

// command 0 is a separator.
struct ToolbarButton {
    int command = 0;
    Pictogram picture = Pictogram::None;
};

struct Toolbar {
    int buttonWidth = 16;
    int buttonHeight = 15;
    std::vector<ToolbarButton> buttons;
};

// An UpDown takes the control made just before it, an edit, as its buddy.
enum class ControlClass { PushButton, Edit, Static, CheckBox, RadioButton, ComboBox, ListBox, Slider, GroupBox, Icon, Progress,
                          UpDown };

enum ControlStyle : unsigned {
    kDefaultButton = 1u << 0,
    kGroupStart = 1u << 1,  // starts a new radio group; otherwise a run of radio buttons is one group
    kReadOnly = 1u << 2,
    kMultiLine = 1u << 3,
    kAutoVScroll = 1u << 4,
    kNoBorder = 1u << 5,
    kStaticEdge = 1u << 6,
    kPassword = 1u << 7,
    kNumber = 1u << 8,       // an edit that takes digits only
    kDropDownList = 1u << 9, // a combo box without an edit field
    kTriState = 1u << 10,
    kVertical = 1u << 11,
    kCenter = 1u << 12,
    kRight = 1u << 13,
    kDisabled = 1u << 14,
    kHidden = 1u << 15,
};

// The static id of controls no handler reaches.
constexpr int kNoControlId = -1;

// Push buttons with these ids end a modal dialog, which returns the id.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Positions and sizes in dialog units. A combo box's height is that of its
// dropped-down list, as the templates have always given it.
struct DialogControl {
    ControlClass kind = ControlClass::Static;
    int id = kNoControlId;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned style = 0;
    std::string text;
};

struct DialogTemplate {
    std::string caption;
    std::string fontName;
    int fontPointSize = 9;
    int cx = 0, cy = 0;
    std::vector<DialogControl> controls;
};

struct ResourceSet {
    std::map<int, std::string> strings;
    std::map<int, Menu> menus;
    std::map<int, AcceleratorTable> accelerators;
    std::map<int, Toolbar> toolbars;
    std::map<int, DialogTemplate> dialogs;
};

// A resource module exports one C function of this type under kResourceEntryPoint.
// It fills *out and returns true, or returns false when it was built for another
// schema version; the loader then keeps the tables it had.
constexpr int kResourceSchemaVersion = 1;
constexpr const char kResourceEntryPoint[] = "LorixResourceTables";
extern "C" {
typedef bool (*ResourceEntryFunction)(int schemaVersion, ResourceSet* out);
}
