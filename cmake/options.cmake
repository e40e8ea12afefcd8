# The build options of every target of ours: the warnings, -Werror under BREKO_WERROR (./test on
# CI), the sanitizers under BREKO_SANITIZE, otherwise the hardening Debian's checker looks for.
# breko_set_options(TARGET) sets them on one target; the top directory applies it to all targets
# its folders define once they are all read, so that no folder can forget it.

function(breko_set_options target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wmissing-declarations)
  if(BREKO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BREKO_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(NOT BREKO_FUZZ AND NOT EMSCRIPTEN)
    # Debian's gcc already gives PIE and -z relro; _FORTIFY_SOURCE needs the optimiser.
    target_compile_options(${target} PRIVATE
      -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
  endif()
endfunction()

# breko_set_options on every target defined in DIR and the folders below it.
function(breko_set_options_below dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    breko_set_options(${target})
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    breko_set_options_below(${folder})
  endforeach()
endfunction()
