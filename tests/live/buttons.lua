-- Image buttons made from a window definition, under the real pointer: a
-- push button's click reaches the script through its COMMAND entry and its
-- hover shows the associated tip at the offset; a check box checks, shows
-- its checked frame and, painting on its parent's pixels, the host's white
-- in the strip's key corner; a box with a colour buffer shows that colour
-- there; the radio that starts a group starts checked with its page shown,
-- and a click on the other radio swaps checks and pages; each click on a
-- toggling button shows the next toggle's picture, hides the previous one's
-- and swaps the strip; Tab moves the focus between the tab stops and Space
-- clicks the focused button.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local BM_GETCHECK, BM_GETSTATE, BST_FOCUS = 0xF0, 0xF2, 0x8
local VK_TAB, VK_SPACE = 0x09, 0x20
local STRIP = { 0xC03030, 0x30C030, 0x3030C0, 0x808080 }
local STRIP2 = { 0xE0A000, 0x00A0E0, 0xA000E0, 0x606060 }

local calls, record = live.counter()
kel.element("Buttons", { Go = record("Go"), Box = record("Box"), RadioB = record("RadioB") })

local host, childAt = live.open("buttons.xml", "ButtonHost", 600, 200)
local go, box, radioA, radioB, toggle = childAt(10, 10), childAt(10, 40), childAt(10, 70), childAt(80, 70),
  childAt(10, 100)
for name, c in pairs({ go = go, box = box, radioA = radioA, radioB = radioB, toggle = toggle }) do
  check.truthy(c, name .. " exists")
  check.eq(c.class, "Button", name .. " is a button")
end
local function visible(x, y) return childAt(x, y).visible end
-- The frame shown at a button's point (8, 8), from a fresh capture.
local function frameAt(c, strip)
  local shot = kel.capture(host)
  local pixel = shot:pixel(c.rect.left - 600 + 8, c.rect.top - 200 + 8)
  for i, colour in ipairs(strip) do
    if colour == pixel then return i - 1 end
  end
  return string.format("0x%06X", pixel)
end
kel.pump(200)

check.eq(frameAt(go, STRIP), 0, "the push button shows its normal frame")
kel.click(go.hwnd, 8, 8)
check.eventually("the push button's COMMAND", 5, function() kel.pump(50) return calls.Go == 1 end)
local tip
check.eventually("the tip shown on hover", 5, function()
  kel.pump(50)
  for _, w in ipairs(kel.windows()) do
    if w.class == "ToolTip" and w.visible then tip = w end
  end
  return tip
end)
check.eq(tip.rect.left, 610, "the tip at the button's left plus offsetx")
check.eq(tip.rect.top, 240, "the tip at the button's top plus offsety")

kel.click(box.hwnd, 8, 8)
check.eventually("the check box's COMMAND", 5, function() kel.pump(50) return calls.Box == 1 end)
check.eq(kel.send(box.hwnd, BM_GETCHECK, 0, 0), 1, "checked")
check.eq(frameAt(box, STRIP), 2, "a checked box shows the pressed frame")
check.eq(kel.capture(host):pixel(11, 41), 0xFFFFFF, "the key corner shows the host's own white (#SELF)")
check.eq(kel.capture(host):pixel(81, 41), 0x203040, "the key corner of a box with a colour buffer shows that colour")

check.eq(kel.send(radioA.hwnd, BM_GETCHECK, 0, 0), 1, "the radio with WS_GROUP starts checked")
check.eq(kel.send(radioB.hwnd, BM_GETCHECK, 0, 0), 0, "the other radio starts unchecked")
check.eventually("the first radio's page alone shows", 5, function()
  kel.pump(50)
  return visible(160, 70) and not visible(190, 70)
end)
kel.click(radioB.hwnd, 8, 8)
check.eventually("the clicked radio checked, the other not", 5, function()
  kel.pump(50)
  return kel.send(radioB.hwnd, BM_GETCHECK, 0, 0) == 1 and kel.send(radioA.hwnd, BM_GETCHECK, 0, 0) == 0
end)
check.eventually("the radio's COMMAND", 5, function() kel.pump(50) return calls.RadioB == 1 end)
check.truthy(visible(190, 70) and not visible(160, 70), "the clicked radio's page alone shows")

check.truthy(visible(160, 100) and visible(190, 100), "both toggle pictures show before any click")
kel.click(toggle.hwnd, 8, 8)
check.eventually("the second toggle's picture alone shows", 5, function()
  kel.pump(50)
  return visible(190, 100) and not visible(160, 100)
end)
local frame = frameAt(toggle, STRIP2)
check.truthy(frame == 0 or frame == 1, "the second toggle's strip, got " .. tostring(frame))
kel.click(toggle.hwnd, 8, 8)
check.eventually("back to the first toggle's picture", 5, function()
  kel.pump(50)
  return visible(160, 100) and not visible(190, 100)
end)
frame = frameAt(toggle, STRIP)
check.truthy(frame == 0 or frame == 1, "the first toggle's strip again, got " .. tostring(frame))

local function focused(c) return kel.send(c.hwnd, BM_GETSTATE, 0, 0) & BST_FOCUS ~= 0 end
kel.key(host, VK_TAB)
check.eventually("Tab focuses the first tab stop", 5, function() kel.pump(50) return focused(go) end)
kel.key(go.hwnd, VK_SPACE)
check.eventually("Space clicks the focused button", 5, function() kel.pump(50) return calls.Go == 2 end)
kel.key(go.hwnd, VK_TAB)
check.eventually("Tab moves on to the check box", 5, function() kel.pump(50) return focused(box) and not focused(go) end)
print("buttons shown")
