// The command ids have one home: each is named once there, and the menus, keys, toolbars
// and prompts of both languages use no number it does not name.
#include "platform/resource_tables.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The header as written, so that a second name for an id shows up as well as a second id
// for a name.
std::vector<std::pair<std::string, int>> NamedCommandIds()
{
    std::ifstream file(std::string(std::getenv("LORIX_SOURCE_DIR")) + "/resources/command_ids.h");
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    static const std::regex definition(R"(constexpr int (kCmd\w+) = (\d+);)");
    std::vector<std::pair<std::string, int>> ids;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), definition); it != std::sregex_iterator(); ++it)
        ids.emplace_back((*it)[1].str(), std::stoi((*it)[2].str()));
    return ids;
}

std::set<int> CommandIdSet()
{
    std::set<int> ids;
    for (const auto& [name, id] : NamedCommandIds())
        ids.insert(id);
    return ids;
}

void CollectMenuCommands(const std::vector<MenuItem>& items, std::set<int>* commands)
{
    for (const MenuItem& item : items) {
        if (item.kind == MenuItemKind::Command)
            commands->insert(item.command);
        CollectMenuCommands(item.items, commands);
    }
}

// Every command a language's menus, accelerators and toolbars carry, and the prompts that
// share a command's number: string ids from the lowest command id to the highest.
std::set<int> CommandsInUse(const ResourceSet& tables, int lowest, int highest)
{
    std::set<int> commands;
    for (const auto& [id, menu] : tables.menus)
        CollectMenuCommands(menu.items, &commands);
    for (const auto& [id, table] : tables.accelerators)
        for (const Accelerator& accelerator : table.entries)
            commands.insert(accelerator.command);
    for (const auto& [id, toolbar] : tables.toolbars)
        for (const ToolbarButton& button : toolbar.buttons)
            if (button.command != 0)  // a gap between buttons
                commands.insert(button.command);
    for (const auto& [id, text] : tables.strings)
        if (id >= lowest && id <= highest)
            commands.insert(id);
    return commands;
}

}  // namespace

TEST(CommandIdsTest, EachIdHasOneNameAndEachNameOneId)
{
    const auto ids = NamedCommandIds();
    ASSERT_FALSE(ids.empty());
    std::map<int, std::string> nameOf;
    std::set<std::string> names;
    for (const auto& [name, id] : ids) {
        const auto [it, fresh] = nameOf.emplace(id, name);
        EXPECT_TRUE(fresh) << id << " is both " << it->second << " and " << name;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST(CommandIdsTest, TablesOfBothLanguagesUseOnlyNamedIds)
{
    const std::set<int> named = CommandIdSet();
    ASSERT_FALSE(named.empty());
    Resources japanese;
    japanese.Install(JapaneseResources(), false);
    Resources english;
    ASSERT_TRUE(english.LoadModule(QStringLiteral(LORIX_TEST_ENGLISH_MODULE)));
    for (const auto& [language, resources] : {std::pair{"ja", &japanese}, std::pair{"en", &english}}) {
        const std::set<int> used = CommandsInUse(resources->Tables(), *named.begin(), *named.rbegin());
        EXPECT_GT(used.size(), 100u) << language;
        for (int command : used)
            EXPECT_TRUE(named.count(command)) << language << " uses the unnamed command " << command;
    }
}
