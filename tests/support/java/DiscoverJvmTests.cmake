# Runs when CTest reads the test list: adds the "/jvm" cases of one test executable, each with the
# full list of labels. Set by the generated include file: JVM_TEST_EXECUTABLE, JVM_TEST_PREFIX,
# JVM_TEST_LABELS, JVM_TEST_ENVIRONMENT.
if(NOT EXISTS "${JVM_TEST_EXECUTABLE}")
  add_test("${JVM_TEST_PREFIX}jvm_NOT_BUILT" "${JVM_TEST_EXECUTABLE}")
  return()
endif()
execute_process(COMMAND "${JVM_TEST_EXECUTABLE}" --gtest_list_tests "--gtest_filter=*/jvm"
  OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  add_test("${JVM_TEST_PREFIX}jvm_LIST_FAILED" "${JVM_TEST_EXECUTABLE}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
    set(test "${suite}${CMAKE_MATCH_1}")
    add_test("${JVM_TEST_PREFIX}${test}" "${JVM_TEST_EXECUTABLE}" "--gtest_filter=${test}")
    set_tests_properties("${JVM_TEST_PREFIX}${test}" PROPERTIES LABELS "${JVM_TEST_LABELS}"
      ENVIRONMENT "${JVM_TEST_ENVIRONMENT}" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
endforeach()
