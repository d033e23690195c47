# Helpers shared by every layer's CMakeLists.txt.

# tarvik_add_library(<layer> [DEPENDS tarvik_x ...] [PACKAGES pkg-config-names ...])
# One static library per folder: src/<layer>/*.cpp, included as "<layer>/<file>.h".
function(tarvik_add_library layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PACKAGES;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  add_library(tarvik_${layer} STATIC ${sources})
  target_include_directories(tarvik_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(tarvik_${layer} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  if(ARG_PACKAGES)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(tarvik_${layer}_pkgs REQUIRED IMPORTED_TARGET ${ARG_PACKAGES})
    target_link_libraries(tarvik_${layer} PUBLIC PkgConfig::tarvik_${layer}_pkgs)
  endif()
endfunction()

# tarvik_add_tests(<layer> LIBS tarvik_x ... [RESOURCE_LOCK name] [LABELS ...] [PCH <header> ...])
# One test executable and one CTest per tests/<layer>/*_test.cpp; files in
# tests/<layer>/support/*.cpp are linked into each of them. PCH: headers of the layer's tests
# worth parsing once (beside GoogleTest and the common standard headers).
function(tarvik_add_tests layer)
  # OWN_DISPLAY: tests (by file name) that get an X server of their own, because they move the
  # real pointer and another test's window on the shared display would take its motion.
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "LIBS;LABELS;ENVIRONMENT;OWN_DISPLAY;PCH" ${ARGN})
  file(GLOB test_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*_test.cpp)
  file(GLOB support_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/support/*.cpp)
  set(support_library)
  if(support_files)
    # Compiled once per layer, not once per test executable.
    set(support_library ${layer}_test_support)
    add_library(${support_library} STATIC ${support_files})
    target_include_directories(${support_library} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${support_library} PUBLIC ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(${support_library} PRIVATE
      TARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TARVIK_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_compile_options(${support_library} PRIVATE ${TARVIK_TEST_OPTIONS})
  endif()
  # The precompiled header has a target of its own with exactly the flags every test of the
  # layer shares, so a test that adds a definition of its own can still load it.
  set(pch_owner)
  if(TARVIK_PCH AND test_files)
    set(pch_owner ${layer}_test_pch)
    set(pch_source ${CMAKE_CURRENT_BINARY_DIR}/${pch_owner}.cpp)
    if(NOT EXISTS ${pch_source})
      file(WRITE ${pch_source} "// The precompiled header's own translation unit.\n")
    endif()
    add_library(${pch_owner} OBJECT ${pch_source})
    target_include_directories(${pch_owner} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${pch_owner} PRIVATE ${support_library} ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${pch_owner} PRIVATE
      TARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TARVIK_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_compile_options(${pch_owner} PRIVATE ${TARVIK_TEST_OPTIONS})
    target_precompile_headers(${pch_owner} PRIVATE ${TARVIK_TEST_PCH} ${ARG_PCH})
  endif()
  foreach(test_file IN LISTS test_files)
    get_filename_component(test_name ${test_file} NAME_WE)
    set(target ${layer}_${test_name})
    add_executable(${target} ${test_file})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${support_library} ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
      TARVIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TARVIK_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_compile_options(${target} PRIVATE ${TARVIK_TEST_OPTIONS})
    if(pch_owner)
      target_precompile_headers(${target} REUSE_FROM ${pch_owner})
    endif()
    if(test_name IN_LIST ARG_OWN_DISPLAY)
      add_test(NAME ${target}
               COMMAND env -u DISPLAY bash ${CMAKE_SOURCE_DIR}/scripts/with-display
                       $<TARGET_FILE:${target}>
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    else()
      add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    if(ARG_RESOURCE_LOCK)
      set_tests_properties(${target} PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(ARG_LABELS)
      set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_ENVIRONMENT)
      set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  endforeach()
endfunction()
