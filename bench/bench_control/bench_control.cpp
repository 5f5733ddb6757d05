// Controls driven by a script against the same work done in C++ directly,
// side by side in one run and one process: 10,000 list rows inserted from Lua
// through the control element (kel.control, the path a skin's script takes:
// the Lua table made a variant, the action manager, the element finding the
// control and its operation) against the list's own operations making the
// same cells; 1,000 ticker messages likewise. Medians of several rounds.
#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "bench/KelBenchClock.h"
#include "containers/ContainerRegistry.h"
#include "host/HostState.h"
#include "host/LuaApi.h"
#include "host/LuaHeaders.h"
#include "host/LuaPool.h"
#include "module/ContainerApp.h"
#include "ui/XmlList.h"
#include "ui/XmlTicker.h"
#include "ui/XmlUISystem.h"
#include "ui/XmlWnd.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kMessages = 1000;
constexpr int kRounds = 7;

constexpr char kConfig[] = R"(<?xml version="1.0"?>
<CONFIG_INFO><FILE file="windows.xml"/></CONFIG_INFO>
)";
constexpr char kWindows[] = R"(<?xml version="1.0"?>
<GUI_INFO>
    <CONTAINER name="MainWindow" type="CTRL_TYPE_NORMAL" style="WS_POPUP">
        <COORD x="0" y="0" cx="10" cy="10"/>
    </CONTAINER>
    <CONTAINER name="Bench" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
        <COORD x="100" y="100" cx="420" cy="260"/>
        <CONTROL name="Friends" type="CTRL_TYPE_LISTVIEW" style="WS_CHILD|WS_VISIBLE|LCS_AUTOVSCROLL">
            <COORD x="0" y="0" cx="300" cy="200"/>
            <ITEMSIZE cx="0" cy="18"/>
            <HEADER height="20"/>
            <COLUMN width="100"/><COLUMN width="100"/><COLUMN width="100"/>
        </CONTROL>
        <CONTROL name="News" type="CTRL_TYPE_TICKER" style="WS_CHILD|WS_VISIBLE">
            <COORD x="0" y="210" cx="300" cy="20"/>
            <SCROLLINFO type="TICKER_TYPE_NONE" stay="100000"/>
        </CONTROL>
    </CONTAINER>
</GUI_INFO>
)";

// The script's side: the same rows and messages the C++ side makes.
constexpr char kScript[] = R"lua(
local rows, messages = ...
local list = kel.control("Bench", "Friends")
local ticker = kel.control("Bench", "News")
function clear()
  list:DeleteAllRows()
  ticker:ClearMessages()
end
function insertRows()
  for i = 1, rows do
    list:InsertRow({ cells = { "player " .. i, "level " .. (i % 50), { text = "online", textcolor = 0x008000 } }, data = i })
  end
end
function addMessages()
  for i = 1, messages do ticker:AddMessage({ text = "news " .. i, command = "News", timeout = 60000, data = i }) end
end
)lua";

void Write(const std::string& path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void Check(lua_State* L, int status)
{
    if (status == LUA_OK) return;
    std::fprintf(stderr, "bench_control: %s\n", lua_tostring(L, -1));
    std::exit(1);
}

double LuaSeconds(lua_State* L, const char* function)
{
    lua_getglobal(L, function);
    const double start = KelBenchSeconds();
    Check(L, lua_pcall(L, 0, 0, 0));
    return KelBenchSeconds() - start;
}

std::unique_ptr<LCTEXTELEMENT> Text(const std::string& text, COLORREF colour)
{
    auto element = std::make_unique<LCTEXTELEMENT>();
    element->SetText(text);
    element->SetTextColor(colour);
    element->SetBkMode(TRANSPARENT);
    return element;
}

// What InsertRow does for each row, called on the list itself.
double DirectRows(XmlList& list)
{
    const CKelColorSet& colors = list.TypedProperty()->GetColors();
    const double start = KelBenchSeconds();
    for (int i = 1; i <= kRows; ++i) {
        const int row = list.InsertRow(list.GetRowCount());
        list.SetRowData(row, i);
        list.AddElement(row, 0, Text("player " + std::to_string(i), colors[UI_COLOR_TEXT]));
        list.AddElement(row, 1, Text("level " + std::to_string(i % 50), colors[UI_COLOR_TEXT]));
        list.AddElement(row, 2, Text("online", RGB(0, 0x80, 0)));
    }
    return KelBenchSeconds() - start;
}

double DirectMessages(XmlTicker& ticker)
{
    const double start = KelBenchSeconds();
    for (int i = 1; i <= kMessages; ++i) {
        ticker.AddScriptMessage("news " + std::to_string(i), "News", 60000, CLR_INVALID, i);
    }
    return KelBenchSeconds() - start;
}

template <class Window>
Window* Control(const char* name)
{
    XmlWnd* window = XmlWnd::FromObject(XmlUISystem::Instance()->FindWnd("Bench", nullptr));
    if (!window) return nullptr;
    for (XmlWnd* child : window->GetChildren()) {
        if (child->GetName() == std::string("Bench.") + name) return dynamic_cast<Window*>(child);
    }
    return nullptr;
}

} // namespace

int main()
{
    // The module as the host would bring it up, its elements in-process.
    ContainerApp app;
    ActionFactory factory;
    RegisterContainerElements(factory);
    ActionHost host;
    host.AddLocalModule(&factory, "kelui");
    kelhost::State().host = &host;

    const KelBenchScratch scratch("bench_control");
    CreateDirectoryA(scratch.Path().c_str(), nullptr);
    Write(scratch.Path() + "config.xml", kConfig);
    Write(scratch.Path() + "windows.xml", kWindows);

    kelhost::LuaPool pool;
    lua_State* L = pool.NewState();
    luaL_openlibs(L);
    kelhost::State().L = L;
    kelhost::OpenKelLibrary(L);
    const std::string start = "local path = ... "
                              "assert(kel.call('ContainerXmlScriptSystem', 'Initialize', {common_path = path, "
                              "specific_path = path, config_xml = 'config.xml'}) == 0) "
                              "kel.call('ContainerXmlUISystem', 'CreateMainWnd') "
                              "assert(kel.call('ContainerXmlUISystem', 'CreateWnd', {name = 'Bench'}) == 0)";
    Check(L, luaL_loadstring(L, start.c_str()));
    lua_pushstring(L, scratch.Path().c_str());
    Check(L, lua_pcall(L, 1, 0, 0));
    Check(L, luaL_loadstring(L, kScript));
    lua_pushinteger(L, kRows);
    lua_pushinteger(L, kMessages);
    Check(L, lua_pcall(L, 2, 0, 0));

    XmlList* list = Control<XmlList>("Friends");
    XmlTicker* ticker = Control<XmlTicker>("News");
    if (!list || !ticker) {
        std::fprintf(stderr, "bench_control: the window did not open\n");
        return 1;
    }
    std::vector<double> luaRows, directRows, luaMessages, directMessages;
    // A first round is not counted: whichever side goes first would pay for
    // what a first fill makes (the list's room, the caches, the Lua heap).
    for (int round = -1; round < kRounds; ++round) {
        // Alternating, so both sides see the same state of the machine; each
        // starts from an empty list and ticker, emptied outside the timing.
        const auto clear = [L] {
            LuaSeconds(L, "clear");
            KelBenchPump();
        };
        clear();
        const double rows = 1e3 * LuaSeconds(L, "insertRows");
        const double messages = 1e3 * LuaSeconds(L, "addMessages");
        clear();
        const double direct = 1e3 * DirectRows(*list);
        const double directMessage = 1e3 * DirectMessages(*ticker);
        if (round < 0) continue;
        luaRows.push_back(rows);
        luaMessages.push_back(messages);
        directRows.push_back(direct);
        directMessages.push_back(directMessage);
    }
    std::printf("bench_control: medians of %d rounds, ms (from Lua through the element / in C++ directly)\n", kRounds);
    std::printf("  %-34s %10s    %12s    %6s\n", "", "Lua", "C++", "ratio");
    KelBenchRatioRow("10,000 list rows of 3 cells", luaRows, directRows);
    KelBenchRatioRow("1,000 ticker messages", luaMessages, directMessages);
    lua_close(L);
    kelhost::State().L = nullptr;
    kelhost::State().host = nullptr;
    return 0;
}
