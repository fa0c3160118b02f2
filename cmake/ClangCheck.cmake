# Compiles every source of the tree with clang, as the fuzz build does, up to
# the end of the front end (-fsyntax-only): code that only gcc accepts fails
# here rather than in the first fuzz build. tools/check-clang.sh runs it:
#   cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<folder> -DJOBS=<n> -P ClangCheck.cmake
# The tree is configured with clang as the fuzz build configures it, so the
# flags and the compiler checks are clang's own; each source is checked once,
# with the flags of the first target that builds it. Generated sources (moc
# and resource output) are left out: Qt's tools write them, and no source of
# ours includes one, so nothing needs building first. Warnings are the gcc
# build's to show. A second run in the same folder checks again only the
# sources whose text, or that of a header they read, changed.
cmake_minimum_required(VERSION 3.25)

find_program(CLANGXX NAMES clang++ clang++-19 clang++-18 clang++-17 clang++-16 clang++-15 clang++-14)
if(NOT CLANGXX)
  message("clang check skipped: no clang++ installed")
  return()
endif()
find_program(NINJA NAMES ninja ninja-build REQUIRED)
if(NOT JOBS)
  set(JOBS 2)
endif()

set(tree "${WORK_DIR}/tree")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${tree} -G Ninja -DCMAKE_CXX_COMPILER=${CLANGXX} -DQE_FUZZ=ON
          -DQE_BUILD_TESTS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  RESULT_VARIABLE configured
  OUTPUT_VARIABLE configure_output
  ERROR_VARIABLE configure_output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the tree does not configure with ${CLANGXX}:\n${configure_output}")
endif()

file(READ "${tree}/compile_commands.json" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")

# One build statement per source: clang runs in the source's own build
# folder with its flags, writes the headers it read for the next run and
# leaves a stamp.
set(rules [=[
rule syntax
  command = cd $dir && $compile -fsyntax-only -w -MD -MF $out.d -MT $out && touch $out
  depfile = $out.d
  deps = gcc
  description = clang $in
]=])
set(seen "")
set(checked 0)
foreach(i RANGE ${last})
  string(JSON file GET "${database}" ${i} file)
  string(JSON dir GET "${database}" ${i} directory)
  string(JSON command GET "${database}" ${i} command)
  cmake_path(IS_PREFIX tree "${file}" NORMALIZE generated)
  if(generated OR file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${file}")
  separate_arguments(args UNIX_COMMAND "${command}")
  list(POP_FRONT args)
  # Compile only: no object file.
  set(flags "")
  set(skip_next FALSE)
  foreach(arg IN LISTS args)
    if(skip_next)
      set(skip_next FALSE)
    elseif(arg STREQUAL "-o")
      set(skip_next TRUE)
    elseif(NOT arg STREQUAL "-c")
      # Quoted for the shell: a single quote closes, is escaped and reopens.
      string(REPLACE "'" "'\\''" arg "${arg}")
      string(APPEND flags " '${arg}'")
    endif()
  endforeach()
  # Ninja's own escapes: $ in values; $, space and colon in paths.
  string(REPLACE "$" "$$" flags "${flags}")
  string(REPLACE "$" "$$" dir "${dir}")
  string(REGEX REPLACE "([$ :])" "$\\1" source "${file}")
  string(REGEX REPLACE "([$ :])" "$\\1" stamp "${WORK_DIR}/stamps/${checked}.stamp")
  string(APPEND rules "build ${stamp}: syntax ${source}\n  dir = '${dir}'\n  compile = '${CLANGXX}'${flags}\n")
  math(EXPR checked "${checked} + 1")
endforeach()
file(MAKE_DIRECTORY "${WORK_DIR}/stamps")
file(WRITE "${WORK_DIR}/build.ninja" "${rules}")

message("clang check: ${checked} sources with ${CLANGXX}, ${JOBS} at a time")
execute_process(COMMAND ${NINJA} -C ${WORK_DIR} --quiet -j ${JOBS} -k 0 RESULT_VARIABLE compiled)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "clang check: clang does not compile the tree; each failed source is shown above")
endif()
message("clang check: every source compiles")
