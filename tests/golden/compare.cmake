# Shows how a file the script gave differs from the one it was meant to give.
# The diff goes straight to the test's output: message() would reflow its lines.
function(show_difference expected_file actual_file)
    execute_process(COMMAND diff -u ${expected_file} ${actual_file} RESULT_VARIABLE status)
    if(status GREATER 1)
        message(WARNING "diff could not compare ${expected_file} and ${actual_file}: ${status}")
    endif()
endfunction()

set(scores ${WORK}/${NAME}.Scores.sys)
file(REMOVE ${scores})
if(EXISTS ${DIR}/${NAME}.scores)
    file(COPY_FILE ${DIR}/${NAME}.scores ${scores})
endif()
execute_process(
    COMMAND ${RUNNER} --scores ${scores} ${SCRIPT}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
file(READ ${DIR}/${NAME}.expected expected)
set(expected_status 0)
set(expected_err "")
if(EXISTS ${DIR}/${NAME}.stderr)
    set(expected_status 2)
    file(READ ${DIR}/${NAME}.stderr expected_err)
endif()
if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${NAME}: exit status ${status}, expected ${expected_status}\n${err}")
endif()
if(NOT out STREQUAL expected)
    file(WRITE ${WORK}/${NAME}.actual "${out}")
    show_difference(${DIR}/${NAME}.expected ${WORK}/${NAME}.actual)
    message(FATAL_ERROR "${NAME}: output differs from ${NAME}.expected as the diff above shows; "
                        "the whole output is in ${WORK}/${NAME}.actual")
endif()
if(NOT err STREQUAL expected_err)
    set(expected_err_file ${DIR}/${NAME}.stderr)
    if(NOT EXISTS ${expected_err_file})
        set(expected_err_file /dev/null)
    endif()
    file(WRITE ${WORK}/${NAME}.stderr-actual "${err}")
    show_difference(${expected_err_file} ${WORK}/${NAME}.stderr-actual)
    message(FATAL_ERROR "${NAME}: standard error differs from ${expected_err_file} as the diff above shows")
endif()
if(EXISTS ${DIR}/${NAME}.scores-after)
    file(READ ${scores} actual_hex HEX)
    file(READ ${DIR}/${NAME}.scores-after expected_hex HEX)
    if(NOT actual_hex STREQUAL expected_hex)
        # The score file is bytes, not lines: cmp lists each byte that differs
        # (its offset from 1, then the expected and the actual byte in octal).
        execute_process(COMMAND cmp -l ${DIR}/${NAME}.scores-after ${scores})
        message(FATAL_ERROR "${NAME}: the score file ${scores} differs from ${NAME}.scores-after as listed above")
    endif()
endif()
