# personnel_add_test(NAME <name> LABEL <folder> SOURCES <files...> LIBS <targets...>
#                    [PG] [BOTH_ENGINES] [TIMEOUT <s>])
#
# Every test carries the label of its folder; tests that talk to the PostgreSQL
# server started by the test command also carry "pg". BOTH_ENGINES runs the
# same executable twice: <name> on SQLite and <name>_pg on the server
# (PERSONNEL_TEST_ENGINE=pg). GUI tests run on the offscreen platform.
function(personnel_add_test)
  cmake_parse_arguments(T "PG;BOTH_ENGINES" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")

  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(labels ${T_LABEL})
  if(T_PG)
    list(APPEND labels pg)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")

  if(T_BOTH_ENGINES)
    add_test(NAME ${T_NAME}_pg COMMAND ${T_NAME})
    set_tests_properties(${T_NAME}_pg PROPERTIES LABELS "${T_LABEL};pg" TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "${env};PERSONNEL_TEST_ENGINE=pg")
  endif()
endfunction()
