-- Small assertion helpers shared by the end-to-end scripts.
local check = {}

local function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  return tostring(v)
end

function check.eq(actual, expected, what)
  if actual ~= expected then
    error(string.format("%s: expected %s, got %s", what or "value", show(expected), show(actual)), 2)
  end
end

function check.truthy(value, what)
  if not value then error((what or "condition") .. " does not hold", 2) end
end

function check.fails(pattern, fn, ...)
  local ok, message = pcall(fn, ...)
  if ok then error("expected an error matching " .. pattern, 2) end
  if not tostring(message):find(pattern) then
    error(string.format("error %q does not match %q", tostring(message), pattern), 2)
  end
end

-- Calls sample() until it returns a true value, for at most about `seconds`
-- (os.time() counts whole seconds); fails with `what` when time runs out.
function check.eventually(what, seconds, sample)
  local deadline = os.time() + seconds
  repeat
    if sample() then return end
  until os.time() > deadline
  error(what .. " did not happen within " .. seconds .. " s", 2)
end

-- Codes as the host reports them: unsigned 32-bit.
check.S_OK = 0
check.E_NOTIMPL = 0x80004001
check.E_FAIL = 0x80004005

return check
