# add_vessel_module(NAME SOURCES ... EXPORTS ... [LIBRARIES ...])
#
# A vessel module library: a shared library named exactly NAME (no "lib"),
# built against the host interface and the module frame, that exports the
# listed entry points and nothing else.
function(add_vessel_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXPORTS;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES} $<TARGET_OBJECTS:module_frame>)
  target_link_libraries(${name} PRIVATE host_interface corvanehost module_frame_headers ${ARG_LIBRARIES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CORVANE_MODULE_DIR})
  if(NOT WIN32)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    set(body "{\n  global:\n")
    foreach(symbol IN LISTS ARG_EXPORTS)
      string(APPEND body "    ${symbol};\n")
    endforeach()
    string(APPEND body "  local: *;\n};\n")
    file(WRITE ${script} "${body}")
    target_link_options(${name} PRIVATE "LINKER:--version-script=${script}")
    # Every symbol resolved at link time, except in the fuzz build, where
    # the sanitizers' runtime lives in the executable (clang links it
    # statically).
    if(NOT CORVANE_FUZZ)
      target_link_options(${name} PRIVATE "LINKER:--no-undefined")
    endif()
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
  else()
    # NAME.dll: the export table is the module definition file's list, under
    # the plain names (--kill-at drops any @n that a __stdcall name would
    # carry); the C++ runtime is linked in (see the toolchain files).
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
    set(body "LIBRARY ${name}.dll\nEXPORTS\n")
    foreach(symbol IN LISTS ARG_EXPORTS)
      string(APPEND body "    ${symbol}\n")
    endforeach()
    file(WRITE ${def} "${body}")
    target_sources(${name} PRIVATE ${def})
    target_link_options(${name} PRIVATE "LINKER:--kill-at")
  endif()
  # The entry points it must export, for scripts/check-dll-exports.sh.
  set_target_properties(${name} PROPERTIES CORVANE_EXPORTS "${ARG_EXPORTS}")
  set_property(GLOBAL APPEND PROPERTY CORVANE_MODULES ${name})
endfunction()
