# Writes the version text that `breko --version` prints (cmake -P, at every build):
#   1.0.0 (git 1a2b3c4d5e6f)        built from a git checkout of this source tree
#   1.0.0 (git 1a2b3c4d5e6f-dirty)  ... with changes not committed
#   1.0.0                           built from a tree without git (a tarball)
# The file is rewritten only when its text changes, so an unchanged revision recompiles nothing.
# Inputs: SOURCE_DIR, VERSION, OUTPUT.
set(text "${VERSION}")
find_program(GIT git)
if(GIT)
  # The tree must be the top of its own checkout: a tarball unpacked inside another repository
  # must not print that repository's revision.
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE top_status ERROR_QUIET)
  if(top_status EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
  endif()
  if(top_status EQUAL 0 AND top STREQUAL source)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE revision_status ERROR_QUIET)
    if(revision_status EQUAL 0 AND revision)
      execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes RESULT_VARIABLE status_status ERROR_QUIET)
      if(status_status EQUAL 0 AND NOT changes STREQUAL "")
        string(APPEND revision "-dirty")
      endif()
      set(text "${VERSION} (git ${revision})")
    endif()
  endif()
endif()
set(content "// Generated at build time by cmake/version.cmake.\n#pragma once\n#define BREKO_VERSION_TEXT \"${text}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
