-- Opening a window of the live fixtures: the resources of a configuration in
-- fixtures/, the main window, then the named window, found on screen by its
-- position.
local check = require("check")

local live = {}

function live.ui(method, args) return kel.call("ContainerXmlUISystem", method, args) end

-- Counting script methods: calls[name] is how often record(name)'s method ran.
function live.counter()
  local calls = {}
  local function record(name) return function() calls[name] = (calls[name] or 0) + 1 return 0 end end
  return calls, record
end

-- The window's handle, and childAt(x, y): its child at a client position.
function live.open(config, name, left, top)
  check.eq(kel.call("ContainerXmlScriptSystem", "Initialize", {
    common_path = "fixtures/common/", specific_path = "fixtures/local/", config_xml = config,
  }), check.S_OK, "resources load")
  check.eq(live.ui("CreateMainWnd"), check.S_OK, "CreateMainWnd")
  check.eq(live.ui("CreateWnd", { name = name }), check.S_OK, "CreateWnd " .. name)
  local host
  for _, w in ipairs(kel.windows()) do
    if w.rect.left == left and w.rect.top == top then host = w.hwnd end
  end
  check.truthy(host, name .. " is on screen")
  local function childAt(x, y)
    for _, c in ipairs(kel.children(host)) do
      if c.rect.left == left + x and c.rect.top == top + y then return c end
    end
  end
  return host, childAt
end

return live
