/*
 * Builds the tree of debug folders once, in the constructor, and then moves through it by changing
 * a stack of pointers. folders_ owns every node, while stackCalls and the parents' child lists
 * merely point into it. A press runs a node's click, which either pushes or pops a folder or calls
 * EventManager; the next Show draws whatever is then on top.
 */
#include "analytics/Menu.h"

#include "analytics/EventManager.h"

namespace Countora::UI {

namespace {

EventData testData() {
    return EventData{{"key1", "value1"}, {"key2", "value2"}};
}

// The generator belongs to the running manager; with none there is nothing to switch.
void onRunningManager(void (EventManager::*operation)()) {
    if (EventManager* m = EventManager::Instance.get())
        (m->*operation)();
    else
        EventManager::quorLogger.LogWarning("The event generator needs a running event manager");
}

}  // namespace

// Each node sits in its own heap allocation, so the returned pointer stays valid when folders_
// grows and moves its unique_ptrs.
MenuFolder* Menu::make(std::string name, std::vector<MenuFolder*> children, std::function<void()> click) {
    folders_.push_back(std::make_unique<MenuFolder>(std::move(name), children));
    folders_.back()->click = std::move(click);
    return folders_.back().get();
}

// The click needs the node's own address, so it can be set only after make returns.
MenuFolder* Menu::folder(std::string name, std::vector<MenuFolder*> children) {
    MenuFolder* f = make(std::move(name), std::move(children), nullptr);
    f->click = [this, f] { push(f); };
    return f;
}

Menu::Menu() {
    // One Back node serves every sub-folder, since pop works on the stack and needs no folder. It
    // has to exist before the folders that list it.
    MenuFolder* back = make("Back", {}, [this] { pop(); });
    MenuFolder* setCustomData = make("Set Custom\nData", {}, [] {
        EventData data{{"player_name", "username"}, {"player_level", "11"}, {"own_gold", "1000"}};
        EventManager::SetCustomData(data);
    });
    MenuFolder* generate = folder(
        "Generate Events",
        {back,
         make("Generate Events\nStart", {}, [] { onRunningManager(&EventManager::GenerateEventsStart); }),
         make("Generate Events\nStop", {}, [] { onRunningManager(&EventManager::GenerateEventsStop); })});
    MenuFolder* custom =
        folder("Custom Events",
               {back, make("Log Event", {}, [] { EventManager::LogEvent("LogEvent", testData()); }),
                make("Log Timed Event", {},
                     [] {
                         EventData data = testData();
                         EventManager::LogTimedEvent("TestTimedEvent", data);
                     }),
                make("End Timed Event", {}, [] { EventManager::EndTimedEvent("TestTimedEvent"); })});
    MenuFolder* regular = folder(
        "Regular Events", {back, make("Start Scene", {}, [] { EventManager::StartScene(404, "TestScene"); }),
                           make("Button Click", {}, [] { EventManager::ButtonClick("TestClick"); }),
                           make("Game Over", {}, [] { EventManager::GameOver("TestMode"); })});
    MenuFolder* level =
        folder("Level Events",
               {back, make("Start Level", {}, [] { EventManager::StartLevel("TestLevel", "TestMode"); }),
                make("Level Win", {}, [] { EventManager::LevelWin("TestLevel", "TestMode"); }),
                make("Level Lose", {}, [] { EventManager::LevelLose("TestLevel", "TestMode"); })});
    MenuFolder* loot = folder(
        "Loot Events",
        {back, make("Loot Consume", {}, [] { EventManager::LootConsume("TestLoot", 666, "waste_of_money"); }),
         make("Loot Append", {}, [] { EventManager::LootAppend("TestLoot", 777); })});
    MenuFolder* inner = folder("Inner Events", {back, regular, level, loot});
    // Made last, because a parent copies its children's clicks when it is built. It has no Back,
    // being the bottom of the stack.
    mainMenuFolder = folder("Main", {setCustomData, generate, custom, inner});
    // current() calls back() on the stack, which needs an entry, so the stack must not be left
    // empty.
    stackCalls.push_back(mainMenuFolder);
}

void Menu::Show() {
    current().Show();
}

// With Main and Inner Events on the stack, it becomes Main, Inner Events, Main.
void Menu::Reset() {
    stackCalls.push_back(mainMenuFolder);
}

void Menu::push(MenuFolder* f) {
    stackCalls.push_back(f);
}

void Menu::pop() {
    // "Back" only shows in sub-folders; the bottom folder stays whatever is pressed.
    if (stackCalls.size() > 1) stackCalls.pop_back();
}

}  // namespace Countora::UI
