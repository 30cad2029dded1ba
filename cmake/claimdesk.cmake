# claimdesk_add_tests(LIBS lib... [LABELS label...] [ENV var=value...])
# Every tests/*_test.cpp of the calling folder goes into one test program, <folder>_tests, whose
# tests run one by one through CTest. Each program links the whole program, so one per folder
# rather than one per file saves a link apiece; and its files compile in batches (see
# claimdesk_unity_libraries), so the gtest, Qt and standard headers are read once per batch.
# For that, a test file keeps every name of its own in a namespace named after the file.
function(claimdesk_add_tests)
  cmake_parse_arguments(T "" "" "LIBS;LABELS;ENV" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp")
  file(GLOB helper_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp")
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(fixture_paths
      CLAIMDESK_XBASE_FIXTURES="${CLAIMDESK_XBASE_FIXTURES}"
      CLAIMDESK_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures"
      CLAIMDESK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(helper_sources)
    add_library(${folder}_test_support STATIC ${helper_sources})
    target_link_libraries(${folder}_test_support PUBLIC ${T_LIBS} cd_test_temp GTest::gtest)
    target_include_directories(${folder}_test_support PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/tests")
    # Private: a test program that links another folder's helpers keeps its own fixture paths.
    target_compile_definitions(${folder}_test_support PRIVATE ${fixture_paths})
    target_compile_options(${folder}_test_support PRIVATE ${CLAIMDESK_TEST_OPTIMIZE} ${CLAIMDESK_TEST_SANITIZE})
    set(extra ${folder}_test_support)
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${extra} ${T_LIBS} cd_test_main GTest::gtest)
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  target_compile_definitions(${target} PRIVATE ${fixture_paths})
  if(CLAIMDESK_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${CLAIMDESK_TEST_BATCH_SIZE})
  endif()
  # The tests' own code (and their helpers') is neither measured nor shipped: optimising it
  # doubles its compile time, and more than that under the sanitizers, for nothing a test checks.
  target_compile_options(${target} PRIVATE ${CLAIMDESK_TEST_OPTIMIZE} ${CLAIMDESK_TEST_SANITIZE})
  set(labels ${folder} ${T_LABELS})
  # Plain names (Suite/Instance) for parameterised tests: a value printed into the name brings
  # spaces, and CTest then cannot match the test to its recorded cost, which orders the runs.
  gtest_discover_tests(${target}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${T_ENV}"
    TEST_PREFIX "${folder}.")
endfunction()

# claimdesk_unity_libraries(DIR)
# Every static or object library defined under DIR compiles its sources in batches, one
# translation unit each (a unity build): a fresh build reads the Qt and standard headers once
# per batch rather than once per source, which is most of its time. A source that cannot share a batch (names
# of its own that another source of its library also defines) is marked SKIP_UNITY_BUILD_INCLUSION
# where its library is defined.
function(claimdesk_unity_libraries dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                            UNITY_BUILD_BATCH_SIZE ${CLAIMDESK_LIBRARY_BATCH_SIZE})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    claimdesk_unity_libraries("${subdir}")
  endforeach()
endfunction()

# claimdesk_compile_alone(TARGET SOURCE...)
# Sources of TARGET (paths from the top of the repository) that define, in an unnamed namespace
# or as static, a name that another source of the same library defines too: in one batch the two
# would clash, so each of these is compiled on its own.
function(claimdesk_compile_alone target)
  list(TRANSFORM ARGN PREPEND "${CMAKE_SOURCE_DIR}/")
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# claimdesk_fuzz_coverage(TARGET)
# TARGET's own libraries and all those they use, in this tree, compile with libFuzzer's coverage,
# which guides the fuzz targets that link them. Programs that link them without libFuzzer run as
# before: the sanitizers' runtime answers the coverage hooks.
function(claimdesk_fuzz_coverage target)
  get_property(done GLOBAL PROPERTY CLAIMDESK_FUZZ_COVERED)
  if(target IN_LIST done OR NOT TARGET ${target})
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY CLAIMDESK_FUZZ_COVERED ${target})
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    claimdesk_fuzz_coverage(${aliased})
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  set(used "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libraries ${target} ${property})
    if(libraries)
      list(APPEND used ${libraries})
    endif()
  endforeach()
  foreach(library ${used})
    claimdesk_fuzz_coverage(${library})
  endforeach()
endfunction()
