# One static library per folder: every .cpp in the folder belongs to it, so a
# new unit needs no edit here. A folder without sources yet is an interface
# library that only forwards its dependencies.
function(brenlo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(BRENLO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports overlapping memcpy inside libstdc++'s string concatenation
  # at -O3 where none can happen (a known false positive of that release).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

function(brenlo_library name dir)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  file(GLOB qrc CONFIGURE_DEPENDS ${dir}/*.qrc)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers} ${qrc})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    brenlo_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# Tests of one folder: *_test.cpp form test_<name>; *_threads_test.cpp form
# test_<name>_threads, labelled "threads" for the ThreadSanitizer run.
# MAIN is the support main (core_main.cpp or gui_main.cpp); SOURCES are shared
# fixtures from tests/support that the folder's tests use; THREADED_PROPERTIES
# are further test properties of the threaded ones. The target
# brenlo_threads_tests builds just the threaded programs.
function(brenlo_tests name dir)
  cmake_parse_arguments(A "" "MAIN" "DEPS;SOURCES;THREADED_PROPERTIES" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB threaded CONFIGURE_DEPENDS ${dir}/*_threads_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${dir}/*_fixture.cpp)
  set(plain ${all})
  if(threaded)
    list(REMOVE_ITEM plain ${threaded})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  foreach(kind plain threaded)
    if(NOT ${kind})
      continue()
    endif()
    set(extra "")
    if(kind STREQUAL "threaded")
      set(exe test_${name}_threads)
      set(labels "threads;${name}")
      set(extra ${A_THREADED_PROPERTIES})
    else()
      if(NOT BRENLO_GUI_TESTS_OK AND A_MAIN MATCHES "gui")
        continue()
      endif()
      set(exe test_${name})
      set(labels "${name}")
    endif()
    list(TRANSFORM A_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/tests/support/ OUTPUT_VARIABLE support)
    add_executable(${exe} ${${kind}} ${helpers} ${support} ${PROJECT_SOURCE_DIR}/tests/support/${A_MAIN})
    if(kind STREQUAL "threaded")
      add_dependencies(brenlo_threads_tests ${exe})
    endif()
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE BRENLO_TEST_SUPPORT_DIR="${PROJECT_SOURCE_DIR}/tests/support")
    target_link_libraries(${exe} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
    brenlo_warnings(${exe})
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}" TIMEOUT 300 ${extra})
  endforeach()
endfunction()

# Benchmarks: every bench/*.cpp is one program, smoke-run by CTest once.
function(brenlo_bench file)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  get_filename_component(stem ${file} NAME_WE)
  add_executable(bench_${stem} ${file})
  target_link_libraries(bench_${stem} PRIVATE ${A_DEPS} benchmark::benchmark)
  brenlo_warnings(bench_${stem})
  if(BRENLO_TESTS)
    add_test(NAME bench_${stem}_smoke COMMAND bench_${stem} --benchmark_min_time=0.01)
    set_tests_properties(bench_${stem}_smoke PROPERTIES LABELS bench
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  endif()
endfunction()
