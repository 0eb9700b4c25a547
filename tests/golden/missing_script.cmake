# A folder is no script either.
execute_process(
    COMMAND ${RUNNER} ${CMAKE_CURRENT_LIST_DIR}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT err STREQUAL "vorlek-script: cannot read ${CMAKE_CURRENT_LIST_DIR}: Is a directory\n")
    message(FATAL_ERROR "a folder as the script: status ${status}, message: ${err}")
endif()

execute_process(
    COMMAND ${RUNNER} /nonexistent/folder/no.script
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
if(NOT status EQUAL 2)
    message(FATAL_ERROR "exit status ${status}, expected 2")
endif()
if(NOT err MATCHES "^vorlek-script: cannot read /nonexistent/folder/no.script: ")
    message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "printed on standard output: ${out}")
endif()
