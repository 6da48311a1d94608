# The installation tree (`cmake --install build --prefix DIR`), the CMake
# package through which outside modules are built and tested against it
# (`find_package(Corvane)`), and its archive (`cpack`, see
# docs/writing-a-module.md and scripts/package.sh). The folders are
# GNUInstallDirs' (cmake/CorvaneInstallDirs.cmake); by default:
#
#   bin/corvane                      the command; finds the host library
#                                    through its RPATH ($ORIGIN/../lib)
#   bin/corvane-plot-trace           scripts/plot_trace.py, plots of a trace
#   lib/libcorvanehost.so.0.1.0      the host library (soname .so.0.1)
#   lib/libcorvane-testing.a         the test kit
#   lib/corvane/Modules/NAME.so      the module libraries, where corvane
#                                    looks by default (../lib/corvane/Modules)
#   lib/corvane/Modules/Plugin/      the stand-in sound library
#   lib/cmake/Corvane/               the CMake package: CorvaneConfig.cmake,
#                                    its version file, the exported targets
#   include/corvane/                 every header: the host interface
#                                    (corvane.h, ...), frame/ (the module
#                                    frame), host/ (the stand-in host),
#                                    testing/ (the test kit)
#   share/corvane/Config, Meshes, Scenarios
#                                    the example installation tree (--root)
#   share/corvane-frame/             the module frame's sources, compiled
#                                    into each outside module
#   share/man/man1/corvane.1         the manual page (with help2man)
#   share/doc/corvane/               README.md, docs/ and example-module/
#
# Everything finds the rest relative to itself, so the tree can be copied
# anywhere.
include(CMakePackageConfigHelpers)

# The command and the host library.
set_target_properties(corvane PROPERTIES INSTALL_RPATH "$ORIGIN/${CORVANE_LIBDIR_FROM_BINDIR}")
install(TARGETS corvane EXPORT CorvaneTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS corvanehost host_interface EXPORT CorvaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/plot_trace.py DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME corvane-plot-trace)

# The module libraries (not the tests' probe modules).
get_property(corvane_installed_modules GLOBAL PROPERTY CORVANE_MODULES)
list(FILTER corvane_installed_modules EXCLUDE REGEX "^Probe")
if(corvane_installed_modules)
  set_target_properties(${corvane_installed_modules} PROPERTIES INSTALL_RPATH "$ORIGIN/${CORVANE_LIBDIR_FROM_MODULEDIR}")
  install(TARGETS ${corvane_installed_modules} LIBRARY DESTINATION ${CORVANE_INSTALL_MODULEDIR})
endif()
# Our stand-in sound library, which the launch-pad example preloads.
install(TARGETS CorvaneSound LIBRARY DESTINATION ${CORVANE_INSTALL_MODULEDIR}/Plugin)

# The example installation tree: configurations, meshes, scenarios and
# their key scripts.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/Config ${CMAKE_SOURCE_DIR}/examples/Meshes
                  ${CMAKE_SOURCE_DIR}/examples/Scenarios
        DESTINATION ${CORVANE_INSTALL_DATADIR})

# Documentation, laid out as in the sources so that README's links work.
set(CORVANE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/corvane)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CORVANE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CORVANE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md")
# The example of a module built and tested outside Corvane
# (docs/writing-a-module.md).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tests/package/outside-module/ DESTINATION ${CORVANE_INSTALL_DOCDIR}/example-module)

# The manual page, from `corvane --help` and each subcommand's (when
# help2man is there; see cmake/CorvaneManPage.cmake).
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/corvane.1
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DCORVANE=$<TARGET_FILE:corvane> -DVERSION=${PROJECT_VERSION}
            -DOUTPUT=${CMAKE_BINARY_DIR}/man/corvane.1 -P ${CMAKE_SOURCE_DIR}/cmake/CorvaneManPage.cmake
    DEPENDS corvane ${CMAKE_SOURCE_DIR}/cmake/CorvaneManPage.cmake
    COMMENT "Writing the manual page corvane.1")
  add_custom_target(corvane_man ALL DEPENDS ${CMAKE_BINARY_DIR}/man/corvane.1)
  install(FILES ${CMAKE_BINARY_DIR}/man/corvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The headers, all under include/corvane/: the host interface, the module
# frame's, the stand-in host's (the test kit's fixture hands out its
# objects) and the test kit's.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host-interface/corvane/ DESTINATION ${CORVANE_INSTALL_HEADERDIR}
        FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_SOURCE_DIR}/frame/module_frame.h ${CMAKE_SOURCE_DIR}/frame/guarded_vessel.h
              ${CMAKE_SOURCE_DIR}/frame/library_entry.h ${CMAKE_SOURCE_DIR}/platform/linux/host_keyboard.h
              ${CMAKE_SOURCE_DIR}/platform/platform.h
        DESTINATION ${CORVANE_INSTALL_HEADERDIR}/frame)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/ DESTINATION ${CORVANE_INSTALL_HEADERDIR}/host
        FILES_MATCHING PATTERN "*.h")

# The module frame: the module_frame object library's sources, compiled
# into every outside module as they are into ours (its library entry runs
# from a static constructor, so it must be part of the module itself).
add_library(corvane_module_frame INTERFACE)
set_target_properties(corvane_module_frame PROPERTIES EXPORT_NAME module_frame)
target_include_directories(corvane_module_frame INTERFACE $<INSTALL_INTERFACE:${CORVANE_INSTALL_HEADERDIR}/frame>)
target_link_libraries(corvane_module_frame INTERFACE host_interface corvanehost ${CMAKE_DL_LIBS})
get_target_property(corvane_frame_sources module_frame SOURCES)
foreach(source IN LISTS corvane_frame_sources)
  if(NOT IS_ABSOLUTE "${source}")
    set(source ${CMAKE_SOURCE_DIR}/frame/${source})
  endif()
  install(FILES ${source} DESTINATION ${CORVANE_INSTALL_FRAMEDIR})
  get_filename_component(name "${source}" NAME)
  target_sources(corvane_module_frame INTERFACE
    $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CORVANE_INSTALL_FRAMEDIR}/${name}>)
endforeach()
install(TARGETS corvane_module_frame EXPORT CorvaneTargets)

# The test kit, with GoogleTest and nlohmann-json as its dependencies (not
# in the Windows build, whose GoogleTest is built with it).
if(TARGET corvane_testing AND NOT WIN32)
  install(TARGETS corvane_testing EXPORT CorvaneTestingTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/testing/corvane/testing DESTINATION ${CORVANE_INSTALL_HEADERDIR}
          FILES_MATCHING PATTERN "*.h")
  install(EXPORT CorvaneTestingTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_INSTALL_CMAKEDIR})
endif()

# The package: the exported targets, and CorvaneConfig.cmake with the
# functions that build and test a module.
install(EXPORT CorvaneTargets NAMESPACE Corvane:: DESTINATION ${CORVANE_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/CorvaneConfig.cmake
  INSTALL_DESTINATION ${CORVANE_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_BINDIR CORVANE_INSTALL_MODULEDIR CORVANE_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/CorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/CorvaneConfig.cmake ${CMAKE_BINARY_DIR}/package/CorvaneConfigVersion.cmake
              ${CMAKE_SOURCE_DIR}/cmake/CorvaneRunTest.cmake
        DESTINATION ${CORVANE_INSTALL_CMAKEDIR})

# The archive of the installation tree: `cpack --config build/CPackConfig.cmake`
# (or scripts/package.sh) writes Corvane-VERSION-Linux.tar.gz.
set(CPACK_PACKAGE_NAME Corvane)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Corvane vessel modules, the stand-in host and the corvane command")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR TGZ)
include(CPack)
