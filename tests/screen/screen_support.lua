-- Shared by the screen scripts: the main window of the test module and its
-- placement as "left,top widthxheight".
local support = {}

local WM_CLOSE = 0x0010

function support.main_window(x, y, cx, cy)
  local code, made = kel.call("ScreenTestWindow", "Create", {x = x, y = y, cx = cx, cy = cy})
  assert(code == 0, "the test module makes a main window")
  return made
end

function support.placement(hwnd)
  for _, w in ipairs(kel.windows()) do
    if w.hwnd == hwnd then
      local r = w.rect
      return string.format("%d,%d %dx%d", r.left, r.top, r.right - r.left, r.bottom - r.top)
    end
  end
  return "gone"
end

function support.close(hwnd)
  kel.send(hwnd, WM_CLOSE)
end

function support.screen(method, args)
  return (kel.call("ContainerScreenSystem", method, args))
end

support.full_args = {full_x = 10, full_y = 20, full_cx = 800, full_cy = 600, window_cx = 1024, window_cy = 768}

return support
