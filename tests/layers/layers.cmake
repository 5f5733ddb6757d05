# action/ is the base; xml/ builds on it alone. The other folders build on
# these two: what a lower layer needs from them comes through registration and
# arguments, never through an include from below.
# -DSOURCE_DIR=...
set(allowed_action "action")
set(allowed_xml "action|xml")
set(wrong "")
foreach(layer action xml)
    file(GLOB sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.inc)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[A-Za-z0-9_]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE ".*\"([A-Za-z0-9_]+)/.*" "\\1" folder "${line}")
            if(NOT folder MATCHES "^(${allowed_${layer}})$")
                file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
                list(APPEND wrong "${name}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(wrong)
    list(JOIN wrong "\n  " text)
    message(FATAL_ERROR "lower layers include upper ones:\n  ${text}")
endif()
