# make dist's archive, unpacked: the stripped module and tools, the docs and
# the template; the shipped kelpack packs the shipped template, and the shipped
# kelhost with the shipped module loads it as the plain one.
# -DSOURCE_DIR=... -DBUILD_DIR=... -DWINE_ENV=... -DWORK=scratch folder
include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)

file(REMOVE_RECURSE ${WORK})
kel_run_checked(EXPECT 0 COMMAND ${SOURCE_DIR}/scripts/dist.sh ${BUILD_DIR} ${WORK})
file(GLOB archives ${WORK}/kelui-*.zip)
list(LENGTH archives count)
if(NOT count EQUAL 1 OR NOT archives MATCHES "kelui-[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\\.zip$")
    message(FATAL_ERROR "expected one kelui-VERSION.zip, found: ${archives}")
endif()
file(MAKE_DIRECTORY ${WORK}/unpacked)
kel_run_checked(EXPECT 0 COMMAND ${CMAKE_COMMAND} -E chdir ${WORK}/unpacked ${CMAKE_COMMAND} -E tar xf ${archives})
file(GLOB release ${WORK}/unpacked/kelui-*)
foreach(shipped kelui.dll kelhost.exe kelpack.exe README.md docs/xml-reference.md docs/script-reference.md
        docs/kelhost.md docs/kelpack.md docs/kelui.xsd template/local/config.xml template/skin.lua)
    if(NOT EXISTS ${release}/${shipped})
        message(FATAL_ERROR "the archive lacks ${shipped}")
    endif()
endforeach()
file(SIZE ${release}/kelui.dll shipped)
file(SIZE ${BUILD_DIR}/module/kelui.dll built)
if(NOT shipped LESS built OR shipped GREATER 10000000)
    message(FATAL_ERROR "kelui.dll ships with its debug information (${shipped} bytes, built ${built})")
endif()

kel_run_checked(EXPECT 0 COMMAND ${WINE_ENV} run ${release}/kelpack.exe pack ${release}/template ${WORK}/packed)
kel_run_checked(EXPECT 0 COMMAND ${WINE_ENV} run ${release}/kelhost.exe --module ${release}/kelui.dll
                ${SOURCE_DIR}/tests/authoring/pack_load.lua ${release}/template ${WORK}/packed ${SOURCE_DIR}/tests/host)
