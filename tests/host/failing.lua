local x = 1
error("failing on purpose")
