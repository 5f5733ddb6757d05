-- Live windows from the definitions in fixtures/: creation, COMMAND routing,
-- lookup, showing, closing, dialogs and painting.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")

local WM_COMMAND, WM_LBUTTONDOWN, WM_RBUTTONDOWN = 0x0111, 0x0201, 0x0204
local BN_DOUBLECLICKED = 5
local SW_HIDE, SW_SHOW, SW_MINIMIZE = 0, 5, 6
local IDCANCEL = 2

local fired = {}
local function record(tag)
  return function(args)
    fired[#fired + 1] = { tag = tag, args = args }
    return 0
  end
end
kel.element("Live", {
  Early = record("Early"),
  First = record("First"),
  Second = record("Second"),
  Double = record("Double"),
  Down = record("Down"),
  PicClick = record("PicClick"),
  NoMsg = record("NoMsg"),
  FocusA = record("A"), FocusB = record("B"), FocusC = record("C"), FocusD = record("D"),
  EndModal = function(args)
    fired[#fired + 1] = { tag = "EndModal", args = args }
    return kel.call("ContainerXmlUISystem", "EndDialog", { name = "Modal", result = 7 })
  end,
})
local function tags()
  local list = {}
  for _, entry in ipairs(fired) do list[#list + 1] = entry.tag end
  fired = {}
  return table.concat(list, ",")
end

local function ui(method, args) return kel.call("ContainerXmlUISystem", method, args) end
local function mainObjectOf() return select(1, ui("FindWindow", { name = "MainWindow" })) end
local function windowsAt(left, top)
  local found = {}
  for _, w in ipairs(kel.windows()) do
    if w.rect.left == left and w.rect.top == top then found[#found + 1] = w end
  end
  return found
end

check.eq(kel.call("ContainerXmlScriptSystem", "Initialize", {
  common_path = "fixtures/common/", specific_path = "fixtures/local/", config_xml = "config.xml",
}), check.S_OK, "resources load")

-- (Windows by name need a main window: kelhost's frame is one, so the
-- refusal without any is host_main_window_none's to show.)
check.eq(ui("CreateMainWnd"), check.S_OK, "CreateMainWnd")
local mains = windowsAt(20, 20)
check.eq(#mains, 1, "one main window")
local main = mains[1].hwnd
check.eq(mains[1].class, "KelXmlNormalWnd", "the normal window class")
check.eq(mains[1].rect.right - mains[1].rect.left, 200, "width from COORD")
local children = kel.children(main)
check.eq(#children, 4, "the children in the definition")
check.eq(children[3].class, "PictureBox", "a picture control")
check.eq(children[1].rect.left - 20, 10, "first child in place")
check.eq(tags(), "", "no COMMAND fires before the window is subclassed")

-- WM_COMMAND matches the named control only, every equal entry in order.
local _, okId = kel.call("ContainerXmlIDGenerator", "FindID", { name = "MainWindow.Ok" })
local _, otherId = kel.call("ContainerXmlIDGenerator", "FindID", { name = "MainWindow.Other" })
okId, otherId = okId.id.value, otherId.id.value
check.truthy(okId ~= 0 and otherId ~= 0, "children have ids")
kel.send(main, WM_COMMAND, okId, children[1].hwnd)
check.eq(tags(), "First,Second", "both Ok entries, in document order")
kel.send(main, WM_COMMAND, otherId, children[2].hwnd)
check.eq(tags(), "", "a click on another control fires nothing")
kel.send(main, WM_COMMAND, okId | (BN_DOUBLECLICKED << 16), 0)
check.eq(tags(), "Double", "the notification code selects the entry")
kel.send(main, WM_COMMAND, 0, 0)
check.eq(tags(), "", "control id 0 fires nothing")
kel.send(main, WM_COMMAND, okId, 0x4321)
check.eq(tags(), "", "a dead control window fires nothing")
kel.send(main, 0, 0, 0)
check.eq(tags(), "", "WM_NULL does not fire an entry that has no msg")

-- Any other message fires its entries with the raw values.
kel.click(main, 150, 100)
kel.pump(100)
check.eq(#fired, 1, "one left click, one firing")
local down = fired[1].args
check.eq(down.windowmsg.value, WM_LBUTTONDOWN, "windowmsg")
check.eq(down.hwnd.value, main.value, "hwnd is the window")
check.eq(down.wparam.value, 1, "raw wparam (MK_LBUTTON)")
check.eq(down.lparam.value, 100 << 16 | 150, "raw lparam (client point)")
tags()

-- Painting: background colours of the window and its children.
kel.pump(100)
local shot = kel.capture(main)
check.eq(shot:pixel(150, 100), 0x3060C0, "window background")
check.eq(shot:pixel(20, 20), 0xE02020, "Ok child background")
check.eq(shot:pixel(70, 20), 0x20E020, "Other child background")
check.eq(shot:pixel(130, 25), 0x102030, "picture filled with its window colour")
check.eq(shot:pixel(110, 10), 0xF0F0F0, "WS_BORDER: the frame drawn in dark shadow")
check.eq(shot:pixel(149, 39), 0xF0F0F0, "all round")
check.eq(shot:pixel(110, 50), 0x405060, "no border without WS_BORDER")

-- A clickable picture notifies its parent with NM_CLICK; the other does not.
kel.click(children[3].hwnd, 5, 5)
kel.pump(100)
check.eq(tags(), "PicClick", "NM_CLICK from the picture fires its COMMAND")
kel.click(children[4].hwnd, 5, 5)
kel.pump(100)
check.eq(tags(), "", "a picture that is not clickable sends nothing")

-- Background images: a colour-keyed one over the background colour, and a
-- window whose region leaves out the image's magenta pixels.
ui("CreateWnd", { name = "Keyed" })
ui("CreateWnd", { name = "Shaped" })
kel.pump(100)
shot = kel.capture(windowsAt(80, 420)[1].hwnd)
check.eq(shot:pixel(5, 5), 0x00FF00, "magenta is transparent: the colour shows")
check.eq(shot:pixel(30, 5), 0x2040C0, "the image's own pixels")
shot = kel.capture(windowsAt(20, 420)[1].hwnd)
check.eq(shot:pixel(30, 5), 0x2040C0, "the shaped window's image")
check.truthy(shot:pixel(5, 5) ~= 0xFF00FF, "the magenta half is outside the window region")
ui("CreateWnd", { name = "Holed" })
kel.pump(100)
shot = kel.capture(windowsAt(300, 420)[1].hwnd)
check.eq(shot:pixel(5, 5), 0xFF00FF, "REGION rectangles, not the image's colours, shape the window")
check.eq(shot:pixel(30, 20), 0x2040C0, "outside the REGION rectangle")
check.truthy(shot:pixel(30, 5) ~= 0x2040C0, "the REGION rectangle is cut out")
ui("DestroyWnd", { name = "Holed", immediately = 1 })
ui("DestroyWnd", { name = "Keyed", immediately = 1 })
ui("DestroyWnd", { name = "Shaped", immediately = 1 })

-- Tab moves the focus forward through the WS_TABSTOP children, wrapping.
local VK_TAB = 0x09
ui("CreateWnd", { name = "Tabber" })
local stops = kel.children(windowsAt(140, 420)[1].hwnd)
check.eq(tags(), "A", "the first child has the focus after creation")
kel.key(stops[1].hwnd, VK_TAB)
kel.pump(50)
check.eq(fired[#fired].tag, "B", "Tab: the next tab stop")
kel.key(stops[2].hwnd, VK_TAB)
kel.pump(50)
check.eq(fired[#fired].tag, "D", "a child without WS_TABSTOP is passed over")
kel.key(stops[4].hwnd, VK_TAB)
kel.pump(50)
check.eq(fired[#fired].tag, "A", "from the last back to the first")
kel.key(stops[1].hwnd, VK_TAB, "shift")
kel.pump(50)
check.eq(fired[#fired].tag, "B", "Shift+Tab moves forward too")
tags()
ui("DestroyWnd", { name = "Tabber", immediately = 1 })

-- Lookup by handle or name.
local code, found = ui("FindWindow", { name = "MainWindow" })
check.truthy(code ~= 0, "FindWindow by name")
check.eq(select(1, ui("FindWindow", { hwnd = main })), code, "by handle: the same window object")
check.eq(select(1, ui("FindWindow", { name = "Nowhere" })), 0, "unknown name")
check.eq(select(1, ui("FindWindow", { hwnd = kel.ptr(0x4321), name = "MainWindow" })), 0,
  "a dead hwnd is not replaced by the name")

-- Three windows of one name; show, hide, close them all.
for i = 1, 3 do
  local c, r = ui("CreateWnd", { name = "Popup" })
  check.eq(c, check.S_OK, "CreateWnd " .. i)
  check.truthy(r.wnd and r.wnd.value ~= 0, "CreateWnd gives the window")
end
check.eq(#windowsAt(240, 20), 3, "three popups")
check.eq(ui("ShowWindow", { name = "Popup", cmdshow = SW_HIDE }), check.S_OK, "ShowWindow")
local visible = 0
for _, w in ipairs(windowsAt(240, 20)) do if w.visible then visible = visible + 1 end end
check.eq(visible, 2, "cmdshow 0 hides one window")
ui("ShowWindow", { name = "Popup", cmdshow = SW_SHOW })
check.eq(ui("ShowWindow", { name = "Nowhere", cmdshow = SW_SHOW }), check.E_FAIL, "ShowWindow without a window")
check.eq(ui("DestroyAllWndByName", { name = "Popup", immediately = 1 }), check.S_OK, "DestroyAllWndByName")
check.eq(#windowsAt(240, 20), 0, "all three closed")
check.eq(ui("DestroyAllWndByName", { name = "Popup", immediately = 1 }), check.E_FAIL, "none left")
ui("CreateWnd", { name = "Popup" })
check.eq(ui("DestroyWnd", { name = "Popup", immediately = 0 }), check.S_OK, "DestroyWnd posts")
check.eq(#windowsAt(240, 20), 1, "a posted close waits for the loop")
kel.pump(100)
check.eq(#windowsAt(240, 20), 0, "and then closes")
-- Posted closes by name: each goes to a window no close is on its way to yet.
for i = 1, 4 do ui("CreateWnd", { name = "Popup" }) end
for i = 1, 4 do
  check.eq(ui("DestroyWnd", { name = "Popup", immediately = 0 }), check.S_OK, "DestroyWnd posts " .. i)
end
check.eventually("the four posted closes close all four", 5, function()
  kel.pump(50)
  return #windowsAt(240, 20) == 0
end)
check.eq(ui("DestroyWnd", { name = "Popup" }), check.E_FAIL, "DestroyWnd without a window")

-- Modal dialogs return their end code, as code and as "result".
kel.post(main, WM_RBUTTONDOWN, 0, 0)
code, found = ui("CreateModal", { name = "Modal" })
check.eq(code, 7, "EndDialog's code")
check.eq(found.result, 7, "result child")
check.eq(tags(), "EndModal", "the dialog's WM_INITDIALOG fired nothing")
kel.element("Live", { EndModal = function()
  return kel.call("ContainerXmlUISystem", "DestroyAllModal")
end })
kel.post(main, WM_RBUTTONDOWN, 0, 0)
code, found = ui("CreateModal", { name = "Modal" })
check.eq(code, IDCANCEL, "DestroyAllModal cancels")
check.eq(found.result, IDCANCEL, "result child")
check.eq(select(1, ui("CreateModal", { name = "Nowhere" })), 0, "unknown name")
-- DestroyAllPopup with a sent close: modal dialogs are cancelled, popups
-- closed at once, the main window and child windows stay.
kel.element("Live", { EndModal = function()
  ui("CreateWnd", { name = "Popup" })
  return kel.call("ContainerXmlUISystem", "DestroyAllPopup", 0)
end })
kel.post(main, WM_RBUTTONDOWN, 0, 0)
code = ui("CreateModal", { name = "Modal" })
check.eq(code, IDCANCEL, "DestroyAllPopup cancels a modal dialog")
check.eq(#windowsAt(240, 20), 0, "a popup closed by a sent WM_CLOSE")
check.eq(#windowsAt(20, 20), 1, "the main window stays")
check.eq(#kel.children(main), 4, "and so do its children")

-- A modeless dialog; DestroyAllPopup posts WM_CLOSE to it but spares the main window.
code, found = ui("CreateWnd", { name = "Modeless" })
check.truthy(found.wnd.value ~= 0, "modeless dialog")
kel.pump(100)
local dialogs = 0
for _, w in ipairs(kel.windows()) do
  if w.visible and w.rect.right - w.rect.left == 120 and w.rect.bottom - w.rect.top == 80 then
    dialogs = dialogs + 1
    check.eq(kel.capture(w.hwnd):pixel(60, 70), 0x00FFFF, "the dialog's client area has its background colour")
  end
end
check.eq(dialogs, 1, "the dialog is shown at its COORD size")
check.eq(ui("EndDialog", { name = "Popup", result = 1 }), check.E_FAIL, "EndDialog needs a dialog")
check.eq(ui("DestroyAllPopup"), check.S_OK, "DestroyAllPopup")
check.eq(select(1, ui("FindWindow", { name = "Modeless" })) ~= 0, true, "posted, not yet closed")
kel.pump(100)
check.eq(select(1, ui("FindWindow", { name = "Modeless" })), 0, "closed by the loop")
check.truthy(#windowsAt(20, 20) == 1, "the main window stays")

-- Dragging by hit test: the caption rectangle, the whole window without one,
-- never when maximized. Far-edge children follow a resize, others stay.
local WM_NCHITTEST, HTCLIENT, HTCAPTION, SW_MAXIMIZE = 0x84, 1, 2, 3
local function at(x, y) return (y << 16) | x end
ui("CreateWnd", { name = "Popup" })
check.eq(kel.send(windowsAt(240, 20)[1].hwnd, WM_NCHITTEST, 0, at(270, 50)), HTCAPTION, "no caption: all drags")
ui("DestroyWnd", { name = "Popup", immediately = 1 })
ui("CreateWnd", { name = "Sizer" })
local sizer = windowsAt(320, 20)[1].hwnd
check.eq(kel.send(sizer, WM_NCHITTEST, 0, at(350, 25)), HTCAPTION, "inside the caption")
check.eq(kel.send(sizer, WM_NCHITTEST, 0, at(350, 60)), HTCLIENT, "below the caption")
local function placed()
  local list = {}
  for _, c in ipairs(kel.children(sizer)) do list[#list + 1] = c.rect end
  return list
end
local before = placed()
check.eq(before[1].left, 320 + 100 - 30, "far-edge child at creation")
ui("ShowWindow", { name = "Sizer", cmdshow = SW_MAXIMIZE })
kel.pump(50)
local frame
for _, w in ipairs(kel.windows()) do if w.hwnd == sizer then frame = w.rect end end
check.truthy(frame.right - frame.left > 100, "maximized")
local after = placed()
check.eq(after[1].left, frame.right - 30, "far-edge child follows the right edge")
check.eq(after[1].top, frame.bottom - 30, "and the bottom edge")
check.eq(after[2].left - frame.left, 5, "unmarked child keeps its place")
check.eq(kel.send(sizer, WM_NCHITTEST, 0, at(frame.left + 5, frame.top + 5)), HTCLIENT, "maximized: no drag")
ui("DestroyWnd", { name = "Sizer", immediately = 1 })

-- The resize grip: a drag from inside it sizes the window, up to the work area.
local WM_MOUSEMOVE, WM_LBUTTONUP = 0x0200, 0x0202
ui("CreateWnd", { name = "Grower" })
local grower = windowsAt(20, 300)[1].hwnd
local function size()
  for _, w in ipairs(kel.windows()) do
    if w.hwnd == grower then return (w.rect.right - w.rect.left) .. "x" .. (w.rect.bottom - w.rect.top) end
  end
end
kel.send(grower, WM_LBUTTONDOWN, 1, at(50, 50))
kel.send(grower, WM_MOUSEMOVE, 1, at(80, 70))
check.eq(size(), "100x80", "a press outside the grip does not resize")
kel.send(grower, WM_LBUTTONUP, 0, at(80, 70))
kel.send(grower, WM_LBUTTONDOWN, 1, at(94, 74))
kel.send(grower, WM_MOUSEMOVE, 1, at(124, 94))
check.eq(size(), "130x100", "right and bottom edges follow the mouse")
kel.send(grower, WM_MOUSEMOVE, 1, at(5000, 5000))
local clamped = size()
kel.send(grower, WM_MOUSEMOVE, 1, at(6000, 6000))
check.eq(size(), clamped, "no growth beyond the work area")
kel.send(grower, WM_LBUTTONUP, 0, at(6000, 6000))
kel.send(grower, WM_MOUSEMOVE, 0, at(10, 10))
check.eq(size(), clamped, "the drag ended with the button")
ui("DestroyWnd", { name = "Grower", immediately = 1 })

-- A picture whose image is a registered cell strip animates its cells.
ui("CreateWnd", { name = "Strip" })
local seen = {}
check.eventually("both cells of the strip shown", 10, function()
  kel.pump(30)
  -- The whole screen, which repaints nothing: only the picture's timer changes cells.
  seen[kel.capture(0):pixel(408, 428)] = true
  return seen[0xE02020] and seen[0x2040E0]
end)
ui("DestroyWnd", { name = "Strip", immediately = 1 })

-- A window with alphablend is layered: the colour key and its constant alpha.
local WS_EX_LAYERED, WS_MINIMIZE = 0x80000, 0x20000000
ui("CreateWnd", { name = "Faded" })
kel.pump(50)
local faded = windowsAt(460, 300)[1]
check.truthy(faded.exstyle & WS_EX_LAYERED ~= 0, "alphablend makes the window layered")
check.eq(faded.alpha, 128, "with the constant alpha")
check.eq(faded.colorkey, 0xFF00FF, "and magenta as colour key")
ui("DestroyWnd", { name = "Faded", immediately = 1 })

-- DestroyAllModal with a parent ends only the dialogs over that parent; a
-- dialog over another window keeps running. Without one it ends them all.
local _, made = ui("CreateWnd", { name = "Popup" })
local popupObject = made.wnd
local step = 0
local nestedCode
kel.element("Live", { EndModal = function()
  step = step + 1
  if step == 1 then
    -- Inside the outer dialog: a second one over the popup.
    kel.post(main, WM_RBUTTONDOWN, 0, 0)
    nestedCode = ui("CreateModal", { name = "Nested", parent = popupObject })
    -- The outer dialog must still run: this trigger ends it with its own code.
    kel.post(main, WM_RBUTTONDOWN, 0, 0)
    return 0
  elseif step == 2 then
    return kel.call("ContainerXmlUISystem", "DestroyAllModal", popupObject)
  end
  return kel.call("ContainerXmlUISystem", "EndDialog", { name = "Modal", result = 9 })
end })
kel.post(main, WM_RBUTTONDOWN, 0, 0)
code = ui("CreateModal", { name = "Modal", parent = kel.ptr(mainObjectOf()) })
check.eq(nestedCode, IDCANCEL, "the dialog over the popup was cancelled")
check.eq(code, 9, "the dialog over the main window ran on")
step = 0
kel.element("Live", { EndModal = function()
  step = step + 1
  if step == 1 then
    kel.post(main, WM_RBUTTONDOWN, 0, 0)
    nestedCode = ui("CreateModal", { name = "Nested", parent = popupObject })
    return 0
  end
  return kel.call("ContainerXmlUISystem", "DestroyAllModal")
end })
kel.post(main, WM_RBUTTONDOWN, 0, 0)
code = ui("CreateModal", { name = "Modal", parent = kel.ptr(mainObjectOf()) })
check.eq(nestedCode, IDCANCEL, "no parent: the inner dialog ends")
check.eq(code, IDCANCEL, "and so does the outer one")
ui("DestroyWnd", { name = "Popup", immediately = 1 })

-- CreateModal first restores a minimised main window.
local function mainStyle()
  for _, w in ipairs(kel.windows()) do if w.hwnd == main then return w.style end end
end
local styleInDialog
kel.element("Live", { EndModal = function()
  styleInDialog = mainStyle()
  return kel.call("ContainerXmlUISystem", "EndDialog", { name = "Modal", result = 4 })
end })
check.eq(ui("ShowWindow", { name = "MainWindow", cmdshow = SW_MINIMIZE }), check.S_OK, "minimise the main window")
check.truthy(mainStyle() & WS_MINIMIZE ~= 0, "minimised")
kel.post(main, WM_RBUTTONDOWN, 0, 0)
code, found = ui("CreateModal", { name = "Modal" })
check.eq(code, 4, "the dialog ran")
check.eq(found.result, 4, "result child")
check.eq(styleInDialog & WS_MINIMIZE, 0, "the main window was restored before the dialog ran")

-- Closing a popup under a running modal dialog waits until the dialog ends.
local mainObject = mainObjectOf()
kel.element("Live", { EndModal = function()
  kel.send(main, 0x0010, 0, 0)
  check.eq(#windowsAt(20, 20), 1, "WM_CLOSE deferred while the dialog runs")
  return kel.call("ContainerXmlUISystem", "EndDialog", { name = "Modal", result = 3 })
end })
kel.post(main, WM_RBUTTONDOWN, 0, 0)
code = ui("CreateModal", { name = "Modal", parent = kel.ptr(mainObject) })
check.eq(code, 3, "the dialog over the main window ended")
kel.pump(100)
check.eq(#windowsAt(20, 20), 0, "the deferred close ran")
check.eq(select(1, ui("FindWindow", { name = "MainWindow" })), 0, "and the window left the registry")
-- With the skin's main window gone, kelhost's frame is the main window again.
check.eq(select(1, ui("CreateWnd", { name = "Popup" })), check.S_OK, "the host's frame stands in")
ui("DestroyAllWndByName", { name = "Popup", immediately = 1 })
