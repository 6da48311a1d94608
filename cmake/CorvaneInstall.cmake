# The installation tree (`cmake --install build --prefix DIR`), the CMake
# package through which outside modules are built against it
# (`find_package(Corvane)`), and its archive (`cpack`, see
# docs/writing-a-module.md and scripts/package.sh).
#
#   bin/corvane                      the command; finds the host library
#                                    through its RPATH ($ORIGIN/../lib)
#   lib/libcorvanehost.so            the host library
#   lib/corvane/Modules/NAME.so      the module libraries, where corvane
#                                    looks by default (../lib/corvane/Modules)
#   lib/corvane/Modules/Plugin/      the stand-in sound library
#   share/corvane/Config, Meshes, Scenarios
#                                    the example installation tree (--root)
#   include/corvane.h, include/corvane/
#                                    the host interface
#   include/corvane/frame/           the module frame's headers
#   share/corvane-frame/             the module frame's sources, compiled
#                                    into each outside module
#   lib/cmake/Corvane/               CorvaneConfig.cmake and its version file
#   share/doc/corvane/               README.md, docs/ and example-module/
#
# The paths are fixed, relative to the prefix: corvane finds the modules by
# the path relative to itself, so the tree can be copied anywhere.
include(CMakePackageConfigHelpers)

set(CORVANE_INSTALL_BINDIR bin)
set(CORVANE_INSTALL_LIBDIR lib)
set(CORVANE_INSTALL_MODULEDIR lib/corvane/Modules)
set(CORVANE_INSTALL_DATADIR share/corvane)
set(CORVANE_INSTALL_INCLUDEDIR include)
set(CORVANE_INSTALL_FRAMEDIR share/corvane-frame)
set(CORVANE_INSTALL_DOCDIR share/doc/corvane)
set(CORVANE_INSTALL_CMAKEDIR lib/cmake/Corvane)

# The command and the host library. Both find what they link against
# relative to themselves, so the tree still runs after it is copied.
set_target_properties(corvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${CORVANE_INSTALL_LIBDIR}")
install(TARGETS corvane RUNTIME DESTINATION ${CORVANE_INSTALL_BINDIR})
install(TARGETS corvanehost LIBRARY DESTINATION ${CORVANE_INSTALL_LIBDIR})

# The module libraries (not the tests' probe modules).
get_property(corvane_installed_modules GLOBAL PROPERTY CORVANE_MODULES)
list(FILTER corvane_installed_modules EXCLUDE REGEX "^Probe")
if(corvane_installed_modules)
  set_target_properties(${corvane_installed_modules} PROPERTIES INSTALL_RPATH "$ORIGIN/../..")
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
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CORVANE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CORVANE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md")
# The example of a module built outside Corvane (docs/writing-a-module.md).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tests/package/outside-module/ DESTINATION ${CORVANE_INSTALL_DOCDIR}/example-module)

# The host interface and the module frame. The frame's sources are the
# module_frame object library's, compiled into every outside module as
# they are into ours (its library entry runs from a static constructor, so
# it must be part of the module itself).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host-interface/ DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_SOURCE_DIR}/frame/module_frame.h ${CMAKE_SOURCE_DIR}/frame/guarded_vessel.h
              ${CMAKE_SOURCE_DIR}/frame/library_entry.h ${CMAKE_SOURCE_DIR}/platform/linux/host_keyboard.h
              ${CMAKE_SOURCE_DIR}/platform/platform.h
        DESTINATION ${CORVANE_INSTALL_INCLUDEDIR}/corvane/frame)
get_target_property(corvane_frame_sources module_frame SOURCES)
set(CORVANE_FRAME_SOURCE_NAMES "")
foreach(source IN LISTS corvane_frame_sources)
  if(NOT IS_ABSOLUTE "${source}")
    set(source ${CMAKE_SOURCE_DIR}/frame/${source})
  endif()
  install(FILES ${source} DESTINATION ${CORVANE_INSTALL_FRAMEDIR})
  get_filename_component(name "${source}" NAME)
  list(APPEND CORVANE_FRAME_SOURCE_NAMES ${name})
endforeach()

# The package configuration.
set(CORVANE_HOST_LIBRARY_NAME ${CMAKE_SHARED_LIBRARY_PREFIX}corvanehost${CMAKE_SHARED_LIBRARY_SUFFIX})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/CorvaneConfig.cmake.in
  ${CMAKE_BINARY_DIR}/package/CorvaneConfig.cmake
  INSTALL_DESTINATION ${CORVANE_INSTALL_CMAKEDIR}
  PATH_VARS CORVANE_INSTALL_BINDIR CORVANE_INSTALL_LIBDIR CORVANE_INSTALL_MODULEDIR CORVANE_INSTALL_DATADIR
            CORVANE_INSTALL_INCLUDEDIR CORVANE_INSTALL_FRAMEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/CorvaneConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/CorvaneConfig.cmake ${CMAKE_BINARY_DIR}/package/CorvaneConfigVersion.cmake
        DESTINATION ${CORVANE_INSTALL_CMAKEDIR})

# The archive of the installation tree: `cpack --config build/CPackConfig.cmake`
# (or scripts/package.sh) writes Corvane-VERSION-Linux.tar.gz.
set(CPACK_PACKAGE_NAME Corvane)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Corvane vessel modules, the stand-in host and the corvane command")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR TGZ)
include(CPack)
