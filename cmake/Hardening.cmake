# The hardening Debian's own packages get from dpkg-buildflags: checked
# buffer functions, stack protection, read-only relocations bound at start-up
# and position-independent programs. The project's builds and a plain
# "cmake && cmake --build" get it too, so that the package made by cpack is
# hardened without a packager's flags. A packager who passes dpkg-buildflags
# may keep this on (the flags agree) or turn it off.
option(VORLEK_HARDENING "Build with the distribution's hardening flags" ON)
if(NOT VORLEK_HARDENING)
    return()
endif()

# Every program is a position-independent executable (-pie at link time,
# where the compiler does not make one already).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE vorlek_pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "The linker makes no position-independent programs: ${vorlek_pie_output}")
endif()

add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# _FORTIFY_SOURCE checks only where the compiler optimises, and it is left
# out where the flags given already choose a level (dpkg-buildflags passes
# its own, and a second, different one only adds a redefinition warning) or
# where the sanitizers check the same calls themselves and the checked
# variants would hide them from AddressSanitizer.
string(TOUPPER "${CMAKE_BUILD_TYPE}" vorlek_build_type)
set(vorlek_given_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${vorlek_build_type}}")
if(NOT vorlek_given_flags MATCHES "_FORTIFY_SOURCE" AND NOT vorlek_given_flags MATCHES "-fsanitize=")
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=3>)
endif()
