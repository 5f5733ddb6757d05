# kelpack on hostile folders, made here: two links back to a parent folder
# (packed once, without looping), files named after Windows devices (refused
# before anything is written), a device linked in as an image and as an
# included configuration file (refused with its name, not read without end).
# -DKELPACK=... -DWINE_ENV=... -DWORK=scratch folder
include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)
function(kelpack expected)
    kel_run_checked(EXPECT ${expected} TIMEOUT 120 COMMAND ${WINE_ENV} run ${KELPACK} ${ARGN})
    set(out "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${what}: no '${pattern}' in:\n${text}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})

set(loop ${WORK}/loop)
file(WRITE ${loop}/a.txt "a")
file(WRITE ${loop}/sub/b.txt "bb")
file(CREATE_LINK .. ${loop}/sub/up SYMBOLIC)
file(CREATE_LINK .. ${loop}/sub/again SYMBOLIC)
kelpack(0 pack ${loop} ${WORK}/loop-packed)
expect("${out}" "loop-packed: 2 files" "a link loop")
file(READ ${WORK}/loop-packed/sub/b.txt copied)
expect("${copied}" "^bb$" "the file under the links")

foreach(name AUX.txt COM1.wav NUL.png)
    set(devices ${WORK}/devices-${name})
    file(WRITE ${devices}/ok.txt "ok")
    file(WRITE ${devices}/${name} "x")
    kelpack(1 pack ${devices} ${WORK}/devices-packed-${name})
    expect("${out}" "'[^']*${name}' is a Windows device name" "${name}")
    if(EXISTS ${WORK}/devices-packed-${name}/ok.txt)
        message(FATAL_ERROR "${name}: pack wrote files before refusing")
    endif()
endforeach()

set(zero ${WORK}/zero)
file(MAKE_DIRECTORY ${zero})
file(CREATE_LINK /dev/zero ${zero}/endless.png SYMBOLIC)
kelpack(1 pack ${zero} ${WORK}/zero-packed)
expect("${out}" "endless.png' is no plain file" "a device as an image")

set(include ${WORK}/include)
file(WRITE ${include}/local/config.xml "<CONFIG_INFO>\n    <FILE file=\"endless.xml\"/>\n</CONFIG_INFO>\n")
file(MAKE_DIRECTORY ${include}/common)
file(CREATE_LINK /dev/zero ${include}/common/endless.xml SYMBOLIC)
kelpack(1 check config.xml --common ${include}/common/ --specific ${include}/local/)
expect("${out}" "error: file larger than 64 MB[^\n]*endless.xml" "a device as an include")
