# The Windows build (a mingw-w64 toolchain file, see docs/windows.md):
# what differs from the Linux build, kept here so that the folders' own
# CMake files stay as they are.
#
# include(WindowsBuild) before the project's folders, then
# corvane_windows_finish() after them.

# Programs and the host DLL side by side in the build folder, so that the
# corvane command and every test program find corvanehost.dll next to
# themselves. The module DLLs stay in Modules/ (their LIBRARY_OUTPUT_DIRECTORY).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# M_PI and friends, which the system headers keep behind this in strict C++.
add_compile_definitions(_USE_MATH_DEFINES)

# Header-only libraries (CLI11; nlohmann-json, the test kit's): Debian's copy
# of their headers, the folder FOLDER of /usr/include that holds HEADER,
# copied into the build folder so that no other header of the build machine
# comes into view, as the imported target TARGET.
function(corvane_copied_headers target header folder)
  if(TARGET ${target})
    return()
  endif()
  find_path(CORVANE_${folder}_INCLUDE ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(CORVANE_${folder}_INCLUDE)
    file(COPY ${CORVANE_${folder}_INCLUDE}/${folder} DESTINATION ${CMAKE_BINARY_DIR}/third-party/include)
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/third-party/include)
  endif()
endfunction()
corvane_copied_headers(CLI11::CLI11 CLI/CLI.hpp CLI)
corvane_copied_headers(nlohmann_json::nlohmann_json nlohmann/json.hpp nlohmann)

# GoogleTest from Debian's source package (googletest: /usr/src/googletest),
# built with the cross compiler (one with posix threads: it needs std::mutex),
# without its mock library. Elsewhere (a build on Windows) the tests find an
# installed GoogleTest instead.
set(CORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
if(CORVANE_TESTS AND NOT TARGET GTest::gtest AND EXISTS ${CORVANE_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CORVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

function(corvane_windows_finish)
  # corvanehost.dll: the host interface is exported with CVAPI (dllexport);
  # everything else too, since the corvane command and the tests use the
  # host's own classes. Modules link its import library libcorvanehost.dll.a.
  # Not the runtime linked into it (--exclude-libs; not ALL, which would
  # also drop the host's own objects, linked from an archive): each program
  # and module has its own.
  target_link_options(corvanehost PRIVATE "LINKER:--export-all-symbols"
    "LINKER:--exclude-libs,libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a:libpthread.a:libssp.a:libmingwex.a")
  # The launch-pad modules' static library calls the host: on Windows the
  # import library has to come after it on the link line.
  target_link_libraries(launchpad_common PUBLIC corvanehost)
  set_target_properties(corvanehost PROPERTIES PREFIX "")

  # The modules and their entry points, for scripts/check-dll-exports.sh.
  get_property(modules GLOBAL PROPERTY CORVANE_MODULES)
  set(manifest "# module-dll  exports...\n")
  foreach(module IN LISTS modules)
    get_target_property(exports ${module} CORVANE_EXPORTS)
    if(exports)
      get_target_property(dir ${module} LIBRARY_OUTPUT_DIRECTORY)
      file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${dir}/${module}.dll)
      string(REPLACE ";" " " exports "${exports}")
      string(APPEND manifest "${rel} ${exports}\n")
    endif()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/vessel-modules.txt "${manifest}")

  # run-tests.cmd: every test program, for a run on a Windows machine (where
  # ctest is not at hand); stops at the first that fails.
  if(NOT CORVANE_TESTS)
    return()
  endif()
  set(script "@echo off\r\nrem Runs every test program of this build; see docs/windows.md.\r\ncd /d \"%~dp0\"\r\n")
  set(dirs ${CMAKE_SOURCE_DIR}/tests)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        string(APPEND script "${target}.exe\r\nif errorlevel 1 exit /b 1\r\n")
      endif()
    endforeach()
  endwhile()
  string(APPEND script "echo All test programs passed.\r\n")
  file(WRITE ${CMAKE_BINARY_DIR}/run-tests.cmd "${script}")
endfunction()
