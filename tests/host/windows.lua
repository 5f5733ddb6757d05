-- The window helpers, on what exists without the module's windows.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")

check.eq(#kel.windows(), 0, "the host's own window is not listed")
check.eq(kel.run(), 0, "the loop ends at once without windows")
kel.pump(10)

local out = os.getenv("TEMP") or "."
local path = out .. "\\kelhost_screen.png"
kel.screenshot(0, path)
local colour = kel.pixel(path, 0, 0)
check.truthy(colour >= 0 and colour <= 0xFFFFFF, "a pixel of the screen")
check.fails("outside", kel.pixel, path, 100000, 0)
os.remove(path)
check.fails("unknown window handle", kel.click, kel.ptr(0x4321), 1, 1)
