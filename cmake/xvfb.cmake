# Real-display tests: one Xvfb (1280x1024x24, 96 dpi, no TCP, no window manager) on a free display
# number, started by the test "xvfb.start" before every test that needs it and stopped by
# "xvfb.stop" after the last one (CTest fixture "xvfb"). Running any of those tests alone, or with
# `ctest -L xvfb`, brings the fixture along.
#
# How a test joins:
#   - GoogleTest programs: zrn_gtests(LINK ... XVFB) in their folder's CMakeLists.txt (every
#     test_*.cpp of that folder then runs on the display).
#   - anything else, such as a packed script run as a process:
#       zrn_xvfb_test(NAME <test name> COMMAND <program> <args>... [ENV <VAR=value>...] [LABELS ...])
#   - an existing test: zrn_xvfb_join(<test name>) wraps nothing, so its command must start with
#     ${ZRN_XVFB_RUN} ${ZRN_XVFB_STATE}; prefer the two forms above.
# A joined test runs through tests/common/xvfb-run.sh, which sets DISPLAY to the server's display
# and QT_QPA_PLATFORM=xcb. Joined tests take the lock "xvfb_display" one at a time: without a
# window manager, focus and pointer are shared by everything on the display.
set(ZRN_XVFB_STATE ${CMAKE_BINARY_DIR}/xvfb/state)
set(ZRN_XVFB_RUN ${PROJECT_SOURCE_DIR}/tests/common/xvfb-run.sh)

function(zrn_xvfb_fixture)
  get_property(done GLOBAL PROPERTY ZRN_XVFB_FIXTURE_MADE)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY ZRN_XVFB_FIXTURE_MADE TRUE)
  add_test(NAME xvfb.start COMMAND ${PROJECT_SOURCE_DIR}/tests/common/xvfb-start.sh ${ZRN_XVFB_STATE})
  add_test(NAME xvfb.stop COMMAND ${PROJECT_SOURCE_DIR}/tests/common/xvfb-stop.sh ${ZRN_XVFB_STATE})
  set_tests_properties(xvfb.start PROPERTIES FIXTURES_SETUP xvfb LABELS xvfb TIMEOUT 60)
  set_tests_properties(xvfb.stop PROPERTIES FIXTURES_CLEANUP xvfb LABELS xvfb TIMEOUT 60)
endfunction()

function(zrn_xvfb_join)
  zrn_xvfb_fixture()
  foreach(test ${ARGN})
    set_property(TEST ${test} APPEND PROPERTY LABELS xvfb)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED xvfb RESOURCE_LOCK xvfb_display)
  endforeach()
endfunction()

function(zrn_xvfb_test)
  cmake_parse_arguments(A "" "NAME" "COMMAND;ENV;LABELS" ${ARGN})
  add_test(NAME ${A_NAME} COMMAND ${ZRN_XVFB_RUN} ${ZRN_XVFB_STATE} ${A_COMMAND})
  set_tests_properties(${A_NAME} PROPERTIES
    ENVIRONMENT "ZRNRUN_NONINTERACTIVE=1;QT_FONT_DPI=96;${A_ENV}" LABELS "${A_LABELS}" TIMEOUT 300)
  zrn_xvfb_join(${A_NAME})
endfunction()
