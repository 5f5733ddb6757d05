# Runs "kelpack tree" under Wine; checks the exit code and that the expected
# lines appear, in that order.
# -DKELPACK=... -DWINE_ENV=... -DEXPECT_CODE=n -DEXPECT_LINES="regex;regex" -DARGS="a;b"
execute_process(COMMAND ${WINE_ENV} run ${KELPACK} tree ${ARGS}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\nstdout: ${out}\nstderr: ${err}")
endif()
string(JOIN ".*" ordered ${EXPECT_LINES})
if(NOT out MATCHES "${ordered}")
    message(FATAL_ERROR "output does not match '${ordered}':\n${out}")
endif()
