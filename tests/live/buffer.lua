-- Background buffers on screen: pictures and child panels of a window whose
-- background is a gradient (pixel (x, y) = red x, green y, blue 0x80) show the
-- piece of it their BG "buffer" names.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local function gradient(x, y) return (x << 16) | (y << 8) | 0x80 end

local host = live.open("config.xml", "BufferHost", 600, 20)
kel.pump(200)

-- Each control at (x, y) in the host; its pixel (u, v) must come from the
-- gradient at source(x, y, u, v).
local cases = {
  { "picture, #PARENT", 10, 10, function(x, y, u, v) return x + u, y + v end },
  { "picture, #PARENT at 5,7", 40, 10, function(_, _, u, v) return 5 + u, 7 + v end },
  { "picture, #PARENT at 0,0", 70, 10, function(_, _, u, v) return u, v end },
  { "picture, registered image", 100, 10, function(_, _, u, v) return u, v end },
  { "picture, registered image from 50,60", 130, 10, function(_, _, u, v) return 50 + u, 60 + v end },
  { "panel, #PARENT", 10, 60, function(x, y, u, v) return x + u, y + v end },
  { "panel, #PARENT at 5,7", 40, 60, function(_, _, u, v) return 5 + u, 7 + v end },
  { "panel, registered image", 100, 60, function(_, _, u, v) return u, v end },
  { "panel, registered image from 50,60", 130, 60, function(_, _, u, v) return 50 + u, 60 + v end },
}
local shot = kel.capture(host)
for _, case in ipairs(cases) do
  local what, x, y, source = table.unpack(case)
  for _, at in ipairs({ { 0, 0 }, { 19, 19 }, { 7, 3 } }) do
    local u, v = at[1], at[2]
    local sx, sy = source(x, y, u, v)
    check.eq(shot:pixel(x + u, y + v), gradient(sx, sy), string.format("%s, pixel %d,%d", what, u, v))
  end
end
print("background buffers shown")
