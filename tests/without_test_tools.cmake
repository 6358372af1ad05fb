# The suite configured with -DBUILD_TESTING=OFF as make deb configures it,
# on a machine where GoogleTest, Google Benchmark and clang++ cannot be found:
# the configuration must succeed, and it must define the programs and none of
# the tests or the benchmark.
#   cmake -DSOURCE=<source folder> -P without_test_tools.cmake
# It works in a scratch folder kymo-test-XXXXXX under $TMPDIR (else /tmp),
# removed when it passes and kept, with its path printed, when it fails.
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp "$ENV{TMPDIR}")
else()
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 6 tag)
set(dir "${tmp}/kymo-test-${tag}")
file(MAKE_DIRECTORY "${dir}")

function(fail why)
  message("${why}")
  message("Scratch folder kept: ${dir}")
  message(FATAL_ERROR "configured without the test tools: failed")
endfunction()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${dir}/build" -DBUILD_TESTING=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DKYMO_CLANGXX=KYMO_CLANGXX-NOTFOUND
  RESULT_VARIABLE status OUTPUT_FILE "${dir}/out.txt" ERROR_FILE "${dir}/err.txt")
if(NOT status EQUAL 0)
  fail("The configuration failed (${status}): see ${dir}/err.txt")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${dir}/build" --target help
  OUTPUT_VARIABLE targets RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("No list of targets (${status})")
endif()
foreach(t KYMO-GEN KYMO-STA KYMO-PHS KYMO-COR KYMO-CTR KYMO-REF UPUTE icons manual)
  if(NOT targets MATCHES "\\.\\.\\. ${t}\n")
    fail("The target ${t} is missing")
  endif()
endforeach()
foreach(t draw_test install_test xvfb_helpers kymo_bench parametri_fuzz driver_replay scratch)
  if(targets MATCHES "\\.\\.\\. ${t}\n")
    fail("The target ${t} is defined")
  endif()
endforeach()
file(REMOVE_RECURSE "${dir}")
