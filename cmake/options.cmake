# Warnings, hardening and build options, applied to every target of the project.

# Position-independent executables, as the distribution builds them.
if(NOT EMSCRIPTEN)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/maths.cmake)

function(kyvadlo_set_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(KYVADLO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # g++ 12 at -O3 warns of an overlapping copy inside std::string's own
    # inlined replace ("a" + s), which cannot overlap; the warning stays on
    # for every other build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
    endif()
    # WebAssembly (make web) has no addresses, stack or relocations of its
    # own to harden; the program's ways out are exceptions, which Emscripten
    # catches only when asked to.
    if(EMSCRIPTEN)
        target_compile_options(${target} PRIVATE -fexceptions)
        target_link_options(${target} PRIVATE -fexceptions)
        return()
    endif()
    # Hardening: fortified libc calls (they need the optimiser), stack
    # protector, full RELRO with immediate binding.
    target_compile_options(${target} PRIVATE -fstack-protector-strong
                           $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
    # Each function and datum in a section of its own, so that a link can
    # leave out what no one calls (kyvadlo_set_start_up_options).
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    # Every program, module and test in C++ computes with the same
    # mathematical functions (maths.cmake); the benchmarks' C programs keep
    # the C library's.
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    if(type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$" AND sources MATCHES "\\.cpp(;|$)")
        target_link_libraries(${target} PRIVATE kyvadlo_maths)
    endif()
    if(KYVADLO_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# How the program and its modules are linked for a quick start: the C++ run
# time linked in (loading the shared one costs more than the whole dialogue;
# sanitizer builds keep it, their run time expects it), the relative
# relocations packed (the loader reads a few hundred bytes instead of a
# hundred kilobytes), and the code no one calls left out.
function(kyvadlo_set_start_up_options target)
    if(EMSCRIPTEN)
        return()
    endif()
    target_link_options(${target} PRIVATE -Wl,--gc-sections -Wl,-z,pack-relative-relocs)
    if(NOT KYVADLO_SANITIZE)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endfunction()

# A suite that cannot be built here for want of `what`: said at configure
# time, and with KYVADLO_REQUIRE_ALL_TESTS (as in CI) an error, so that no
# test is dropped without anyone noticing.
function(kyvadlo_suite_left_out suite what)
    if(KYVADLO_REQUIRE_ALL_TESTS)
        message(FATAL_ERROR "${suite} cannot be built without ${what} (KYVADLO_REQUIRE_ALL_TESTS is on)")
    endif()
    message(WARNING "${suite} left out for want of ${what}")
endfunction()
