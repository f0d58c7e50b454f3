# The mathematical functions (sin, exp, pow and the rest) come from musl's
# libm, linked into every program, module and test of the project instead of
# the shared libm.so.6 of the C library:
#
# - loading libm.so.6 took about a tenth of the time of every start of the
#   dialogue, more than all the program's own work before its first prompt;
#   its static archive cannot go into a program that uses the shared C
#   library (its functions are chosen at load time from the processor);
# - the page's build (Emscripten) has musl's libm too, so the program and
#   the page compute the same numbers to the last bit.
#
# The objects are taken out of musl's static C library (Debian's musl-dev)
# once, at configure time: the functions the code calls and the helpers they
# call in turn. musl's mathematical functions set no errno and need nothing of
# its C library but memcpy and the stack protector's __stack_chk_fail, which
# the program's own C library provides. A function that is missing here is
# taken from libm.so.6 again, which real.maths_are_linked_in catches.
if(EMSCRIPTEN)
    return()
endif()

string(REPLACE "-gnu" "-musl" kyvadlo_musl_triplet "${CMAKE_LIBRARY_ARCHITECTURE}")
find_file(KYVADLO_MUSL_LIBC libc.a
          PATHS /usr/lib/${kyvadlo_musl_triplet} /usr/lib/musl/lib
          NO_DEFAULT_PATH)
if(NOT KYVADLO_MUSL_LIBC)
    message(FATAL_ERROR "musl's static C library (libc.a) is missing: install the Debian package "
                        "musl-dev (tools/install-deps build)")
endif()

set(kyvadlo_maths_members
    # What the code and the C++ run time call.
    atan atan2 ceil cos exp expm1 fesetround floor fmax fmin fmod frexp hypot ldexp
    llround log log10 lround modf nearbyint nextafter pow round sin sincos sqrt trunc
    # What those call, fegetround among them (fenv).
    __cos __math_divzero __math_invalid __math_oflow __math_uflow __math_xflow __rem_pio2
    __rem_pio2_large __sin exp_data fabs fenv log_data pow_data rint scalbn)

set(kyvadlo_maths_dir ${CMAKE_BINARY_DIR}/maths)
set(kyvadlo_maths_files ${kyvadlo_maths_members})
list(TRANSFORM kyvadlo_maths_files APPEND .lo)
set(kyvadlo_maths_objects ${kyvadlo_maths_files})
list(TRANSFORM kyvadlo_maths_objects PREPEND ${kyvadlo_maths_dir}/)
file(REMOVE_RECURSE ${kyvadlo_maths_dir})
file(MAKE_DIRECTORY ${kyvadlo_maths_dir})
execute_process(COMMAND ${CMAKE_AR} x ${KYVADLO_MUSL_LIBC} ${kyvadlo_maths_files}
                WORKING_DIRECTORY ${kyvadlo_maths_dir}
                RESULT_VARIABLE kyvadlo_maths_result
                ERROR_VARIABLE kyvadlo_maths_error)
# ar says "no entry" of a missing member but still ends with 0.
foreach(object IN LISTS kyvadlo_maths_objects)
    if(NOT EXISTS ${object})
        set(kyvadlo_maths_result 1)
    endif()
endforeach()
if(NOT kyvadlo_maths_result EQUAL 0)
    message(FATAL_ERROR "cannot take the mathematical functions out of ${KYVADLO_MUSL_LIBC}: "
                        "${kyvadlo_maths_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KYVADLO_MUSL_LIBC})

# Linked as objects, not as an archive, so that every function is there
# before the C++ run time's own calls are resolved (its number reading
# calls fesetround); the link leaves out what no one calls.
add_library(kyvadlo_maths OBJECT IMPORTED GLOBAL)
set_target_properties(kyvadlo_maths PROPERTIES IMPORTED_OBJECTS "${kyvadlo_maths_objects}")
