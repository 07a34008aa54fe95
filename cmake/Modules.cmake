# fw_module(NAME <target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#   A static library; sources are included from the project root ("engine/base/Ref.h").
function(fw_module)
  cmake_parse_arguments(M "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${M_NAME} STATIC ${M_SOURCES})
  target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${M_NAME} PRIVATE ${FW_WARNING_FLAGS})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# fw_test(NAME <target> LABEL unit|integration|flow SOURCES ... DEPS ...)
function(fw_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # The printers are included everywhere, so a failing comparison of engine values prints them.
  target_compile_options(${T_NAME} PRIVATE ${FW_WARNING_FLAGS}
    -include ${PROJECT_SOURCE_DIR}/tests/support/Printers.h)
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} fw_test_main GTest::gtest GTest::gmock)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT 300
    ENVIRONMENT "FENWARO_SOURCE_DIR=${PROJECT_SOURCE_DIR};FENWARO_WRITABLE_DIR=${CMAKE_BINARY_DIR}/test-writable/${T_NAME}")
endfunction()

# fw_bench(NAME <target> SOURCES ... DEPS ...)
function(fw_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_compile_options(${B_NAME} PRIVATE ${FW_WARNING_FLAGS})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

macro(fw_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()
