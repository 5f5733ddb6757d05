-- A script element receives a callback fired by a module element, with the
-- very argument and result variants of the triggering call.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")

local seen = {}
kel.element("Watcher", {
  Seen = function(args, result)
    seen[#seen + 1] = { tag = args.tag, value = result._value }
    result.extra = "from the script"
    return 42
  end,
})

local code = kel.call("ContainerXmlType", "AddCallbackAction", {
  event_method = "GetXmlType",
  callback_modulename = "script",
  callback_elementname = "Watcher",
  callback_method = "Seen",
})
check.eq(code, check.S_OK, "AddCallbackAction")

local address = kel.call("ContainerXmlType", "RemoveAllCallbackActions")
check.eq(address, check.S_OK, "RemoveAllCallbackActions")
code = kel.call("ContainerXmlType", "GetXmlType", { tag = "first" })
check.eq(#seen, 0, "no callback after RemoveAllCallbackActions")

kel.call("ContainerXmlType", "AddCallbackAction", {
  event_method = "getxmltype",
  callback_modulename = "script",
  callback_elementname = "Watcher",
  callback_method = "Seen",
})
local code2, result = kel.call("ContainerXmlType", "GetXmlType", { tag = "second" })
check.eq(code2, 42, "the last callback's code is the call's code")
check.eq(#seen, 1, "callbacks fired")
check.eq(seen[1].tag, "second", "the callback got the caller's argument")
check.eq(seen[1].value, kel.ptr(code), "the callback saw what the method wrote")
check.eq(result._value, kel.ptr(code), "the caller sees the method's value")
check.eq(result.extra, "from the script", "and what the callback added")

-- A script error inside a callback reaches the script that made the call.
kel.element("Broken", { Fail = function() error("broken callback") end })
kel.call("ContainerXmlType", "AddCallbackAction", {
  event_method = "GetXmlType", callback_elementname = "Broken", callback_method = "Fail",
})
check.fails("broken callback", kel.call, "ContainerXmlType", "GetXmlType", { tag = "third" })
