# rux_add_typelib(<target> <library.idl>)
#
# Generates the C++ of a type library description at build time into
# <build>/interfaces/<folder>/ (<folder> being the description's folder), so
# code includes "interfaces/<folder>/<Library>.h" and "<Library>Dispatch.h"
# (and "<Library>Proxies.h" for the proxies of objects in other processes),
# and builds the generated dispatch code as a static PIC library <target>
# linking ruxplatform. A library that imports another with importlib links
# that library's target: the one already added for it, or else the target
# named after its folder in lower case.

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

# The description files the library's generated code depends on: its folder's and
# those of the libraries it imports; and the targets of those libraries.
function(_rux_typelib_inputs idl descriptions_result targets_result)
    get_filename_component(folder ${idl} DIRECTORY)
    file(GLOB descriptions CONFIGURE_DEPENDS ${folder}/*.idl)
    set(imported_targets)
    file(STRINGS ${idl} import_lines REGEX "importlib[ \t]*\\([ \t]*\"[^\"]+\"")
    foreach(line IN LISTS import_lines)
        string(REGEX REPLACE ".*importlib[ \t]*\\([ \t]*\"([^\"]+)\".*" "\\1" imported "${line}")
        file(GLOB imported_descriptions CONFIGURE_DEPENDS ${folder}/../${imported}/*.idl)
        list(APPEND descriptions ${imported_descriptions})
        # A library not added yet is linked by its conventional target name,
        # its folder's name in lower case, so the order of adding is free.
        get_property(imported_target GLOBAL PROPERTY RUX_TYPELIB_TARGET_${imported})
        if(NOT imported_target)
            string(TOLOWER ${imported} imported_target)
        endif()
        list(APPEND imported_targets ${imported_target})
    endforeach()
    set(${descriptions_result} ${descriptions} PARENT_SCOPE)
    set(${targets_result} ${imported_targets} PARENT_SCOPE)
endfunction()

function(rux_add_typelib target idl)
    get_filename_component(idl ${idl} ABSOLUTE)
    get_filename_component(folder ${idl} DIRECTORY)
    get_filename_component(folder_name ${folder} NAME)
    _rux_typelib_name(${idl} library)
    _rux_typelib_inputs(${idl} descriptions imported_targets)

    set(out ${CMAKE_BINARY_DIR}/interfaces/${folder_name})
    set(generated ${out}/${library}.h ${out}/${library}Dispatch.h ${out}/${library}Dispatch.cpp
        ${out}/${library}Proxies.h ${out}/${library}Proxies.cpp)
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

    add_library(${target} STATIC ${out}/${library}Dispatch.cpp ${out}/${library}Proxies.cpp)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    add_dependencies(${target} ${target}_generated)
    target_link_libraries(${target} PUBLIC ruxplatform ${imported_targets})
    # The generated headers are included as "interfaces/<folder>/<Library>.h".
    target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR})
    set_property(GLOBAL PROPERTY RUX_TYPELIB_TARGET_${folder_name} ${target})
    set_property(TARGET ${target} PROPERTY RUX_TYPELIB_HEADERS ${out}/${library}.h ${out}/${library}Dispatch.h)
endfunction()

# rux_add_forwarders(<target> <library.idl> <Interface> <namespace::Class> <Class header>)
#
# For a class of <target> that implements <Interface> of an added type library:
# generates the declarations of the interface's members into
# <build>/interfaces/<folder>/<Interface>Members.inc, which the class's
# declaration includes, and builds into <target> the bodies of the members whose
# description says where they forward (<Interface>Forwarders.cpp).
function(rux_add_forwarders target idl interface class header)
    get_filename_component(idl ${idl} ABSOLUTE)
    get_filename_component(folder ${idl} DIRECTORY)
    get_filename_component(folder_name ${folder} NAME)
    _rux_typelib_inputs(${idl} descriptions imported_targets)

    set(members ${CMAKE_BINARY_DIR}/interfaces/${folder_name}/${interface}Members.inc)
    set(forwarders ${CMAKE_CURRENT_BINARY_DIR}/${interface}Forwarders.cpp)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${interface}Forwarders.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        BYPRODUCTS ${members} ${forwarders}
        COMMAND ${Python3_EXECUTABLE} ${RUX_TYPELIBGEN} --implement ${interface} --members ${members}
                --forwarders ${forwarders} --class ${class} --include ${header} ${idl}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${descriptions} ${RUX_TYPELIBGEN} ${RUX_TYPELIBGEN_SOURCES}
        COMMENT "Generating the ${interface} members of ${class}"
        VERBATIM)
    add_custom_target(${target}_${interface}_generated DEPENDS ${stamp})
    target_sources(${target} PRIVATE ${forwarders})
    add_dependencies(${target} ${target}_${interface}_generated)
endfunction()
