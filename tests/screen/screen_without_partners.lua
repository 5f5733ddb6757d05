-- No game or registry module in the host: the window is still moved and the
-- flag still changes.
package.path = arg[1] .. "/?.lua;" .. arg[0]:match("^(.*)[/\\]") .. "/?.lua;" .. package.path
local check = require("check")
local support = require("screen_support")

local hwnd = support.main_window(40, 30, 200, 100).hwnd
check.eq(support.screen("FullWindow", support.full_args), check.S_OK, "FullWindow")
check.eq(support.placement(hwnd), "-10,-20 1024x768", "moved")
check.eq(support.screen("IsFullWindow"), 1, "flag set")
check.eq(support.screen("NormalWindow"), check.S_OK, "NormalWindow")
check.eq(support.placement(hwnd), "40,30 200x100", "moved back")
check.eq(support.screen("IsFullWindow"), 0, "flag cleared")
support.close(hwnd)
