# Where the installation tree puts each part, by the GNU conventions
# (GNUInstallDirs: CMAKE_INSTALL_BINDIR, _LIBDIR, _INCLUDEDIR, _DATADIR,
# _MANDIR, _DOCDIR may be set on the command line), and the relative paths
# through which the installed parts find each other, so that the tree still
# runs after it is moved.
include(GNUInstallDirs)

set(CORVANE_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/corvane/Modules) # the module libraries
set(CORVANE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/corvane)          # Config/, Meshes/, Scenarios/
set(CORVANE_INSTALL_HEADERDIR ${CMAKE_INSTALL_INCLUDEDIR}/corvane)     # every header
set(CORVANE_INSTALL_FRAMEDIR ${CMAKE_INSTALL_DATADIR}/corvane-frame)   # the module frame's sources
set(CORVANE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Corvane)    # the CMake package

# The command finds the modules, and the command and the modules the host
# library, relative to themselves ($ORIGIN).
file(RELATIVE_PATH CORVANE_MODULES_FROM_BINDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CORVANE_INSTALL_MODULEDIR})
file(RELATIVE_PATH CORVANE_LIBDIR_FROM_BINDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
file(RELATIVE_PATH CORVANE_LIBDIR_FROM_MODULEDIR /prefix/${CORVANE_INSTALL_MODULEDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
