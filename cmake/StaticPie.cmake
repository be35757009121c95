# One run of powermod as a script makes it (one calculation, redirected) is
# mostly the start of the process: the dynamic loader mapping libstdc++,
# libm and libgcc_s and resolving their symbols, and each library's own
# set-up. Linked as a static position-independent executable the program
# maps nothing more and relocates only itself, and still loads at a random
# address. POWERMOD_STATIC_PIE is on where the toolchain links one with the
# flags of this build and it runs, unwinding an exception as the program's
# end does (the sanitizers' runtimes link so but crash); off, the program
# is linked the ordinary way.
include(CheckCXXSourceRuns)
set(CMAKE_REQUIRED_FLAGS -fPIE)
set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
check_cxx_source_runs([[
#include <stdexcept>
int main() {
  try {
    throw std::runtime_error("end");
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}
]] POWERMOD_LINKS_STATIC_PIE)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
option(POWERMOD_STATIC_PIE "Link powermod as a static position-independent executable"
       ${POWERMOD_LINKS_STATIC_PIE})
if(POWERMOD_STATIC_PIE)
  # Every object of the program must be position-independent (the default of
  # Debian's compilers, made sure of here).
  add_compile_options(-fPIE)
endif()

# powermod_link_startup(TARGET): the link chosen above, for the program.
function(powermod_link_startup target)
  if(POWERMOD_STATIC_PIE)
    target_link_options(${target} PRIVATE -static-pie)
  endif()
endfunction()
