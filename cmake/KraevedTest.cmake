# kraeved_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [GUI] [TIMEOUT s])
# Widget-free tests get the label "logic", tests that create widgets get "gui"; the sanitizer
# build runs them all. Every test runs on the offscreen platform (timeouts scale with sanitizers).

# Sanitized builds run several times slower: every test gets that much more time.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(KRAEVED_TEST_TIME_SCALE 3)
else()
  set(KRAEVED_TEST_TIME_SCALE 1)
endif()
# The time of the tests that start whole programs under an X server.
math(EXPR KRAEVED_LONG_TIMEOUT "300 * ${KRAEVED_TEST_TIME_SCALE}")

function(kraeved_add_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    KRAEVED_SHARED_DIR="${KRAEVED_SHARED_DIR}"
    KRAEVED_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(T_GUI)
    set(label gui)
  else()
    set(label logic)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${KRAEVED_TEST_TIME_SCALE}")
  set_tests_properties(${name} PROPERTIES
    LABELS ${label}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_HASH_SEED=0")
endfunction()
