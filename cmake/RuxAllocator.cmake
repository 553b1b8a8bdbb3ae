# The program's heap holds hundreds of thousands of small objects made and
# freed together (tasks and their records, undo steps, texts of a document
# being read); mimalloc serves that pattern several times faster than the C
# library's allocator. The program, the programs that show it and the
# benchmarks link it, so that it replaces malloc for every module they load.
# The sanitizers and the fuzzer bring allocators of their own and keep them.
option(RUX_FAST_ALLOCATOR "Link the program and the benchmarks with mimalloc" ON)
if(RUX_FAST_ALLOCATOR AND NOT RUX_SANITIZE AND NOT RUX_FUZZ)
    find_package(mimalloc CONFIG QUIET)
    if(NOT TARGET mimalloc)
        message(WARNING "mimalloc was not found (Debian: libmimalloc-dev): the C library's allocator is used")
    endif()
endif()

# Makes target (an executable) use the program's allocator, when there is one
# (the target exists only where the rule above looked for it).
function(rux_use_program_allocator target)
    if(TARGET mimalloc)
        # Nothing in the program calls it by name: kept as a needed library all the same.
        target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed" mimalloc "-Wl,--pop-state")
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/ProgramAllocatorOptions.cpp)
    endif()
endfunction()
