-- Objects from the script are used only when the module knows them alive: a
-- made-up address, the object of a closed window or of a destroyed menu acts
-- as no object at all, and the host lives on.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local resources = require("resources")

local WM_RBUTTONDOWN, WS_DISABLED = 0x0204, 0x08000000

check.eq(resources.load("kel_pointers", [[
    <CONTAINER name="MainWindow" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
        <COORD x="20" y="20" cx="120" cy="80"/>
        <COMMAND msg="WM_RBUTTONDOWN" module="script" action="Pointers" method="InModal"/>
    </CONTAINER>
    <CONTAINER name="Popup" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
        <COORD x="160" y="20" cx="60" cy="40"/>
    </CONTAINER>
    <CONTAINER name="Pane" type="CTRL_TYPE_NORMAL" style="WS_CHILD|WS_VISIBLE">
        <COORD x="5" y="5" cx="20" cy="20"/>
    </CONTAINER>
    <CONTAINER name="Modal" type="CTRL_TYPE_DIALOG" style="WS_POPUP|WS_CAPTION" resid="30001" modal="true">
        <COORD x="0" y="0" cx="120" cy="80"/>
    </CONTAINER>
]], [[
    <POPUP name="Spare" caption="Spare">
        <ITEM name="ONE" caption="One"/>
    </POPUP>
]]), check.S_OK, "resources load")

local function ui(method, args) return kel.call("ContainerXmlUISystem", method, args) end

-- What the main window's WM_RBUTTONDOWN does; the tests post it before a
-- modal dialog so that it runs inside the dialog's loop.
local inModal = function() return 0 end
kel.element("Pointers", { InModal = function() return inModal() end })

check.eq(ui("CreateMainWnd"), check.S_OK, "main window")
local main
for _, w in ipairs(kel.windows()) do
  if w.rect.left == 20 and w.rect.top == 20 then main = w.hwnd end
end
check.truthy(main, "the main window is there")
local mainObject = select(1, ui("FindWindow", { name = "MainWindow" }))
local function mainDisabled()
  for _, w in ipairs(kel.windows()) do
    if w.hwnd == main then return w.style & WS_DISABLED ~= 0 end
  end
end

-- The object of a window closed just now, so that no newer window can have
-- taken its address.
local function closedWindowObject()
  local _, made = ui("CreateWnd", { name = "Popup" })
  check.truthy(made.wnd.value ~= 0, "a popup to close")
  check.eq(ui("DestroyWnd", { name = "Popup", immediately = 1 }), check.S_OK, "the popup closes")
  check.eq(select(1, ui("FindWindow", { name = "Popup" })), 0, "and leaves the registry")
  return made.wnd
end
local function liveWindowObject() return kel.ptr(mainObject) end

local menuSystem = "ContainerXmlMenuSystem"
local function liveMenuObject()
  local _, made = kel.call(menuSystem, "CreateMenu", { name = "Spare" })
  check.truthy(made.menu.value ~= 0, "a menu")
  return made.menu
end
local function destroyedMenuObject()
  local menu = liveMenuObject()
  check.eq(kel.call(menuSystem, "DestroyMenu", { menu = menu }), check.S_OK, "the menu is destroyed")
  return menu
end

-- Each method with the pointer that make() gives (called where the method
-- needs it), reduced to a text that tells the outcomes apart; live and stale
-- make the method's own kind of object, alive and gone.
local methods = {
  { "CreateWnd's parent", liveWindowObject, closedWindowObject, function(make)
    -- A child window needs a parent to exist.
    local code, made = ui("CreateWnd", { name = "Pane", parent = make() })
    local created = made.wnd.value ~= 0
    if created then ui("DestroyWnd", { name = "Pane", immediately = 1 }) end
    return string.format("%s, %s", kel.hex(code), created and "created" or "not created")
  end },
  { "CreateModal's parent", liveWindowObject, closedWindowObject, function(make)
    -- A modal dialog disables its parent's window while it runs.
    local disabled
    inModal = function()
      disabled = mainDisabled()
      return ui("EndDialog", { name = "Modal", result = 5 })
    end
    kel.post(main, WM_RBUTTONDOWN, 0, 0)
    local code = ui("CreateModal", { name = "Modal", parent = make() })
    return string.format("%d, main window %s", code, disabled and "disabled" or "enabled")
  end },
  { "DestroyAllModal's argument", liveWindowObject, closedWindowObject, function(make)
    -- Without a parent every modal dialog ends (IDCANCEL); with one, only the
    -- dialogs over it, and a second trigger ends this one with 9.
    local step = 0
    inModal = function()
      step = step + 1
      if step == 1 then
        kel.post(main, WM_RBUTTONDOWN, 0, 0)
        return kel.call("ContainerXmlUISystem", "DestroyAllModal", make())
      end
      return ui("EndDialog", { name = "Modal", result = 9 })
    end
    kel.post(main, WM_RBUTTONDOWN, 0, 0)
    local code = ui("CreateModal", { name = "Modal" })
    -- A second trigger the dialog did not need is still queued: spend it here.
    inModal = function() return 0 end
    kel.pump(0)
    return tostring(code)
  end },
  { "DestroyMenu's menu", liveMenuObject, destroyedMenuObject, function(make)
    return kel.hex((kel.call(menuSystem, "DestroyMenu", { menu = make() })))
  end },
}

for _, method in ipairs(methods) do
  local name, live, stale, outcome = table.unpack(method)
  local asNull = outcome(function() return nil end)
  check.truthy(outcome(live) ~= asNull, name .. ": a live object makes a difference")
  local bogus = {
    { "kel.ptr(1)", function() return kel.ptr(1) end },
    { "kel.ptr(0xdeadbeef)", function() return kel.ptr(0xdeadbeef) end },
    { "a stale object", stale },
  }
  for _, pointer in ipairs(bogus) do
    check.eq(outcome(pointer[2]), asNull, name .. " given " .. pointer[1] .. " acts as without one")
  end
end
check.truthy(select(1, ui("FindWindow", { name = "MainWindow" })) == mainObject, "the host and its windows live on")
