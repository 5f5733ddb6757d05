# kelpack pack and unpack on the skin template: every XML file comes out
# enciphered, with its includes marked, and the files its ignore file names
# left out; the packed folder loads to the same window tree as the plain one;
# unpack gives back the plain files byte for byte.
# -DKELPACK=... -DWINE_ENV=... -DSKIN=samples/skin -DWORK=scratch folder
include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)
function(kelpack)
    kel_run_checked(EXPECT 0 COMMAND ${WINE_ENV} run ${KELPACK} ${ARGN})
    set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
kelpack(pack ${SKIN} ${WORK}/packed)
kelpack(unpack ${WORK}/packed ${WORK}/unpacked)

# The template's .kelpackignore leaves out the script, and never ships itself.
file(GLOB_RECURSE files RELATIVE ${SKIN} ${SKIN}/*)
foreach(file IN LISTS files)
    if(file STREQUAL "skin.lua" OR file STREQUAL ".kelpackignore")
        if(EXISTS ${WORK}/packed/${file})
            message(FATAL_ERROR "packed ${file}, which the template's .kelpackignore leaves out")
        endif()
        continue()
    endif()
    file(READ ${WORK}/packed/${file} head LIMIT 4 HEX)
    file(READ ${SKIN}/${file} plainHead LIMIT 4 HEX)
    if(file MATCHES "\\.xml$" AND head STREQUAL plainHead)
        message(FATAL_ERROR "packed ${file} is not enciphered")
    elseif(NOT file MATCHES "\\.xml$" AND NOT head STREQUAL plainHead)
        message(FATAL_ERROR "packed ${file} was changed")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SKIN}/${file} ${WORK}/unpacked/${file}
                    RESULT_VARIABLE differ)
    if(differ)
        message(FATAL_ERROR "unpacked ${file} differs from the original")
    endif()
endforeach()

kelpack(decode ${WORK}/packed/local/config.xml ${WORK}/config.plain)
file(READ ${WORK}/config.plain config)
string(REGEX MATCHALL "<FILE file=\"[a-z]+\\.xml\" encrypt=\"true\"/>" marked "${config}")
list(LENGTH marked count)
if(NOT count EQUAL 5)
    message(FATAL_ERROR "packed config.xml marks ${count} of its 5 includes:\n${config}")
endif()

kelpack(tree config.xml MainWindow --common ${SKIN}/common/ --specific ${SKIN}/local/)
set(plain "${out}")
kelpack(tree config.xml MainWindow --common ${WORK}/packed/common/ --specific ${WORK}/packed/local/)
if(NOT plain MATCHES "MainWindow.Ok \\[XmlButtonControl\\]" OR NOT out STREQUAL plain)
    message(FATAL_ERROR "the packed skin loads differently:\nplain:\n${plain}\npacked:\n${out}")
endif()
