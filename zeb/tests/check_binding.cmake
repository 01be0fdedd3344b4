# Fails unless libzeb.so reaches KQOAPI through libkqoapi.so, calling exactly the adapter's
# fourteen imports, and its own uses of MakeTime and GetTime bind inside it (no dynamic
# relocation names them, so a program's functions of those names can't take their place).
# Run as: cmake -DNM=<nm> -DREADELF=<readelf> -DLIBRARY=<libzeb.so> -P check_binding.cmake

function(run_tool output)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed")
  endif()
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

run_tool(dynamic ${READELF} -d ${LIBRARY})
if(NOT dynamic MATCHES "\\[libkqoapi\\.so\\]")
  message(FATAL_ERROR "${LIBRARY} does not link libkqoapi.so")
endif()

set(imports kqo_connect kqo_disconnect kqo_fullgethistory kqo_getheaderx kqo_getsocket
            kqo_gettimeseriesx kqo_identify kqo_load_datadictx kqo_rcvdata kqo_setuser
            kqo_sizeof_nextmsg kqo_stopall kqo_stopmntr kqo_tickmntrx)
run_tool(undefined ${NM} -D --undefined-only --format=posix ${LIBRARY})
string(REGEX MATCHALL "kqo_[A-Za-z0-9_]+" used "${undefined}")
list(REMOVE_DUPLICATES used)
list(SORT used)
if(NOT used STREQUAL imports)
  message(FATAL_ERROR "${LIBRARY} calls ${used} of KQOAPI instead of ${imports}")
endif()

run_tool(relocations ${READELF} -r -W ${LIBRARY})
if(relocations MATCHES "[ \t](MakeTime|GetTime)([ @\n]|$)")
  message(FATAL_ERROR "${LIBRARY} binds ${CMAKE_MATCH_1} dynamically: a program could replace it")
endif()
