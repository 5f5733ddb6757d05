-- Texts on screen over a skinned window (gradient: pixel (x, y) is red x,
-- green y, blue 0x80): the skin between a label's glyphs, a link's hover
-- colour under the real pointer and its click reaching the script, and
-- image-font text and numbers drawn over the skin.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local WHITE, CYAN = 0xFFFFFF, 0x00FFFF
local clicks = 0
kel.element("Text", { Clicked = function() clicks = clicks + 1 return 0 end })

local function gradient(x, y) return (x << 16) | (y << 8) | 0x80 end
local host, childAt = live.open("text_config.xml", "TextHost", 600, 200)
local label, link = childAt(10, 10), childAt(10, 32)
check.truthy(label and link, "label and link exist")
check.eq(label.class, "Static", "a label is a static")
check.eq(link.style & 0x100, 0x100, "a link notifies (SS_NOTIFY)")
check.eq(childAt(10, 56).class, "PictureBox", "image-font text is a picture box")
kel.pump(200)

local shot
local function snap() shot = kel.capture(host) end
-- Pixels of a text control at (x, y): how many are colour, how many show the
-- skin beneath, how many are anything else.
local function count(x, y, colour)
  local seen = { colour = 0, skin = 0, other = 0 }
  for v = 0, 15 do
    for u = 0, 139 do
      local p = shot:pixel(x + u, y + v)
      if p == colour then seen.colour = seen.colour + 1
      elseif p == gradient(x + u, y + v) then seen.skin = seen.skin + 1
      else seen.other = seen.other + 1 end
    end
  end
  return seen
end

snap()
local seen = count(10, 10, WHITE)
check.truthy(seen.colour > 0, "the label's text shows")
check.truthy(seen.skin > 0, "the skin shows between its glyphs")
check.eq(seen.other, 0, "nothing but text and skin")

-- The real pointer over the link: hover colour; its click reaches the script.
kel.click(link.hwnd, 5, 5)
kel.pump(100)
check.eq(clicks, 1, "the link's COMMAND fired once")
check.eventually("the hover colour", 5, function()
  kel.pump(50)
  snap()
  local s = count(10, 32, CYAN)
  return s.colour > 0 and s.other == 0
end)
-- Leaving (the pointer goes to an empty corner) restores the normal colour.
kel.click(host, 155, 115)
check.eventually("the normal colour back", 5, function()
  kel.pump(50)
  snap()
  local s = count(10, 32, WHITE)
  return s.colour > 0 and s.other == 0
end)
check.eq(clicks, 1, "no COMMAND from elsewhere")

-- "ABA" from (4, 2) of the text control with a gap of 1: strokes at 5, 15, 19.
local function at(x, y, u, v) return shot:pixel(x + u, y + v) end
for _, u in ipairs({ 5, 15, 19 }) do check.eq(at(10, 56, u, 5), WHITE, "a glyph stroke at " .. u) end
for _, u in ipairs({ 4, 6, 14, 18 }) do
  check.eq(at(10, 56, u, 5), gradient(10 + u, 61), "the skin beside the strokes at " .. u)
end

-- "-45" right and bottom aligned in 6 x 8 cells: the minus cell blank, then 4 and 5.
for v = 12, 19 do check.eq(at(10, 84, 124, v), gradient(134, 84 + v), "the minus cell, row " .. v) end
check.eq(at(10, 84, 130, 16), WHITE, "4, its last row")
check.eq(at(10, 84, 130, 17), gradient(140, 101), "4 ends there")
check.eq(at(10, 84, 136, 17), WHITE, "5, its last row")
check.eq(at(10, 84, 137, 17), gradient(147, 101), "beside 5")
print("texts shown")
