# Project helpers shared by every subsystem.

# esc_library(<name> SOURCES ... [LIBS ...]): a static library of one subsystem.
function(esc_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# esc_test(<name> SOURCES ... LIBS ... [GUI] [LABELS ...]): one GoogleTest binary, one CTest
# entry. GUI tests drive the screens on Qt's offscreen platform with a 1280x1024 screen. The
# labels pick groups ("ctest -L <label>", "ctest -LE <label>"): gui (added with GUI), ftp
# (starts FTP servers on loopback), interrupciones (kills a child at moments of its work) and
# lentas (the slow programs).
function(esc_test name)
  cmake_parse_arguments(A "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set(env "ESCRUTINIO_APPDIR=${ESCRUTINIO_APPDIR}"
          "ESCRUTINIO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
          "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/offscreen-1280x1024.json"
          "ESCRUTINIO_UNIDAD_J=${CMAKE_BINARY_DIR}/tests/no-J"
          "ESCRUTINIO_DEMO=${CMAKE_BINARY_DIR}/tests/demo-sevilla"
          "ESCRUTINIO_DEMO_ANDALUCIA=${CMAKE_BINARY_DIR}/tests/demo-andalucia")
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  if(A_GUI)
    list(APPEND A_LABELS gui)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${A_TIMEOUT})
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
  if(TARGET escrutinio_plantilla)
    add_dependencies(${name} escrutinio_plantilla)
  endif()
  if(A_GUI AND TARGET escrutinio_demo_pruebas)
    add_dependencies(${name} escrutinio_demo_pruebas)
  endif()
endfunction()
