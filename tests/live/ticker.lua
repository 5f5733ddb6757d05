-- A ticker and an avatar box made from a window definition, under the real
-- pointer: a click on the message showing reaches the script through the
-- COMMAND entry named like the message's target; the avatar shows its
-- registered layer image, and a click on it reaches the script as NM_CLICK.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local calls, record = live.counter()
kel.element("Ticker", { NewsA = record("NewsA"), NewsB = record("NewsB"), Face = record("Face") })

local host, childAt = live.open("ticker.xml", "TickerHost", 600, 200)
local news, face = childAt(10, 10), childAt(10, 50)
check.truthy(news, "the ticker exists")
check.truthy(face, "the avatar box exists")
check.eq(news.class, "ADPanel", "the ticker's window class")
check.eq(face.class, "AvatarBox", "the avatar box's window class")

check.eventually("the avatar shows its layer, centred", 5, function()
  kel.pump(50)
  return kel.capture(host):pixel(30, 70) == 0x30A050
end)
kel.click(news.hwnd, 20, 10)
check.eventually("the first message's COMMAND", 5, function() kel.pump(50) return calls.NewsA == 1 end)
check.eq(calls.NewsB, nil, "only the message showing is clicked")
kel.click(face.hwnd, 20, 20)
check.eventually("the avatar's NM_CLICK", 5, function() kel.pump(50) return calls.Face == 1 end)
print("ticker and avatar shown")
