-- A browser made from its window definition: the WebBrowser control is
-- hosted in place inside the skinned frame, the page the definition names is
-- asked for and its BeforeNavigate2 reaches the script through the COMMAND
-- entry. The script then ends with the browser open: the module unloads it
-- cleanly.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local navigations = 0
local urls = {}
kel.element("Web", { Before = function(args, result)
  local code = args.nnotifycode
  if type(code) ~= "number" then code = code.value end
  check.eq(code, 250, "the event's DISPID is the notification code")
  navigations = navigations + 1
  urls[#urls + 1] = args.url
  -- The answer: let it go on.
  result.cancel = 0
  return 0
end })

local host, childAt = live.open("web.xml", "WebHost", 600, 200)
local web = childAt(10, 10)
check.truthy(web, "the web window")
check.eq(web.class, "KelWebClient", "a web client")
check.eq(web.text, "WebClient", "its window text")
check.eq(web.style & 0x00B00000, 0, "no border or bars of Windows' own")

local embedding
for _, c in ipairs(kel.children(web.hwnd)) do
  if c.class == "Shell Embedding" then embedding = c end
  check.truthy(c.class ~= "GameScrollBar" or not c.visible, "no bar without a document")
end
check.truthy(embedding and embedding.visible, "the control is active in place")
-- Inside the one-pixel border.
check.eq(embedding.rect.left, web.rect.left + 1, "the browser inside the frame")
check.eq(embedding.rect.bottom, web.rect.bottom - 1, "down to the frame")
check.eventually("BeforeNavigate2 reaches the script", 5, function() kel.pump(50) return navigations >= 1 end)
check.eq(urls[1], "about:blank", "with the address decoded")
local browser = kel.control("WebHost", "Browser")
check.truthy(browser:Navigate({ url = "about:blank" }), "Navigate through the control element")
check.eq(select(2, browser:Navigate({ url = "" })), check.E_FAIL, "no address, no navigation")

-- The client draws the WS_BORDER frame around the browser.
check.eq(kel.capture(host):pixel(10, 10), 0x102030, "the border's dark ring")
