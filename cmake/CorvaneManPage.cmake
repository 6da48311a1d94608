# Writes the manual page corvane.1 with help2man (cmake -P, at build time):
# the command's --help, and a section with each subcommand's --help.
#   -DHELP2MAN=help2man -DCORVANE=path/to/corvane -DVERSION=0.1.0 -DOUTPUT=corvane.1
execute_process(COMMAND ${CORVANE} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CORVANE} --help failed (${status})")
endif()

# The subcommands, as the help lists them: "  NAME  what it does".
string(FIND "${help}" "Subcommands:" at)
string(SUBSTRING "${help}" ${at} -1 listed)
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" names "${listed}")
set(section "[SUBCOMMANDS]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  execute_process(COMMAND ${CORVANE} ${name} --help OUTPUT_VARIABLE text)
  # Preformatted roff: backslashes escaped, no line taken for a request,
  # and the command by its name rather than the build's path.
  string(REPLACE "${CORVANE}" "corvane" text "${text}")
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(APPEND section ".SS \"corvane ${name}\"\n.nf\n${text}.fi\n")
endforeach()
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(WRITE ${folder}/subcommands.h2m "${section}")

execute_process(COMMAND ${HELP2MAN} --no-info --no-discard-stderr --version-string=${VERSION}
  "--name=run Corvane vessel modules in the stand-in host" --include=${folder}/subcommands.h2m
  --output=${OUTPUT} ${CORVANE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed (${status})")
endif()
