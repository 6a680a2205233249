# Helpers shared by the package folders.

# Adds every folder below DIR (DIR included) that holds a CMakeLists.txt.
function(tol_add_package_dirs dir)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS
       RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt
       ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()

# Sets OUT to the current folder's *.cpp files as the caller's A_FILES,
# A_EXCLUDE and A_SOURCES ask: only FILES, or all but EXCLUDE, plus SOURCES.
macro(tol_folder_sources out)
  if(A_FILES)
    set(${out})
    foreach(f IN LISTS A_FILES)
      list(APPEND ${out} ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  else()
    file(GLOB ${out} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(f IN LISTS A_EXCLUDE)
      list(REMOVE_ITEM ${out} ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  endif()
  list(APPEND ${out} ${A_SOURCES})
endmacro()

# tol_library(NAME name [DEPS targets...] [FILES a.cpp ...] [EXCLUDE b.cpp ...])
# A static library of the *.cpp files in the current folder (or only FILES,
# or all but EXCLUDE, for a folder that holds two libraries). Includes are
# rooted at src/ and at the project root (for platform/ and modules/).
function(tol_library)
  cmake_parse_arguments(A "" "NAME" "DEPS;PUBLIC_DEPS;SOURCES;FILES;EXCLUDE" ${ARGN})
  tol_folder_sources(srcs)
  if(srcs)
    add_library(${A_NAME} STATIC ${srcs})
    target_include_directories(${A_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${A_NAME} PUBLIC ${A_PUBLIC_DEPS} ${A_DEPS})
    # The game's libraries use one another in loops (the match screen, the
    # boards and the root: the boards' bot reads the root's player profile,
    # the root's analytics read the match on it), so a loop's archives are
    # named on the link line often enough for every symbol to be found.
    set_target_properties(${A_NAME} PROPERTIES LINK_INTERFACE_MULTIPLICITY 4)
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_PUBLIC_DEPS} ${A_DEPS})
  endif()
endfunction()

# tol_test(NAME name DEPS targets... [FILES a.cpp ...] [EXCLUDE b.cpp ...])
# One GoogleTest executable of the *.cpp files in the current folder (or only
# FILES, or all but EXCLUDE, for a folder that tests two libraries),
# registered with CTest case by case.
function(tol_test)
  cmake_parse_arguments(A "" "NAME" "DEPS;SOURCES;FILES;EXCLUDE" ${ARGN})
  tol_folder_sources(srcs)
  if(NOT srcs)
    return()
  endif()
  # TestEnvironment.cpp gives every test binary its SDL drivers, and
  # LeakSuppressions.cpp the program's leak suppressions, however it is
  # started.
  add_executable(${A_NAME} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp
                 ${CMAKE_SOURCE_DIR}/src/LeakSuppressions.cpp)
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A test may save pictures or decode sounds with SDL2_image and SDL2_mixer
  # itself (the program loads them only when it needs them).
  if(TARGET platform_sdl_linked_media)
    target_link_libraries(${A_NAME} PRIVATE platform_sdl_linked_media)
  endif()
  gtest_discover_tests(${A_NAME} DISCOVERY_TIMEOUT 60)
endfunction()

# tol_bench(NAME name DEPS targets...)
function(tol_bench)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${A_NAME} ${srcs})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# tol_module(NAME name BYTES ns::Class [DEPS targets...] [FILES a.cpp ...])
# A bridge module: a shared object of the folder's *.cpp (or FILES) with
# every symbol hidden but its entry, and its dependencies linked in, so that
# a loaded copy is self-contained. The module's bytes are embedded into a
# static library `<name>_bytes`, which offers the class ns::Class with
# `static std::span<const unsigned char> data()` in the generated header
# <ns path>/Class.h. The embedded copy follows every rebuild of the module;
# the generated sources stay in the build tree.
function(tol_module)
  cmake_parse_arguments(A "" "NAME;BYTES" "DEPS;FILES" ${ARGN})
  if(A_FILES)
    set(srcs)
    foreach(f IN LISTS A_FILES)
      list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${A_NAME} MODULE ${srcs})
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS})
  set_target_properties(${A_NAME} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${A_NAME} PRIVATE -Wl,--exclude-libs,ALL)

  # ns::Class -> folder ns/ and the class name.
  string(REPLACE "::" ";" parts ${A_BYTES})
  list(POP_BACK parts cls)
  string(REPLACE ";" "::" ns "${parts}")
  string(REPLACE ";" "/" ns_dir "${parts}")
  set(gen_root ${CMAKE_BINARY_DIR}/generated)
  set(header ${gen_root}/${ns_dir}/${cls}.h)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${cls}.cpp)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}.module.bin)
  string(MAKE_C_IDENTIFIER "tol_embedded_${A_NAME}" sym)
  # The assembler reads the path inside a quoted string.
  string(REPLACE "\\" "\\\\" asm_path "${copy}")
  string(REPLACE "\"" "\\\"" asm_path "${asm_path}")
  string(REPLACE "\\" "\\\\" asm_path "${asm_path}")
  string(REPLACE "\"" "\\\"" asm_path "${asm_path}")

  file(CONFIGURE OUTPUT ${header} CONTENT "#pragma once
// Generated at build time: the bytes of the bridge module ${A_NAME}.
#include <span>

namespace ${ns} {

class ${cls} {
public:
    static std::span<const unsigned char> data();
};

}  // namespace ${ns}
" @ONLY)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Generated at build time: embeds the bridge module ${A_NAME}.
#include \"${ns_dir}/${cls}.h\"

__asm__(\".section .rodata\\n\"
        \".balign 64\\n\"
        \".globl ${sym}\\n\"
        \".hidden ${sym}\\n\"
        \"${sym}:\\n\"
        \".incbin \\\"${asm_path}\\\"\\n\"
        \".globl ${sym}_end\\n\"
        \".hidden ${sym}_end\\n\"
        \"${sym}_end:\\n\"
        \".previous\\n\");

extern \"C\" const unsigned char ${sym}[];
extern \"C\" const unsigned char ${sym}_end[];

namespace ${ns} {

std::span<const unsigned char> ${cls}::data() {
    return {${sym}, static_cast<std::size_t>(${sym}_end - ${sym})};
}

}  // namespace ${ns}
" @ONLY)

  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${A_NAME}> ${copy}
    DEPENDS ${A_NAME}
    COMMENT "Embedding bridge module ${A_NAME}")
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${copy})
  add_library(${A_NAME}_bytes STATIC ${source} ${copy})
  target_include_directories(${A_NAME}_bytes PUBLIC ${gen_root})
endfunction()

# tol_fuzzer(NAME name ENTRY file.cpp SOURCES path... [LIBS flag...])
# A libFuzzer target `<name>_fuzzer` (built by the target `<name>_fuzz`),
# made with clang++ when it is on the machine: the rest of the tree may be
# built by another compiler. ENTRY holds LLVMFuzzerTestOneInput; SOURCES are
# the program's files it checks (relative to the project root), compiled
# into it with coverage, address and undefined-behaviour instrumentation;
# LIBS are system libraries linked as they are. Run one with, for example:
#   <build>/.../<name>_fuzzer -runs=2000000 <new corpus dir> <its seed corpus>
# Each seed corpus is also replayed by a plain test, in every build.
function(tol_fuzzer)
  cmake_parse_arguments(A "" "NAME;ENTRY" "SOURCES;LIBS" ${ARGN})
  find_program(TOL_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
  if(NOT TOL_CLANGXX)
    message(STATUS "clang++ not found: the fuzz target ${A_NAME}_fuzzer is not built")
    return()
  endif()
  # One compiler call builds all the files, so a depfile would list only the
  # last one's headers: the target depends on its sources, the headers beside
  # them and the checks in its own folder instead.
  set(sources)
  file(GLOB depends CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(f IN LISTS A_SOURCES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${f})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${CMAKE_SOURCE_DIR}/${f})
    if(EXISTS ${header})
      list(APPEND depends ${header})
    endif()
  endforeach()
  set(bin ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_fuzzer)
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${TOL_CLANGXX} -std=c++20 -g -O1 -fno-omit-frame-pointer
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/tests
            ${CMAKE_CURRENT_SOURCE_DIR}/${A_ENTRY} ${sources} ${A_LIBS} -o ${bin}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_ENTRY} ${sources} ${depends}
    COMMENT "Building the fuzz target ${A_NAME}_fuzzer with clang++"
    VERBATIM)
  add_custom_target(${A_NAME}_fuzz ALL DEPENDS ${bin})
endfunction()
