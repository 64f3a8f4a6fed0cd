# Included by the main build when the tests are built: the in-place fuzzing
# program (a Windows program of the test build) and short runs of every fuzz
# target as tests, so that a regression on their corpora fails the suite.
# Long campaigns: scripts/fuzz (see the README).

# ---- in place, under Wine ----------------------------------------------------
add_executable(inplace_fuzz ${CMAKE_SOURCE_DIR}/fuzz/wine/inplace.cpp ${CMAKE_SOURCE_DIR}/app/classify.cpp)
target_include_directories(inplace_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/lib ${CMAKE_SOURCE_DIR}/app)
target_link_libraries(inplace_fuzz PRIVATE vezare)
target_compile_options(inplace_fuzz PRIVATE -fno-exceptions -fno-rtti -Wall -Wextra -Werror -Wno-unused-parameter)
set_target_properties(inplace_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_test(NAME fuzz_inplace COMMAND inplace_fuzz 5 "Z:${CMAKE_SOURCE_DIR}/fuzz/corpus"
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
set_tests_properties(fuzz_inplace PROPERTIES TIMEOUT 300)

# ---- native, with the sanitizers (needs clang and its 32-bit runtimes) --------
find_program(VZ_CLANGXX clang++)
if(VZ_CLANGXX)
  include(ExternalProject)
  set(VZ_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz)
  ExternalProject_Add(native_fuzz
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
    BINARY_DIR ${VZ_FUZZ_BUILD}
    CMAKE_GENERATOR Ninja
    # The same compiler name as scripts/fuzz, which shares this build folder.
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=clang++
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${VZ_FUZZ_BUILD} -j2
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  file(GLOB VZ_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(src ${VZ_FUZZ_TARGETS})
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" family ${name})
    # A scratch corpus: the seeds in the source tree are only read.
    file(MAKE_DIRECTORY ${VZ_FUZZ_BUILD}/ci/${family})
    add_test(NAME fuzz_${family}
      COMMAND ${VZ_FUZZ_BUILD}/${name} -max_total_time=4 -dict=${CMAKE_SOURCE_DIR}/fuzz/vezare.dict
              -artifact_prefix=${VZ_FUZZ_BUILD}/ci/ ${VZ_FUZZ_BUILD}/ci/${family} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${family})
    set_tests_properties(fuzz_${family} PROPERTIES TIMEOUT 120)
  endforeach()
endif()
