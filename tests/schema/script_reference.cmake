# Every method the Container elements register appears in
# docs/script-reference.md as "Method", and every element as `Element`; so do
# the control element's methods, the operations the window classes list.
# -DSOURCE_DIR=...
file(READ ${SOURCE_DIR}/docs/script-reference.md reference)
set(missing "")

# Each "Name" the pattern finds in text must be in the reference; what lacks
# is said as prefix.Name.
function(check_names text pattern prefix)
    string(REGEX MATCHALL "${pattern}" found "${text}")
    foreach(entry IN LISTS found)
        string(REGEX REPLACE "^[^\"]*\"([A-Za-z]+)\".*" "\\1" method "${entry}")
        if(NOT reference MATCHES "\"${method}\"")
            list(APPEND missing "${prefix}${method}")
        endif()
    endforeach()
    set(missing "${missing}" PARENT_SCOPE)
endfunction()

file(GLOB sources ${SOURCE_DIR}/containers/Container*.cpp)
foreach(source IN LISTS sources)
    get_filename_component(element ${source} NAME_WE)
    file(READ ${source} text)
    if(text MATCHES "RegisterOwn\\(\"" AND NOT reference MATCHES "`${element}`")
        list(APPEND missing "element ${element}")
    endif()
    check_names("${text}" "Register(Own|Method)\\(\"[A-Za-z]+\"" "${element}.")
endforeach()
file(READ ${SOURCE_DIR}/action/ActionElement.cpp base)
check_names("${base}" "RegisterMethod\\(\"[A-Za-z]+\"" "every element's ")

# The control element's methods are the rows the window classes list.
if(NOT reference MATCHES "`ContainerXmlControl`")
    list(APPEND missing "element ContainerXmlControl")
endif()
file(GLOB ui_sources ${SOURCE_DIR}/ui/Xml*.cpp)
foreach(source IN LISTS ui_sources)
    file(READ ${source} text)
    check_names("${text}"
        "(XmlOp<[A-Za-z]+>\\(\"[A-Za-z]+\"|\\{\"[A-Za-z]+\", (XmlControlOps::[A-Za-z]+|Xml[A-Za-z]+SetToolTip|Find|Enable|Show|Describe)\\})"
        "ContainerXmlControl.")
endforeach()
if(missing)
    message(FATAL_ERROR "docs/script-reference.md lacks: ${missing}")
endif()
