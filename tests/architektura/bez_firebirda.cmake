# The window never touches a database: no Firebird client among the libraries it loads.
# Run: cmake -DPROGRAM=<the window's executable> -P bez_firebirda.cmake
cmake_minimum_required(VERSION 3.21)
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE biblioteki RESULT_VARIABLE kod)
if(NOT kod EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${kod})")
endif()
if(NOT biblioteki MATCHES "libQt6Widgets")
  message(FATAL_ERROR "ldd ${PROGRAM} does not list the window's libraries:\n${biblioteki}")
endif()
if(biblioteki MATCHES "libfbclient|libib_util|firebird")
  message(FATAL_ERROR "The window loads the Firebird client:\n${biblioteki}")
endif()
