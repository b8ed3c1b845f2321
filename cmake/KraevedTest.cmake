# kraeved_add_test(NAME SOURCES a.cpp b.cpp LIBS lib... [GUI] [TIMEOUT s])
# Widget-free tests get the label "logic" (the sanitizer build runs at least those),
# tests that create widgets get "gui". Every test runs on the offscreen platform.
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
  set_tests_properties(${name} PROPERTIES
    LABELS ${label}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_HASH_SEED=0")
endfunction()
