# Shared build helpers. Libraries pick up their sources by glob so that several people can add
# files to one subsystem without touching its CMakeLists.txt.

# zrn_library(<target> [DIRS <dir>...] [EXCLUDE <regex>] [LINK <libs>...])
# Builds a static library from every .cpp below the listed folders (default: the current one).
function(zrn_library target)
  cmake_parse_arguments(A "" "EXCLUDE" "DIRS;LINK" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  set(sources)
  foreach(dir ${A_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(A_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
  if(NOT sources)
    # An empty subsystem still links, so dependants can name it before its code lands.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${A_LINK})
endfunction()

# zrn_gtests(LINK <libs>... [ENV <VAR=value>...] [LABELS <label>...] [XVFB])
# Every test_*.cpp in the current folder becomes its own test program, so a fault in one file
# never stops the others from building or running. With XVFB they run on the shared Xvfb
# display instead of the offscreen platform (cmake/xvfb.cmake).
function(zrn_gtests)
  cmake_parse_arguments(A "XVFB" "" "LINK;ENV;LABELS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(group ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    set(exe ${group}_${stem})
    add_executable(${exe} ${file})
    target_link_libraries(${exe} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main Threads::Threads)
    if(A_XVFB)
      add_test(NAME ${group}.${stem} COMMAND ${ZRN_XVFB_RUN} ${ZRN_XVFB_STATE} $<TARGET_FILE:${exe}>)
    else()
      add_test(NAME ${group}.${stem} COMMAND ${exe})
    endif()
    set_tests_properties(${group}.${stem} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZRNRUN_NONINTERACTIVE=1;QT_FONT_DPI=96;${A_ENV}"
      LABELS "${group};${A_LABELS}"
      TIMEOUT 300)
    if(A_XVFB)
      zrn_xvfb_join(${group}.${stem})
    endif()
  endforeach()
endfunction()

# zrn_benchmarks(LINK <libs>...)
# Every bench_*.cpp in the current folder becomes a Google Benchmark program, built only by
# `make bench` (target `benchmarks`), never by `make test`.
find_package(benchmark QUIET)
if(NOT TARGET benchmarks)
  add_custom_target(benchmarks)
endif()
# With RUNS_APPS, the programs get the paths of zrnrun and zrnpack (ZRN_BENCH_ZRNRUN,
# ZRN_BENCH_ZRNPACK) and are built after them, for benchmarks that time packed applications.
function(zrn_benchmarks)
  cmake_parse_arguments(A "RUNS_APPS" "" "LINK" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  get_filename_component(group ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(file ${files})
    get_filename_component(stem ${file} NAME_WE)
    set(exe ${group}_${stem})
    add_executable(${exe} EXCLUDE_FROM_ALL ${file})
    target_link_libraries(${exe} PRIVATE ${A_LINK} benchmark::benchmark Threads::Threads)
    add_dependencies(benchmarks ${exe})
    if(A_RUNS_APPS)
      target_compile_definitions(${exe} PRIVATE
        ZRN_BENCH_ZRNRUN="$<TARGET_FILE:zrnrun>" ZRN_BENCH_ZRNPACK="$<TARGET_FILE:zrnpack>")
      add_dependencies(${exe} zrnrun zrnpack)
    endif()
  endforeach()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/xvfb.cmake)
