// The names a scenario script may use: they agree with the layouts and menus they name, numbers
// still work, and a wrong name stops the script with a message that says what was wrong.

#include "app/scenario/ScriptNames.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/MainMenu.h"
#include "app/scenario/ScenarioRunner.h"

namespace corvana::scenario {
namespace {

// Built once on first use; maps each page's template id to its layout, so a name can be checked
// against the controls that page really has.
const std::map<int, const ui::DialogTemplate*>& PageLayouts() {
    static const std::map<int, const ui::DialogTemplate*> layouts = {
        {CViewTab::kTemplateId, &CViewTab::Template()},
        {CSearchAddEditTab::kTemplateId, &CSearchAddEditTab::Template()},
        {CDisplay::kTemplateId, &CDisplay::Template()},
        {COptions::kTemplateId, &COptions::Template()}};
    return layouts;
}

// Walks the menu tree depth first; an item with command 0 is not collected, but its children still
// are.
void CollectCommands(const std::vector<ui::MenuItem>& items, std::set<int>& commands) {
    for (const auto& item : items) {
        if (item.command != 0)
            commands.insert(item.command);
        CollectCommands(item.children, commands);
    }
}

// Page 0 marks menu commands, and any other page is a template id; names only need to be unique
// per page, so the same name may appear on two pages.
TEST(ScriptNames, EveryNameIsUniqueAndNamesWhatItsLayoutOrMenuHolds) {
    std::set<int> commands;
    CollectCommands(menu::MenuBarTemplate().items, commands);
    CollectCommands(CViewTab::ContextMenuTemplate().items, commands);
    std::set<std::pair<int, std::u16string_view>> seen;
    for (const ScriptName& entry : ScriptNames()) {
        const std::string name(entry.name.begin(), entry.name.end());
        EXPECT_TRUE(seen.insert({entry.page, entry.name}).second) << name << " twice";
        if (entry.page == 0) {
            EXPECT_TRUE(commands.count(entry.id)) << name << " is in no menu";
            continue;
        }
        const auto layout = PageLayouts().find(entry.page);
        ASSERT_NE(layout, PageLayouts().end()) << name;
        bool found = false;
        for (const auto& control : layout->second->controls)
            found = found || control.id == entry.id;
        EXPECT_TRUE(found) << name << " is not on page " << entry.page;
    }
    // Every command of the menus has a name.
    std::set<int> named;
    for (const ScriptName& entry : ScriptNames())
        if (entry.page == 0)
            named.insert(entry.id);
    // Set equality checks both ways: every named command is in a menu, and every menu command has
    // a name.
    EXPECT_EQ(named, commands);
}

TEST(ScriptNames, NamesAndNumbersGiveTheSameIds) {
    struct Case {
        const char* name;
        std::u16string word;
        int page;
        int id;
    };
    // A number is taken as an id on any page, even one such as 7; a name gives the id from that
    // page's layout.
    const Case cases[] = {
        {"number", u"1022", CSearchAddEditTab::kTemplateId, 1022},
        {"number on any page", u"7", CViewTab::kTemplateId, 7},
        {"button", u"AddNew", CSearchAddEditTab::kTemplateId, CSearchAddEditTab::kAddNewId},
        {"field by column", u"EMail", CSearchAddEditTab::kTemplateId,
         CSearchAddEditTab::kFieldIds[column::EMail]},
        {"same id, other page", u"RemoveEntry", CViewTab::kTemplateId, CViewTab::kRemoveId},
        {"options", u"Protection", COptions::kTemplateId, COptions::kProtectionId},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ControlId(c.word, c.page), c.id) << c.name;
    EXPECT_EQ(CommandId(u"ExportAllCsv"), menu::kExportAllCsv);
    EXPECT_EQ(CommandId(u"ContextPrint"), CViewTab::kPrintCommand);
    // Command numbers work too: "32772" gives the same id as kExit.
    EXPECT_EQ(CommandId(u"32772"), menu::kExit);
}

TEST(ScriptNames, AWrongNameStopsTheScriptSayingWhatWasWrong) {
    struct Case {
        const char* name;
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"unknown control", "start\nclick NoSuchButton\n",
         "script error at line 2: no control named NoSuchButton on page 138\n"},
        {"control of another page", "start\ntype AddNew \"x\"\n",
         "script error at line 2: no control named AddNew on page 138\n"},
        {"unknown command", "start\nmenu ExportEverything\n",
         "script error at line 2: no menu command named ExportEverything\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::istringstream script(c.script);
        // The runner gets a fixed locale and clock, so its transcript is the same on every run.
        ScenarioRunner runner({{}, {}, "en_US.UTF-8", LocalTime{2026, 12, 12, 10, 0}}, out);
        // A script stopped by a wrong name returns 2.
        EXPECT_EQ(runner.Run(script), 2) << c.name;
        const std::string transcript = out.str();
        // This guard comes before the tail comparison, because a transcript shorter than the error
        // would make the subtraction wrap and substr throw.
        ASSERT_GE(transcript.size(), std::string(c.error).size()) << c.name;
        EXPECT_EQ(transcript.substr(transcript.size() - std::string(c.error).size()), c.error)
            << c.name << "\n"
            << transcript;
    }
}

}  // namespace
}  // namespace corvana::scenario
