# The fuzz target of whole runs (run_fuzz.cpp), included by
# tests/CMakeLists.txt where clang++ is there: each program's files and the
# layer's are compiled by clang++ with libFuzzer's coverage and the address
# and undefined-behaviour sanitizers, each file with run_hooks.h before it,
# each program's in a namespace and with a main of its own
# (-Dkymo=kymo_P -Dmain=kymo_main_P), so that the six programs live in one
# process beside the layer; the window device is left out.
set(run_objects)
set(run_flags -std=c++${CMAKE_CXX_STANDARD} -g -O1 ${KYMO_WARNINGS} -fsanitize=fuzzer-no-link,address,undefined
  -fno-sanitize-recover=all -include ${fuzz}/run_hooks.h -I${dva} -I${CMAKE_SOURCE_DIR}/frame
  -I${CMAKE_SOURCE_DIR}/platform)
function(run_object tag source)
  get_filename_component(base ${source} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/run_fuzz.d/${tag}_${base}.o)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/run_fuzz.d
    COMMAND ${KYMO_CLANGXX} ${run_flags} ${ARGN} -c ${source} -o ${out}
    DEPENDS ${source} ${fuzz_headers} ${fuzz}/run_hooks.h VERBATIM)
  set(run_objects ${run_objects} ${out} PARENT_SCOPE)
endfunction()

set(layer_files pages pace keyboard trace printable outputs headless draw driver places lesson tools gif
  conio letters keys native/console native/png)
foreach(f ${layer_files})
  run_object(layer ${CMAKE_SOURCE_DIR}/platform/${f}.cpp)
endforeach()
run_object(layer ${CMAKE_BINARY_DIR}/platform/font8x8.cpp)
set(frame_files stanje okvir ciklus val tocke mjere main)
foreach(p GEN STA PHS COR CTR)
  set(files ${frame_files} ../KYMO-${p}/KYMO-${p})
  if(p STREQUAL COR OR p STREQUAL CTR)
    list(APPEND files nit ../KYMO-COR/parametri)
  else()
    list(APPEND files zrnca fiksno)
  endif()
  foreach(f ${files})
    run_object(${p} ${CMAKE_SOURCE_DIR}/frame/${f}.cpp -DKYMO_FUZZ_PROGRAM -Dkymo=kymo_${p}
      -Dmain=kymo_main_${p})
  endforeach()
  run_object(${p} ${fuzz}/run_state.cpp -DKYMO_FUZZ_PROGRAM -Dkymo=kymo_${p})
endforeach()
run_object(UPUTE ${CMAKE_SOURCE_DIR}/UPUTE/UPUTE.cpp -Dmain=kymo_main_UPUTE)

set(exe ${CMAKE_CURRENT_BINARY_DIR}/run_fuzz)
add_custom_command(OUTPUT ${exe}
  COMMAND ${KYMO_CLANGXX} -std=c++${CMAKE_CXX_STANDARD} -g -O1 ${KYMO_WARNINGS}
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I${CMAKE_SOURCE_DIR}/platform
    ${fuzz}/run_fuzz.cpp ${run_objects} -lgif -lpng -o ${exe}
  DEPENDS ${fuzz}/run_fuzz.cpp ${run_objects}
  COMMENT "Building the fuzzer of whole runs with clang++" VERBATIM)
add_custom_target(run_fuzz ALL DEPENDS ${exe})
add_dependencies(run_fuzz grafika)
file(COPY ${fuzz}/run-korpus/ DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/run-korpus)
add_test(NAME run_fuzz COMMAND ${exe} -runs=1000 -max_len=2048 -dict=${fuzz}/run.dict
  -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/run- ${CMAKE_CURRENT_BINARY_DIR}/run-korpus)
