# kel_run_checked(EXPECT code [TIMEOUT seconds] COMMAND command args...):
# runs the command and stops the script, with the command, its exit code and
# its output, unless it exits with the expected code; leaves its standard
# output in out and its error output in err.
function(kel_run_checked)
    cmake_parse_arguments(PARSE_ARGV 0 run "" "EXPECT;TIMEOUT" "COMMAND")
    set(timeout)
    if(DEFINED run_TIMEOUT)
        set(timeout TIMEOUT ${run_TIMEOUT})
    endif()
    execute_process(COMMAND ${run_COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err ${timeout})
    if(NOT code EQUAL run_EXPECT)
        message(FATAL_ERROR "${run_COMMAND}: exit code ${code}, expected ${run_EXPECT}\n${out}${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()
