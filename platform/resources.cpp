/*
 * Holds the resource tables in force and turns their texts into CP932 as they are installed. A
 * loaded module's tables pass through the same Install as any other set, which converts them
 * before it replaces m_tables; the lookups then only search the maps. The Find methods return
 * pointers into m_tables, so none may be kept across an Install.
 */
#include "platform/resources.h"

#include "platform/codepage.h"

#include <QFileInfo>
#include <QLibrary>

namespace {

// Converts one text in place; a character CP932 cannot hold becomes "?".
bool ToCp932InPlace(std::string& text)
{
    std::string converted;
    // The strict conversion comes first because its failure is what tells the caller that a
    // character was lost; only then does the replacing one run.
    if (ConvertEncoding(text, "UTF-8", "CP932", &converted)) {
        text = std::move(converted);
        return true;
    }
    text = Utf8ToCp932(text);
    return false;
}

// Popups are converted by recursion. "&=" evaluates its right side even when clean is already
// false; a short-circuiting "&&" would leave the texts after the first bad one in UTF-8.
bool ConvertMenuItems(std::vector<MenuItem>& items)
{
    bool clean = true;
    for (MenuItem& item : items) {
        clean &= ToCp932InPlace(item.text);
        clean &= ConvertMenuItems(item.items);
    }
    return clean;
}

bool ConvertDialog(DialogTemplate& dialog)
{
    bool clean = ToCp932InPlace(dialog.caption);
    clean &= ToCp932InPlace(dialog.fontName);
    for (DialogControl& control : dialog.controls)
        clean &= ToCp932InPlace(control.text);
    return clean;
}

// Accelerators and toolbars are passed over because their entries hold no text.
bool ConvertTexts(ResourceSet& tables)
{
    bool clean = true;
    for (auto& [id, text] : tables.strings)
        clean &= ToCp932InPlace(text);
    for (auto& [id, menu] : tables.menus)
        clean &= ConvertMenuItems(menu.items);
    for (auto& [id, dialog] : tables.dialogs)
        clean &= ConvertDialog(dialog);
    return clean;
}

template <typename Table>
const typename Table::mapped_type* FindIn(const Table& table, int id)
{
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace

Resources::Resources() = default;
// Defined here, where QLibrary is a complete type: the header only declares it, and the unique_ptr
// member needs the full type to delete it.
Resources::~Resources() = default;

bool Resources::Install(ResourceSet tables, bool english)
{
    bool clean = ConvertTexts(tables);
    m_tables = std::move(tables);
    m_english = english;
    return clean;
}

bool Resources::LoadModule(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    auto module = std::make_unique<QLibrary>(path);
    if (!module->load())
        return false;
    auto entry = reinterpret_cast<ResourceEntryFunction>(module->resolve(kResourceEntryPoint));
    // The module fills a local set, so a refusal leaves m_tables and the English flag untouched.
    ResourceSet tables;
    if (!entry || !entry(kResourceSchemaVersion, &tables)) {
        // QLibrary's destructor does not unload, so a refused module has to be unloaded
        // explicitly.
        module->unload();
        return false;
    }
    Install(std::move(tables), true);
    m_module = std::move(module);
    return true;
}

std::string Resources::String(int id) const
{
    // Returns a copy, which stays valid after a later Install, unlike the pointers from the Find
    // methods.
    const std::string* text = FindIn(m_tables.strings, id);
    return text ? *text : std::string();
}

const Menu* Resources::FindMenu(int id) const
{
    return FindIn(m_tables.menus, id);
}

const AcceleratorTable* Resources::FindAccelerators(int id) const
{
    return FindIn(m_tables.accelerators, id);
}

const Toolbar* Resources::FindToolbar(int id) const
{
    return FindIn(m_tables.toolbars, id);
}

const DialogTemplate* Resources::FindDialog(int id) const
{
    return FindIn(m_tables.dialogs, id);
}

Resources& CurrentResources()
{
    static Resources resources;
    return resources;
}

// The table's own bits are mapped one by one to Qt's: modifiers 3 is kAccelShift (1) plus
// kAccelCtrl (2) and gives Ctrl+Shift with the key.
QKeySequence KeySequenceOf(const Accelerator& accelerator)
{
    Qt::KeyboardModifiers modifiers;
    if (accelerator.modifiers & kAccelShift)
        modifiers |= Qt::ShiftModifier;
    if (accelerator.modifiers & kAccelCtrl)
        modifiers |= Qt::ControlModifier;
    if (accelerator.modifiers & kAccelAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(accelerator.key)));
}
