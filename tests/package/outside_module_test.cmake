# Installs this build into a prefix, builds the outside module and its tests
# against it with find_package(Corvane), runs the tests with CTest and the
# module from its build tree, installs it into the prefix, moves the prefix
# and runs the module and the shipped examples from the moved tree. A
# project whose corvane run fails shows that its CTest test fails.
include(${CMAKE_CURRENT_LIST_DIR}/package_test_support.cmake)

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
run_checked(out ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${prefix})

# The outside module, built the way this build is built.
set(build ${WORK}/outside-build)
run_checked(out ${CMAKE_COMMAND} -S ${OUTSIDE_SOURCE} -B ${build} -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_INSTALL_PREFIX=${prefix} -DCMAKE_BUILD_TYPE=${CONFIG}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_MODULE_LINKER_FLAGS=${MODULE_LINKER_FLAGS}")
file(READ ${build}/CMakeCache.txt cache)
expect_in("configure" "${cache}" "Corvane_DIR:PATH=${prefix}/lib/cmake/Corvane")
run_checked(out ${CMAKE_COMMAND} --build ${build} --config ${CONFIG})
expect_files(${build} Modules/Beacon.so)

# Its tests, as the guide registers them: the test kit's GoogleTest tests
# and a run of the command.
run_checked(out ${CTEST} --test-dir ${build} -C ${CONFIG} --output-on-failure)
expect_in("outside module's tests" "${out}" "beacon_stops" "BeaconTest.FlashesEveryOtherPeriodUntilBStopsIt"
  "BeaconTest.KeepsItsFlashesAndItsPlaceThroughASaveAndReload"
  "BeaconTest.ShowsItsFlashCountInAmberAtTheDisplaysCentre" "BeaconTest.RunsInTheCorvaneCommand"
  "100% tests passed")

# A run that prints the expected text but fails: its test fails.
set(failing ${WORK}/failing-run)
file(WRITE ${failing}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.16)
project(FailingRun LANGUAGES CXX)
find_package(Corvane 0.1 REQUIRED)
enable_testing()
corvane_add_run_test(NAME missing_scenario ARGS run no-such.scn EXPECT "no-such.scn")
]=])
run_checked(out ${CMAKE_COMMAND} -S ${failing} -B ${failing}/build -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
execute_process(COMMAND ${CTEST} --test-dir ${failing}/build -C ${CONFIG} --output-on-failure
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the test of a failing run passed:\n${out}")
endif()
expect_in("failing run" "${out}" "no-such.scn" "corvane exited with status 1" "0% tests passed")

# From its build tree: the scenario's tree is the source folder, the
# module comes from --modules. B stops the focus beacon at 3 s.
set(scenarios ${OUTSIDE_SOURCE}/Scenarios)
run_corvane(out ${prefix}/bin/corvane run ${scenarios}/beacon.scn --modules ${build}/Modules
  --keys ${scenarios}/beacon.keys --time 5 --log ${WORK}/beacon.log --save ${WORK}/beacon-saved.scn
  --hud ${WORK}/beacon-hud.png)
expect_in("beacon run" "${out}" "module Beacon" "status: Beacon Alpha: 10 flashes"
  "status: Beacon Alpha: stopped after 13 flashes")
file(READ ${WORK}/beacon.log log)
expect_in("beacon log" "${log}" "Alpha: beacon, period 0.50 s" "Bravo: beacon, period 0.50 s")
file(READ ${WORK}/beacon-saved.scn saved)
string(REGEX REPLACE "[ \t]+" " " saved "${saved}")
expect_in("saved scenario" "${saved}" "VESSEL Alpha Beacon" " FLASHES 13\n" "VESSEL Bravo Beacon" " FLASHES 5\n")
expect_files(${WORK} beacon-hud.png)

# The saved scenario loads again, its flash counts with it.
run_corvane(out ${prefix}/bin/corvane run ${WORK}/beacon-saved.scn --root ${OUTSIDE_SOURCE}
  --modules ${build}/Modules --time 1.2 --log ${WORK}/beacon-again.log)
expect_in("saved scenario run" "${out}" "status: Beacon Alpha: 14 flashes")

# Installed into the prefix, next to the shipped modules; the whole tree
# then moves, and runs where it lands.
run_checked(out ${CMAKE_COMMAND} --install ${build} --config ${CONFIG})
set(moved ${WORK}/moved)
file(RENAME ${prefix} ${moved})
expect_files(${moved} lib/corvane/Modules/Beacon.so share/corvane/Config/Beacon.cfg
  share/corvane/Scenarios/beacon.scn)
run_corvane(out ${moved}/bin/corvane modules)
expect_in("modules" "${out}" "Beacon" "version 20261212" "Roverkin" "Watchpod" "ZellarinOmbilic" "ZellarinPortique")
run_corvane(out ${moved}/bin/corvane run ${moved}/share/corvane/Scenarios/beacon.scn --time 2
  --log ${WORK}/beacon-moved.log)
expect_in("moved beacon run" "${out}" "module Beacon" "status: Beacon Alpha: 12 flashes")
check_installed_tree(${moved})
