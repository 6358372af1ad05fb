cmake_minimum_required(VERSION 3.25)
# The set-up of make and make run, in the source folder SOURCE: the steps
# that they reach in the Makefile (make -p, nothing run) include the set-up
# of the programs alone, deps-native, and no other, and the packages that it
# names (tools/deps.sh native --list) are the native build's: compiler,
# make, CMake and pkg-config, and the development files of SDL2, libpng,
# giflib and Xlib.
set(expected g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev libx11-dev)
execute_process(COMMAND make -C ${SOURCE} --no-print-directory -p -n clean
  OUTPUT_VARIABLE db ERROR_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make -p failed (${status})")
endif()
foreach(goal all run)
  set(todo ${goal})
  set(seen)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    string(REGEX MATCH "\n${t}:[^\n]*" line "\n${db}")
    string(REGEX REPLACE "^\n${t}:" "" line "${line}")
    string(REGEX REPLACE "\\|" " " line "${line}")
    separate_arguments(prereqs UNIX_COMMAND "${line}")
    list(APPEND todo ${prereqs})
  endwhile()
  list(FILTER seen INCLUDE REGEX "^deps-")
  if(NOT seen STREQUAL "deps-native")
    message(FATAL_ERROR "make ${goal} sets up: ${seen} (only deps-native expected)")
  endif()
endforeach()
execute_process(COMMAND sh ${SOURCE}/tools/deps.sh native --list
  OUTPUT_VARIABLE list RESULT_VARIABLE status)
string(STRIP "${list}" list)
string(REPLACE "\n" ";" list "${list}")
if(NOT status EQUAL 0 OR NOT list STREQUAL "${expected}")
  message(FATAL_ERROR "deps.sh native names: ${list}\nexpected: ${expected}")
endif()
