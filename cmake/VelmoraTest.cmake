# Sanitized builds: every test runs with the options scripts/sanitize.sh uses, so that ctest run by
# hand in the build folder judges alike. Mesa's software GL driver is unloaded when GL closes, and
# what it leaves at exit can then no longer be named by library (scripts/lsan.supp): display tests
# keep it loaded from the start.
set(VELMORA_SANITIZER_ENV "")
if(VELMORA_SANITIZE)
  list(APPEND VELMORA_SANITIZER_ENV
       "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:verify_asan_link_order=0"
       "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0"
       "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  find_file(VELMORA_MESA_GL_DRIVER swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri
            NO_DEFAULT_PATH)
endif()

# velmora_test(<name> SOURCES ... [LIBS ...] [DISPLAY] [LABELS ...])
# One GoogleTest program, run by CTest in a scratch folder of its own with a private profile,
# runtime folder and headless message boxes. DISPLAY marks tests that need an X server.
function(velmora_test name)
  cmake_parse_arguments(T "DISPLAY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main Threads::Threads)
  # Only the sanitized build turns this on: there each test file compiles about a third faster, while the
  # ordinary build, without it, still finds a file that lacks one of these includes.
  if(VELMORA_TEST_PCH)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <chrono> <filesystem> <fstream> <thread>)
  endif()
  target_compile_definitions(${name} PRIVATE VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VELMORA_STAGE_DIR="${VELMORA_STAGE_DIR}")
  set(work ${CMAKE_BINARY_DIR}/testwork/${name})
  file(MAKE_DIRECTORY ${work} ${work}/config ${work}/runtime)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
  set(labels ${T_LABELS})
  if(T_DISPLAY)
    list(APPEND labels display)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # Sanitized programs run a few times slower; a limit meant for a hang must not stop them.
  if(VELMORA_SANITIZE OR VELMORA_TSAN)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  # The cache folder too: without a runtime folder the single-instance lock goes there.
  set(environment "VELMORA_HEADLESS=1;XDG_CONFIG_HOME=${work}/config;XDG_RUNTIME_DIR=${work}/runtime;XDG_CACHE_HOME=${work}/cache;SDL_AUDIODRIVER=dummy")
  if(VELMORA_TSAN)
    list(APPEND environment "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/tsan-suppressions.txt")
  endif()
  list(APPEND environment ${VELMORA_SANITIZER_ENV})
  if(T_DISPLAY AND VELMORA_SANITIZE AND VELMORA_MESA_GL_DRIVER)
    list(APPEND environment "LD_PRELOAD=${VELMORA_MESA_GL_DRIVER}")
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${labels}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()

# velmora_test_objects(<name> SOURCES ... LIBS ...): test files shared by several test programs (helpers,
# or tests run by two programs), compiled once into an object library that each of them links, instead of
# once per program. Files of the calling folder named here stay out of velmora_test_folder's programs.
function(velmora_test_objects name)
  cmake_parse_arguments(O "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${O_SOURCES})
  target_link_libraries(${name} PUBLIC ${O_LIBS} GTest::gtest Threads::Threads)
  target_compile_definitions(${name} PRIVATE VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VELMORA_STAGE_DIR="${VELMORA_STAGE_DIR}")
  if(VELMORA_TEST_PCH)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <chrono> <filesystem> <fstream> <thread>)
  endif()
  foreach(source ${O_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY VELMORA_TEST_OBJECT_SOURCES ${path})
  endforeach()
endfunction()

# velmora_test_folder(<prefix> LIBS ...): every .cpp file of the calling folder goes into the test
# program <prefix>_tests, except files named *_display.cpp, which go into <prefix>_display_tests,
# labelled "display" (they need an X server). Several developers can add files without touching this.
function(velmora_test_folder prefix)
  cmake_parse_arguments(F "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  get_property(shared GLOBAL PROPERTY VELMORA_TEST_OBJECT_SOURCES)
  if(shared)
    list(REMOVE_ITEM all ${shared})
  endif()
  set(plain "")
  set(display "")
  foreach(f ${all})
    if(f MATCHES "_display\\.cpp$")
      list(APPEND display ${f})
    else()
      list(APPEND plain ${f})
    endif()
  endforeach()
  set(extra "")
  if(F_TIMEOUT)
    set(extra TIMEOUT ${F_TIMEOUT})
  endif()
  if(plain)
    velmora_test(${prefix}_tests SOURCES ${plain} LIBS ${F_LIBS} ${extra})
  endif()
  if(display)
    velmora_test(${prefix}_display_tests SOURCES ${display} LIBS ${F_LIBS} DISPLAY ${extra})
  endif()
endfunction()

# velmora_test_rerun(<name> <program> ARGS ... ENV ...): runs the test program <program> (made by
# velmora_test) once more under CTest as <name>, in a scratch folder and private profile of its own
# (the runs may go side by side), with extra command-line arguments (a --gtest_filter) and
# environment entries.
function(velmora_test_rerun name program)
  cmake_parse_arguments(R "" "" "ARGS;ENV" ${ARGN})
  set(work ${CMAKE_BINARY_DIR}/testwork/${name})
  file(MAKE_DIRECTORY ${work} ${work}/config ${work}/runtime)
  add_test(NAME ${name} COMMAND ${program} ${R_ARGS} WORKING_DIRECTORY ${work})
  get_test_property(${program} LABELS labels)
  get_test_property(${program} TIMEOUT timeout)
  set(env "VELMORA_HEADLESS=1;XDG_CONFIG_HOME=${work}/config;XDG_RUNTIME_DIR=${work}/runtime;SDL_AUDIODRIVER=dummy")
  list(APPEND env ${VELMORA_SANITIZER_ENV})
  if(VELMORA_SANITIZE AND VELMORA_MESA_GL_DRIVER AND labels MATCHES "display")
    list(APPEND env "LD_PRELOAD=${VELMORA_MESA_GL_DRIVER}")
  endif()
  list(APPEND env ${R_ENV})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()
