# rux_add_typelib(<target> <library.idl>)
#
# Generates the C++ of a type library description at build time into
# <build>/interfaces/<folder>/ (<folder> being the description's folder), so
# code includes "interfaces/<folder>/<Library>.h" and "<Library>Dispatch.h",
# and builds the generated dispatch code as a static PIC library <target>
# linking ruxplatform. A library that imports another with importlib links
# that library's target, which must be added first.

set(RUX_TYPELIBGEN ${CMAKE_SOURCE_DIR}/tools/typelibgen/typelibgen.py)
file(GLOB RUX_TYPELIBGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/typelibgen/typelib/*.py)

# The name after "library" in the description, which names the generated files.
function(_rux_typelib_name idl result)
    file(STRINGS ${idl} lines REGEX "^[ \t]*library[ \t]+[A-Za-z_][A-Za-z0-9_]*")
    if(NOT lines)
        message(FATAL_ERROR "${idl}: no 'library <Name>' line")
    endif()
    list(GET lines 0 line)
    string(REGEX REPLACE "^[ \t]*library[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" name "${line}")
    set(${result} ${name} PARENT_SCOPE)
endfunction()

function(rux_add_typelib target idl)
    get_filename_component(idl ${idl} ABSOLUTE)
    get_filename_component(folder ${idl} DIRECTORY)
    get_filename_component(folder_name ${folder} NAME)
    _rux_typelib_name(${idl} library)

    file(GLOB descriptions CONFIGURE_DEPENDS ${folder}/*.idl)
    set(imported_targets)
    file(STRINGS ${idl} import_lines REGEX "importlib[ \t]*\\([ \t]*\"[^\"]+\"")
    foreach(line IN LISTS import_lines)
        string(REGEX REPLACE ".*importlib[ \t]*\\([ \t]*\"([^\"]+)\".*" "\\1" imported "${line}")
        file(GLOB imported_descriptions CONFIGURE_DEPENDS ${folder}/../${imported}/*.idl)
        list(APPEND descriptions ${imported_descriptions})
        get_property(imported_target GLOBAL PROPERTY RUX_TYPELIB_TARGET_${imported})
        if(imported_target)
            list(APPEND imported_targets ${imported_target})
        endif()
    endforeach()

    set(out ${CMAKE_BINARY_DIR}/interfaces/${folder_name})
    set(generated ${out}/${library}.h ${out}/${library}Dispatch.h ${out}/${library}Dispatch.cpp)
    set(stamp ${out}/${library}.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        BYPRODUCTS ${generated}
        COMMAND ${Python3_EXECUTABLE} ${RUX_TYPELIBGEN} --out ${out} ${idl}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${descriptions} ${RUX_TYPELIBGEN} ${RUX_TYPELIBGEN_SOURCES}
        COMMENT "Generating the ${library} type library"
        VERBATIM)
    add_custom_target(${target}_generated DEPENDS ${stamp})

    add_library(${target} STATIC ${out}/${library}Dispatch.cpp)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    add_dependencies(${target} ${target}_generated)
    target_link_libraries(${target} PUBLIC ruxplatform ${imported_targets})
    # The generated headers are included as "interfaces/<folder>/<Library>.h".
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR})
    set_property(GLOBAL PROPERTY RUX_TYPELIB_TARGET_${folder_name} ${target})
    set_property(TARGET ${target} PROPERTY RUX_TYPELIB_HEADERS ${out}/${library}.h ${out}/${library}Dispatch.h)
endfunction()
