# Runs the corvane command for corvane_add_run_test (cmake -P): fails unless
# it exits with status 0 and its output holds every expected text.
#   -DCOMMAND=corvane -DARGUMENTS=a|b|c -DEXPECT=text|text
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
string(REPLACE "|" ";" expected "${EXPECT}")
execute_process(COMMAND ${COMMAND} ${arguments} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "corvane exited with status ${status}")
endif()
foreach(text IN LISTS expected)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "corvane's output lacks: ${text}")
  endif()
endforeach()
