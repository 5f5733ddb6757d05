-- Skinned controls made from a window definition: a progress bar answers
-- PBM_GETPOS with its PROGRESSINFO position and fills as far on screen; a
-- colour selector without a list shows the 16 defaults, selects the swatch a
-- click lands on and ignores a click beside every swatch; both popup tips
-- exist, each of its own class.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local PBM_SETPOS, PBM_GETPOS = 0x402, 0x408
local FILL, FACE = 0x30A050, 0xC0C0C0


local host = live.open("skinned.xml", "SkinnedHost", 600, 200)
local bar, selector
for _, w in ipairs(kel.children(host)) do
  if w.class == "msctls_progress32" then bar = w.hwnd end
  if w.text == "SelectColor" then selector = w.hwnd end
end
check.truthy(bar, "the progress bar")
check.truthy(selector, "the colour selector")
kel.pump(200)

local shot
local function shoot()
  kel.pump(100)
  shot = kel.capture(host)
end

-- The bar at (10, 10), 102 wide: the fill starts 1 pixel in and covers 100
-- pixels for the whole range 0..200.
check.eq(kel.send(bar, PBM_GETPOS, 0, 0), 50, "PBM_GETPOS gives the PROGRESSINFO position")
shoot()
check.eq(shot:pixel(11, 16), FILL, "fill at the start")
check.eq(shot:pixel(35, 16), FILL, "fill up to a quarter")
check.eq(shot:pixel(36, 16), FACE, "no fill past a quarter")
kel.send(bar, PBM_SETPOS, 200, 0)
shoot()
check.eq(shot:pixel(110, 16), FILL, "full")

-- The selector at (10, 40): swatch i in column i % 9, row i // 9 of 18-pixel
-- cells from (36, 2); the preview bar of the selection at (9..24, 22..25).
local defaults = {
  0x0000FF, 0x00CCFF, 0x00CC99, 0x003300, 0x663300, 0x800000, 0x993333, 0x000000,
  0x1360FF, 0x0099FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0xF4F1F2,
}
local function rgb(colorref)
  return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF)
end
local function cell(i)
  return 36 + ((i - 1) % 9) * 18 + 9, 2 + ((i - 1) // 9) * 18 + 9
end
for i, colour in ipairs(defaults) do
  local x, y = cell(i)
  check.eq(shot:pixel(10 + x, 40 + y), rgb(colour), "default swatch " .. i)
end
check.eq(shot:pixel(10 + 17, 40 + 24), rgb(0x008000), "the INITCOLOR entry selected")

local x, y = cell(14)
kel.click(selector, x, y)
shoot()
check.eq(shot:pixel(10 + 17, 40 + 24), rgb(defaults[14]), "a click selects the swatch under it")
kel.click(selector, 10, 10)
x, y = cell(18)
kel.click(selector, x, y)
shoot()
check.eq(shot:pixel(10 + 17, 40 + 24), rgb(defaults[14]), "clicks beside every swatch change nothing")

local classes = {}
for _, w in ipairs(kel.windows()) do classes[w.class] = (classes[w.class] or 0) + 1 end
check.eq(classes["ToolTip"], 1, "the tip without a shadow")
check.eq(classes["ToolTipShadow"], 1, "the tip with a shadow")
print("skinned controls shown")
