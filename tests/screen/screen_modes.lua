-- Screen-mode round trips of ContainerScreenSystem, with the calls it makes to
-- the game and registry modules observed through script elements.
package.path = arg[1] .. "/?.lua;" .. arg[0]:match("^(.*)[/\\]") .. "/?.lua;" .. package.path
local check = require("check")
local support = require("screen_support")
local screen = support.screen

local calls = {}
kel.element("ContainerGameModule", {
  ChangeScreenMode = function(args)
    calls[#calls + 1] = string.format("mode %d %dx%d", args.fullscreen, args.width, args.height)
    return check.E_FAIL  -- ignored by the caller
  end,
})
kel.element("ContainerRegistryInfo", {
  SetClientValue = function(args)
    calls[#calls + 1] = string.format("remember %s=%d", args.name, args.value)
  end,
})
local function taken()
  local text = table.concat(calls, "; ")
  calls = {}
  return text
end

-- No main window: every method answers S_OK and does nothing.
check.eq(screen("IsFullWindow"), 0, "flag after construction")
for _, method in ipairs({"FullWindow", "NormalWindow", "MinimizeWindow", "RestoreWindow"}) do
  check.eq(screen(method, support.full_args), check.S_OK, method .. " without a main window")
end
check.eq(taken(), "", "no partner calls without a main window")
check.eq(screen("IsFullWindow"), 0, "flag unchanged without a main window")

-- "NormalWindow" before any "FullWindow" uses the all-zero saved rectangle.
local first = support.main_window(100, 50, 300, 200)
local normal = string.format("mode 0 %dx%d", first.screen_cx, first.screen_cy)
check.eq(screen("NormalWindow"), check.S_OK, "NormalWindow")
check.eq(taken(), normal .. "; remember FullScreenMode=0", "NormalWindow calls")
check.eq(support.placement(first.hwnd), "0,0 0x0", "moved to the saved all-zero rectangle")
support.close(first.hwnd)

local made = support.main_window(100, 50, 300, 200)
local hwnd = made.hwnd
check.eq(support.placement(hwnd), "100,50 300x200", "the new main window")

check.eq(screen("FullWindow", support.full_args), check.S_OK, "FullWindow")
check.eq(taken(), "mode 1 800x600; remember FullScreenMode=1", "FullWindow calls")
check.eq(support.placement(hwnd), "-10,-20 1024x768", "full-screen placement")
check.eq(screen("IsFullWindow"), 1, "flag in full-screen mode")

-- Minimising in full-screen mode gives the display back but keeps the mode.
check.eq(screen("MinimizeWindow"), check.S_OK, "MinimizeWindow")
check.eq(taken(), normal, "MinimizeWindow in full-screen mode")
check.eq(kel.call("ScreenTestWindow", "IsIconic"), 1, "minimised")
check.eq(screen("IsFullWindow"), 1, "flag kept while minimised")

check.eq(screen("RestoreWindow"), check.S_OK, "RestoreWindow")
check.eq(taken(), "mode 1 800x600", "RestoreWindow in full-screen mode")
check.eq(kel.call("ScreenTestWindow", "IsIconic"), 0, "restored")
check.eq(support.placement(hwnd), "-10,-20 1024x768", "full-screen placement again")

check.eq(screen("NormalWindow"), check.S_OK, "NormalWindow")
check.eq(taken(), normal .. "; remember FullScreenMode=0", "NormalWindow calls")
check.eq(support.placement(hwnd), "100,50 300x200", "back to the saved rectangle")
check.eq(screen("IsFullWindow"), 0, "flag after NormalWindow")

-- In normal mode they only minimise and restore.
screen("MinimizeWindow")
check.eq(kel.call("ScreenTestWindow", "IsIconic"), 1, "minimised in normal mode")
screen("RestoreWindow")
check.eq(kel.call("ScreenTestWindow", "IsIconic"), 0, "restored in normal mode")
check.eq(taken(), "", "no partner calls in normal mode")
check.eq(support.placement(hwnd), "100,50 300x200", "normal placement kept")

local code, system = kel.call("ContainerScreenSystem", "GetScreenSystem")
check.truthy(code ~= 0, "a screen system")
check.eq(system, kel.ptr(code), "result and code are the address")

-- Once the main window is gone the methods do nothing again.
support.close(hwnd)
check.eq(screen("FullWindow", support.full_args), check.S_OK, "FullWindow after the main window closed")
check.eq(taken(), "", "no calls after the main window closed")
check.eq(screen("IsFullWindow"), 0, "flag unchanged")
