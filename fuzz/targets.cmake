# The fuzz targets, the one list of them: the fuzzing build
# (fuzz/CMakeLists.txt), the replay of their corpora in the ordinary tests
# (tests/reliability) and fuzz/run, which reads what the fuzzing build writes
# of it, all take it from here. Each is fuzz/<name>_fuzz.cpp with its
# helpers, the library it tests, the longest input it is given and its
# dictionary, if any.
set(KYVADLO_FUZZ_TARGETS numbers parameter_file keys console_writer command_line measurement_file
    tracked_swing)

set(KYVADLO_FUZZ_MAX_LEN_numbers 4096)
set(KYVADLO_FUZZ_MAX_LEN_parameter_file 16384)
set(KYVADLO_FUZZ_MAX_LEN_keys 4096)
set(KYVADLO_FUZZ_MAX_LEN_console_writer 4096)
set(KYVADLO_FUZZ_MAX_LEN_command_line 1024)
set(KYVADLO_FUZZ_MAX_LEN_measurement_file 8192)
set(KYVADLO_FUZZ_MAX_LEN_tracked_swing 8192)

set(KYVADLO_FUZZ_DICT_numbers numbers.dict)
set(KYVADLO_FUZZ_DICT_parameter_file numbers.dict)
set(KYVADLO_FUZZ_DICT_keys keys.dict)
set(KYVADLO_FUZZ_DICT_command_line command_line.dict)
set(KYVADLO_FUZZ_DICT_measurement_file measurement_file.dict)
set(KYVADLO_FUZZ_DICT_tracked_swing measurement_file.dict)

set(KYVADLO_FUZZ_LIBS_numbers kyvadlo_text)
set(KYVADLO_FUZZ_LIBS_parameter_file kyvadlo_storage)
set(KYVADLO_FUZZ_LIBS_keys kyvadlo_console_testing kyvadlo_texts)
set(KYVADLO_FUZZ_LIBS_console_writer kyvadlo_console_testing)
set(KYVADLO_FUZZ_LIBS_command_line kyvadlo_cli)
set(KYVADLO_FUZZ_LIBS_measurement_file kyvadlo_cli)
set(KYVADLO_FUZZ_LIBS_tracked_swing kyvadlo_analysis)

set(KYVADLO_FUZZ_HELPERS_keys ConsoleRig.cpp TerminalCheck.cpp)
set(KYVADLO_FUZZ_HELPERS_console_writer ConsoleRig.cpp TerminalCheck.cpp)

# An executable `target` of the fuzz target `name`, with `ARGN` as further
# sources (the driver: libFuzzer's, or the replay main).
function(kyvadlo_fuzz_executable target name)
    set(sources ${PROJECT_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
    foreach(helper IN LISTS KYVADLO_FUZZ_HELPERS_${name})
        list(APPEND sources ${PROJECT_SOURCE_DIR}/fuzz/${helper})
    endforeach()
    add_executable(${target} ${sources} ${ARGN})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${KYVADLO_FUZZ_LIBS_${name}})
    kyvadlo_set_options(${target})
endfunction()
