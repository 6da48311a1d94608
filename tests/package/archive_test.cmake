# Packs this build with cpack (the TGZ archive), unpacks the archive and
# runs the shipped examples from the unpacked tree.
include(${CMAKE_CURRENT_LIST_DIR}/package_test_support.cmake)

file(REMOVE_RECURSE ${WORK})
run_checked(out ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -C ${CONFIG} -B ${WORK}/pack)
file(GLOB archives ${WORK}/pack/Corvane-*.tar.gz)
list(LENGTH archives count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one Corvane-*.tar.gz in ${WORK}/pack, found: ${archives}\n${out}")
endif()
file(MAKE_DIRECTORY ${WORK}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${archives} WORKING_DIRECTORY ${WORK}/unpacked
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${archives}")
endif()
file(GLOB trees ${WORK}/unpacked/Corvane-*)
check_installed_tree(${trees})
