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
  add_executable(${A_NAME} ${srcs})
  target_include_directories(${A_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${A_NAME} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# tol_bench(NAME name DEPS targets...)
function(tol_bench)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${A_NAME} ${srcs})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
