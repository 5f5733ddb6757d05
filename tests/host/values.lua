-- Values cross the boundary and come back unchanged.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")

kel.element("Mirror", {
  Echo = function(args, result)
    result.args = args
    return 0
  end,
  Own = function(args, result)
    result._value = args
  end,
})

local function echo(value)
  local code, result = kel.call("Mirror", "Echo", { v = value })
  check.eq(code, 0, "echo code")
  return result.args and result.args.v
end

check.eq(echo("text"), "text", "string")
check.eq(echo(-7), -7, "integer")
check.eq(echo(true), 1, "boolean true")
check.eq(echo(false), 0, "boolean false")
check.eq(echo(kel.ptr(0xDEADBEEF)), kel.ptr(0xDEADBEEF), "pointer")
check.eq(echo(kel.ptr(0xDEADBEEF)).value, 0xDEADBEEF, "pointer value")
check.eq(echo(kel.i64(1 << 40)), 1 << 40, "64-bit integer")

local nested = echo({ [0] = "a", [1] = "b", Inner = { deep = 3 }, _value = "own" })
check.eq(nested["0"], "a", "child 0")
check.eq(nested["1"], "b", "child 1")
check.eq(nested.inner.deep, 3, "names are lower-cased, tables nest")
check.eq(nested._value, "own", "_value is the variant's own value")

local _, own = kel.call("Mirror", "Own", "plain")
check.eq(own, "plain", "a result without children is its plain value")
local _, none = kel.call("Mirror", "Own")
check.eq(none, nil, "no argument, empty result")

check.eq(kel.hex(0x80004005), "0x80004005", "hex")
check.fails("no variant form", kel.call, "Mirror", "Echo", { v = 1.5 })
check.fails("no variant form", kel.call, "Mirror", "Echo", { v = print })
check.eq(echo(1 << 40), 1 << 40, "an integer beyond 32 bits travels as 64-bit")
check.fails("unknown window handle", kel.send, kel.ptr(0x1234), 0)
local cycle = {}
cycle.self = cycle
check.fails("nested deeper than", kel.call, "Mirror", "Echo", cycle)

-- Options: create-always makes a second instance, target id picks one.
kel.element("Counter", { Id = function() return 1 end })
check.eq((kel.call("Counter", "Id")), 1, "first instance")
check.eq((kel.call("Counter", "Id", nil, { createalways = true })), 1, "both instances answer (ORed)")
check.eq((kel.call("Counter", "Id", nil, { broadcast = 1 })), 1, "broadcast reaches live instances")
check.eq((kel.call("Nobody", "Id", nil, { broadcast = 1 })), check.E_NOTIMPL, "broadcast creates nothing")
check.eq((kel.call("Counter", "Id", nil, { targetid = 999999 })), 0, "no instance with that id")

-- The host's Lua writes integers as text itself: the same text as the C
-- library's "%lld", at every width and sign, and floats keep Lua's format.
for _, case in ipairs({
  { 0, "0" }, { 7, "7" }, { -7, "-7" }, { 10, "10" }, { 1234567890, "1234567890" },
  { math.maxinteger, "9223372036854775807" }, { math.mininteger, "-9223372036854775808" },
}) do
  local value, text = case[1], case[2]
  check.eq(tostring(value), text, "tostring " .. string.format("%d", value))
  check.eq("n" .. value, "n" .. text, "concatenation " .. text)
  check.eq(string.format("%d", value), text, "format " .. text)
  check.eq(math.tointeger(tonumber(text)), value, "round trip " .. text)
end
check.eq(tostring(2.0), "2.0", "a float keeps its point")
check.eq(tostring(-0.5), "-0.5", "a negative float")
