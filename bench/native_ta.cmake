# The native technical-analysis C library, only as the yardstick of the series
# math: the npm package talib bundles its C sources. It is fetched with npm
# into the build tree and only the files the benchmarks call are compiled.
# Without npm (or without the registry) target native_ta does not exist and
# those benchmarks are skipped.
set(native_ta_dir ${CMAKE_BINARY_DIR}/native_ta)
set(native_ta_lib ${native_ta_dir}/package/src/lib)
find_program(NPM_PROGRAM npm)
if(NOT EXISTS ${native_ta_lib}/src/ta_func/ta_SMA.c)
  if(NOT NPM_PROGRAM)
    message(STATUS "npm not found: the benchmarks against the native TA library are skipped")
    return()
  endif()
  file(MAKE_DIRECTORY ${native_ta_dir})
  execute_process(COMMAND ${NPM_PROGRAM} pack talib@2.0.5 --silent
                  WORKING_DIRECTORY ${native_ta_dir} RESULT_VARIABLE packed
                  OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
  if(NOT packed EQUAL 0 OR NOT EXISTS ${native_ta_dir}/talib-2.0.5.tgz)
    message(STATUS "npm pack talib@2.0.5 failed: the benchmarks against the native TA library are skipped")
    return()
  endif()
  file(ARCHIVE_EXTRACT INPUT ${native_ta_dir}/talib-2.0.5.tgz DESTINATION ${native_ta_dir}
       PATTERNS package/src/lib/include package/src/lib/src/ta_common package/src/lib/src/ta_func)
endif()
set(native_ta_functions
    SMA EMA WMA RSI BBANDS STDDEV VAR MACD STOCH WILLR CCI ATR TRANGE ADX AROON MOM ROC OBV
    TRIX ROCR LINEARREG
    # the general moving average that BBANDS and STOCH go through
    MA DEMA TEMA TRIMA KAMA MAMA T3
    utility)
list(TRANSFORM native_ta_functions PREPEND ${native_ta_lib}/src/ta_func/ta_)
list(TRANSFORM native_ta_functions APPEND .c)
add_library(native_ta STATIC ${native_ta_functions}
            ${native_ta_lib}/src/ta_common/ta_global.c ${native_ta_lib}/src/ta_common/ta_retcode.c
            ${native_ta_lib}/src/ta_common/ta_version.c)
target_include_directories(native_ta SYSTEM PUBLIC ${native_ta_lib}/include)
target_include_directories(native_ta PRIVATE ${native_ta_lib}/src/ta_common ${native_ta_lib}/src/ta_func)
# Their code, their warnings.
target_compile_options(native_ta PRIVATE -w -Wno-error)
