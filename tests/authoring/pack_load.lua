-- The packed template (made by the authoring_pack test) loads through the
-- module exactly as the plain one: same strings, same windows and controls.
-- arg[1]: samples/skin; arg[2]: the packed copy; arg[3]: tests/host.
package.path = arg[3] .. "/?.lua;" .. package.path
local check = require("check")

local function load(folder)
  local code = kel.call("ContainerXmlScriptSystem", "Initialize", {
    common_path = folder .. "/common/", specific_path = folder .. "/local/", config_xml = "config.xml",
  })
  local _, hello = kel.call("ContainerXmlStringTSystem", "FindString", "IDS_HELLO")
  local _, sound = kel.call("ContainerXmlSoundSystem", "FindSoundFile", "click")
  local _, id = kel.call("ContainerXmlIDGenerator", "FindID", { name = "Skin.File.Quit" })
  kel.call("ContainerXmlUISystem", "CreateMainWnd")
  local seen = {}
  for _, w in ipairs(kel.windows()) do
    if w.text == "My skin" then
      seen.rect = string.format("%d,%d,%d,%d", w.rect.left, w.rect.top, w.rect.right, w.rect.bottom)
      seen.children = {}
      for _, c in ipairs(kel.children(w.hwnd)) do
        seen.children[#seen.children + 1] = string.format("%s|%s|%d,%d", c.class, c.text, c.rect.left, c.rect.top)
      end
      kel.send(w.hwnd, 0x0010, 0, 0) -- WM_CLOSE
    end
  end
  kel.pump(50)
  return { code = code, hello = hello, sound = sound and sound:match("[^/\\]+$"), id = id and id.id and id.id.value, seen = seen }
end

local plain, packed = load(arg[1]), load(arg[2])
check.eq(plain.code, check.S_OK, "the plain skin loads")
check.eq(packed.code, check.S_OK, "the packed skin loads")
check.eq(packed.hello, plain.hello, "a string")
check.eq(packed.sound, plain.sound, "a sound file")
check.truthy(plain.id and plain.id ~= 0, "a menu id")
check.eq(packed.id, plain.id, "the menu id")
check.truthy(plain.seen.rect, "the plain window opened")
check.eq(packed.seen.rect, plain.seen.rect, "the window's place")
check.eq(table.concat(packed.seen.children, "\n"), table.concat(plain.seen.children, "\n"), "its controls")
