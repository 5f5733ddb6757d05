# kel_add_gtest(NAME src... [LIBS lib...]): one GoogleTest executable, run as a
# single ctest test under Wine (one Wine process per executable, not per case).
function(kel_add_gtest name)
    cmake_parse_arguments(ARG "" "" "LIBS;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE gtest gmock gtest_main ${ARG_LIBS} ${KEL_SYSTEM_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KEL_WARNINGS})
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
             WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>)
endfunction()

# kel_add_test_library(NAME src... [LIBS lib...]): support code shared by test
# programs, compiled once. It builds against the module's headers and settings
# but holds none of its objects: the test programs link those themselves.
function(kel_add_test_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PUBLIC gtest ${ARG_LIBS})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}
        PRIVATE $<TARGET_PROPERTY:kelcore,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:kelcore,INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${name} PRIVATE ${KEL_WARNINGS})
endfunction()

# kel_add_lua_test(NAME script.lua [MODULES target...] [ARGS ...]): an end-to-end
# test: kelhost.exe runs the script with the named module DLLs loaded.
function(kel_add_lua_test name script)
    cmake_parse_arguments(ARG "" "" "MODULES;ARGS" ${ARGN})
    set(cmd kelhost)
    foreach(m ${ARG_MODULES})
        list(APPEND cmd --module $<TARGET_FILE:${m}>)
    endforeach()
    add_test(NAME ${name} COMMAND ${cmd} ${script} ${ARG_ARGS}
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt (one per
# test area or benchmark), so new folders need no registration.
function(kel_add_subfolders)
    file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(folder ${folders})
        if(EXISTS ${folder}/CMakeLists.txt)
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# kel_add_codepage_run(NAME [FILTER gtest-filter]): runs the test program NAME
# a second time, as test NAME_949, under the Korean code page 949 (the first
# run gets 1252): text tests pick their expectations by the code page they run
# under. FILTER keeps the second run to the tests that draw text.
function(kel_add_codepage_run name)
    cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
    set(filter "")
    if(ARG_FILTER)
        set(filter "--gtest_filter=${ARG_FILTER}")
    endif()
    add_test(NAME ${name}_949 COMMAND ${name} --gtest_brief=1 ${filter}
             WORKING_DIRECTORY $<TARGET_FILE_DIR:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT KEL_CODEPAGE=1252)
    set_tests_properties(${name}_949 PROPERTIES ENVIRONMENT KEL_CODEPAGE=949)
    get_test_property(${name} RUN_SERIAL serial)
    if(serial)
        set_tests_properties(${name}_949 PROPERTIES RUN_SERIAL TRUE)
    endif()
    get_test_property(${name} FIXTURES_REQUIRED fixtures)
    if(fixtures)
        set_tests_properties(${name}_949 PROPERTIES FIXTURES_REQUIRED "${fixtures}")
    endif()
endfunction()
