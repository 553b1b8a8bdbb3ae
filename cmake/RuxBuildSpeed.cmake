# What keeps a whole build short on a small machine: a compiler cache that
# every checkout on the machine shares, unity builds and a fast linker. None of
# them changes what is compiled or how it is checked.

# The compiler cache. The source folder is its base, so paths inside the
# checkout are hashed relative to it and a clone in another folder hits what
# this one stored; __FILE__ is made relative for the same reason.
option(RUX_COMPILER_CACHE "Compile through ccache when it is installed" ON)
if(RUX_COMPILER_CACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(RUX_CCACHE ccache)
    if(RUX_CCACHE)
        set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true ${RUX_CCACHE})
        set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
        set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
        add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
    endif()
endif()

# Unity builds: each target's sources compiled in batches, so the heavy Qt,
# test and generated headers are read, and their inline code generated, once a
# batch. The batch files include their sources by paths relative to
# themselves, so a clone in another folder compiles the same text and hits the
# compiler cache. Sources that cannot share a batch (UnityAlone.cmake) compile
# alone. Called once every target exists.
option(RUX_UNITY_BUILD "Compile each target's sources in batches" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)
set(RUX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in a unity batch")

function(_rux_all_targets folder result)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS subfolders)
        _rux_all_targets(${subfolder} more)
        list(APPEND targets ${more})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Writes a batch file only when its text changes, so a new configure run
# rebuilds nothing.
function(_rux_write_unity_batch target file sources)
    get_filename_component(folder ${file} DIRECTORY)
    set(text "// Generated: the sources of ${target} compiled as one.\n")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative ${folder} ${source})
        string(APPEND text "#include \"${relative}\"\n")
    endforeach()
    if(EXISTS ${file})
        file(READ ${file} old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE ${file} "${text}")
    endif()
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    # Classes of one source that use another's anonymous namespace are not a
    # header's fault here, which is all that warning is about.
    set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
                                COMPILE_OPTIONS -Wno-subobject-linkage)
endfunction()

function(_rux_unity_target target)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceFolder ${target} SOURCE_DIR)
    get_target_property(binaryFolder ${target} BINARY_DIR)
    set(batches ${binaryFolder}/CMakeFiles/${target}.dir/unity)
    set(batch)
    set(index 0)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
            continue()
        endif()
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${sourceFolder})
        file(RELATIVE_PATH fromRoot ${CMAKE_SOURCE_DIR} ${source})
        if(fromRoot IN_LIST RUX_UNITY_ALONE)
            continue()
        endif()
        # Generated sources, and sources compiled with settings of their own, stay alone.
        set(alone OFF)
        foreach(property GENERATED SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
                         INCLUDE_DIRECTORIES)
            get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
            if(value)
                set(alone ON)
            endif()
        endforeach()
        if(alone)
            continue()
        endif()
        list(APPEND batch ${source})
        list(LENGTH batch size)
        if(size EQUAL RUX_UNITY_BATCH_SIZE)
            _rux_write_unity_batch(${target} ${batches}/batch_${index}.cpp "${batch}")
            math(EXPR index "${index} + 1")
            set(batch)
        endif()
    endforeach()
    list(LENGTH batch size)
    if(size GREATER 1)
        _rux_write_unity_batch(${target} ${batches}/batch_${index}.cpp "${batch}")
    endif()
endfunction()

function(rux_unity_build)
    if(NOT RUX_UNITY_BUILD)
        return()
    endif()
    _rux_all_targets(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        _rux_unity_target(${target})
    endforeach()
endfunction()

# The LLVM linker, when installed, links the sanitizer builds' large programs
# several times faster than the default one.
option(RUX_FAST_LINKER "Link with lld when it is installed" ON)
if(RUX_FAST_LINKER)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld RUX_HAVE_LLD)
    if(RUX_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
