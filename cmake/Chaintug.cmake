# Shared build helpers. Every folder with sources is one static library target; a folder's
# CMakeLists.txt names the targets it may use, so an include that points the wrong way fails to link.

function(ct_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(CHAINTUG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# ct_library(NAME [DEPS dep...]) : builds every .cpp in the current folder into NAME.
function(ct_library name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND srcs ${A_SOURCES})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    # The game's subsystems call each other both ways (the match reads the economy's managers and
    # the economy builds on the match): repeat such static libraries on the link line.
    set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
    ct_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# ct_test(NAME [SERIAL] [DEPS dep...]) : one GoogleTest program from every .cpp in the current folder;
# SERIAL runs its tests alone (they time a real window and audio device).
function(ct_test name)
  cmake_parse_arguments(A "SERIAL" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/SourceTreeData.cpp)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  ct_warnings(${name})
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "CHAINTUG_SOURCE_DIR=${CMAKE_SOURCE_DIR}" RUN_SERIAL ${serial})
  target_compile_definitions(${name} PRIVATE CHAINTUG_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CHAINTUG_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# ct_bench(NAME [DEPS dep...]) : one Google Benchmark program from the listed or globbed sources.
function(ct_bench name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  set(srcs ${A_SOURCES})
  if(NOT srcs)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark Threads::Threads)
  ct_warnings(${name})
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt, in name order.
macro(ct_add_subdirs)
  file(GLOB _ct_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _ct_children)
  foreach(_ct_child ${_ct_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_ct_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_ct_child}/CMakeLists.txt)
      add_subdirectory(${_ct_child})
    endif()
  endforeach()
endmacro()
