# Helpers of the package tests (cmake -P scripts).

# Runs a command; stops the test when it fails. The output goes into
# <out_var> (standard output and error together).
function(run_checked out_var)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Runs an installed corvane with nothing from the build tree on the
# library path.
function(run_corvane out_var)
  run_checked(out ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${ARGN})
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Stops the test unless `text` contains every one of the strings after it.
function(expect_in what text)
  foreach(expected IN LISTS ARGN)
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: '${expected}' not found in:\n${text}")
    endif()
  endforeach()
endfunction()

# Stops the test unless every path exists under `root`.
function(expect_files root)
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${root}/${path})
      message(FATAL_ERROR "${root}: ${path} is missing")
    endif()
  endforeach()
endfunction()

# Stops the test when an installed binary still looks into the build tree
# for its libraries, or lacks the RPATH relative to itself.
function(expect_relocatable binary origin_rpath)
  find_program(READELF readelf)
  if(NOT READELF)
    return()
  endif()
  run_checked(dynamic ${READELF} -d ${binary})
  expect_in("${binary}" "${dynamic}" "${origin_rpath}")
  string(FIND "${dynamic}" "${BUILD_DIR}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${binary}: its RPATH names the build tree:\n${dynamic}")
  endif()
endfunction()

# The shipped example scenarios, run from an installation tree at `prefix`
# with the scenario's own tree found from its path and the modules found
# next to the command.
function(check_installed_tree prefix)
  expect_files(${prefix}
    bin/corvane bin/corvane-plot-trace lib/libcorvanehost.so
    lib/corvane/Modules/Roverkin.so lib/corvane/Modules/Watchpod.so
    lib/corvane/Modules/ZellarinOmbilic.so lib/corvane/Modules/ZellarinPortique.so
    share/corvane/Config/RoverkinCar.cfg share/corvane/Meshes/Roverkin/Car.obj
    share/corvane/Meshes/Zellarin/Portique.obj
    share/corvane/Scenarios/demo.scn share/corvane/Scenarios/launchpad.scn share/corvane/Scenarios/launchpad.keys
    share/corvane/Scenarios/towing.scn share/corvane/Scenarios/towing.keys
    include/corvane/corvane.h include/corvane/vessel.h include/corvane/keys.h include/corvane/frame/module_frame.h
    include/corvane/host/simulation.h include/corvane/testing/host_fixture.h lib/libcorvane-testing.a
    lib/cmake/Corvane/CorvaneConfig.cmake lib/cmake/Corvane/CorvaneConfigVersion.cmake
    lib/cmake/Corvane/CorvaneTargets.cmake lib/cmake/Corvane/CorvaneTestingTargets.cmake
    share/doc/corvane/README.md share/doc/corvane/docs/corvane.md share/doc/corvane/docs/writing-a-module.md
    share/doc/corvane/example-module/beacon.cpp share/doc/corvane/example-module/CMakeLists.txt)
  # Every header under include/corvane/; the host library versioned.
  file(GLOB included RELATIVE ${prefix}/include ${prefix}/include/*)
  if(NOT included STREQUAL "corvane")
    message(FATAL_ERROR "${prefix}/include holds more than corvane/: ${included}")
  endif()
  file(GLOB host_libraries RELATIVE ${prefix}/lib ${prefix}/lib/libcorvanehost.so.*)
  list(SORT host_libraries)
  if(NOT host_libraries STREQUAL "libcorvanehost.so.${VERSION_MAJOR_MINOR};libcorvanehost.so.${VERSION}")
    message(FATAL_ERROR "expected libcorvanehost.so.${VERSION} and its soname link, found: ${host_libraries}")
  endif()
  # The manual page, when this machine can make it.
  find_program(HELP2MAN help2man)
  if(HELP2MAN)
    expect_files(${prefix} share/man/man1/corvane.1)
    file(READ ${prefix}/share/man/man1/corvane.1 manual)
    expect_in("manual page" "${manual}" ".TH CORVANE \"1\"" "corvane run")
  endif()
  expect_relocatable(${prefix}/bin/corvane "$ORIGIN/../lib")
  expect_relocatable(${prefix}/lib/corvane/Modules/Roverkin.so "$ORIGIN/../..")

  set(scenarios ${prefix}/share/corvane/Scenarios)
  run_corvane(out ${prefix}/bin/corvane run ${scenarios}/demo.scn --time 2 --log ${WORK}/demo.log)
  expect_in("demo scenario" "${out}" "4 vessels, focus Car" "module Roverkin" "host class")
  run_corvane(out ${prefix}/bin/corvane run ${scenarios}/launchpad.scn --keys ${scenarios}/launchpad.keys
    --time 80 --log ${WORK}/launchpad.log)
  expect_in("launch-pad scenario" "${out}" "status: Tower move : 0.0 meters" "module ZellarinPortique"
    "module ZellarinOmbilic")
endfunction()
