# Runs the model-only program and fails when it went wrong or when Qt or the
# window stand-in reached its link. Usage: cmake -DPROGRAM=<path> -P <this file>
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result}): ${output}")
endif()
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries)
if(libraries MATCHES "libQt")
  message(FATAL_ERROR "the model links Qt:\n${libraries}")
endif()
execute_process(COMMAND nm -C ${PROGRAM} OUTPUT_VARIABLE symbols)
if(symbols MATCHES "platform::ui::")
  message(FATAL_ERROR "the model links the window stand-in (platform::ui)")
endif()
