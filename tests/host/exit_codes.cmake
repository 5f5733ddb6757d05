# Runs kelhost under Wine and checks its exit code and what it says on stderr.
# -DKELHOST=... -DWINE_ENV=... -DEXPECT_CODE=n -DEXPECT_TEXT=regex -DARGS="a;b"
execute_process(COMMAND ${WINE_ENV} run ${KELHOST} ${ARGS}
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code EQUAL EXPECT_CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}\nstderr: ${err}")
endif()
if(NOT err MATCHES "${EXPECT_TEXT}")
    message(FATAL_ERROR "stderr does not match '${EXPECT_TEXT}':\n${err}")
endif()
