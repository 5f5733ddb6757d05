-- The script ends with the module's main window still open in full-screen
-- placement: unloading the module takes its window down, and the host exits
-- cleanly.
package.path = arg[1] .. "/?.lua;" .. arg[0]:match("^(.*)[/\\]") .. "/?.lua;" .. package.path
local check = require("check")
local support = require("screen_support")

local hwnd = support.main_window(0, 0, 120, 80).hwnd
check.eq(support.screen("FullWindow", support.full_args), check.S_OK, "FullWindow")
check.truthy(support.placement(hwnd) ~= "gone", "the window is open when the script ends")
