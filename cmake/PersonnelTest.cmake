# personnel_add_test(NAME <name> LABEL <folder> SOURCES <files...> LIBS <targets...> [PG] [GUI])
#
# Every test carries the label of its folder; tests that talk to the PostgreSQL
# server started by the test command also carry "pg". GUI tests run on the
# offscreen platform.
function(personnel_add_test)
  cmake_parse_arguments(T "PG;GUI" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(labels ${T_LABEL})
  if(T_PG)
    list(APPEND labels pg)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
