# Writes a skin too large to keep in the tree into OUT, then runs
# kelpack_check.cmake on it.
# -DKIND=menu_items: a POPUP of one item more than a menu takes.
# -DKIND=ids: more menu nodes than there are command ids.
# Plus the arguments of kelpack_check.cmake but ARGS.
if(KIND STREQUAL "menu_items")
    string(REPEAT "<ITEM name=\"I\" caption=\"x\"/>" 4097 items)
    set(menus "<POPUP name=\"BIG\">${items}</POPUP>")
elseif(KIND STREQUAL "ids")
    set(items "")
    foreach(i RANGE 799)
        string(APPEND items "<ITEM name=\"I${i}\"/>")
    endforeach()
    set(menus "")
    foreach(p RANGE 63)
        string(APPEND menus "<POPUP name=\"P${p}\">${items}</POPUP>")
    endforeach()
else()
    message(FATAL_ERROR "unknown KIND ${KIND}")
endif()
file(WRITE ${OUT}/common/menus.xml "<?xml version=\"1.0\"?>\n<MENU_INFO>\n${menus}\n</MENU_INFO>\n")
file(WRITE ${OUT}/local/config.xml "<?xml version=\"1.0\"?>\n<CONFIG_INFO>\n<FILE file=\"menus.xml\"/>\n</CONFIG_INFO>\n")
set(ARGS "config.xml;--common;${OUT}/common/;--specific;${OUT}/local/")
include(${CMAKE_CURRENT_LIST_DIR}/kelpack_check.cmake)
