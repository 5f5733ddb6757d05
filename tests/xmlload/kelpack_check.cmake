# Runs "kelpack check" under Wine and checks its exit code and that every
# expected line appears in what it prints.
# -DKELPACK=... -DWINE_ENV=... -DEXPECT_CODE=n -DEXPECT_LINES="regex;regex" -DARGS="a;b"
execute_process(COMMAND ${WINE_ENV} run ${KELPACK} check ${ARGS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\nstdout: ${out}\nstderr: ${err}")
endif()
foreach(line IN LISTS EXPECT_LINES)
    if(NOT out MATCHES "${line}")
        message(FATAL_ERROR "output does not match '${line}':\n${out}")
    endif()
endforeach()
