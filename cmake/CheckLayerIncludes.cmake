# Checks that the platform layers include only downwards: the folders of each
# layer must not use the include paths of the layers above them.
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayerIncludes.cmake

set(violations "")

function(check_layer folders forbidden)
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE sources "${SOURCE_DIR}/platform/${folder}/*.h" "${SOURCE_DIR}/platform/${folder}/*.cpp")
        foreach(source IN LISTS sources)
            file(STRINGS "${source}" includes REGEX "^#include \"")
            foreach(line IN LISTS includes)
                foreach(prefix IN LISTS forbidden)
                    string(FIND "${line}" "\"${prefix}" found)
                    if(NOT found EQUAL -1)
                        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
                        string(APPEND violations "\n  ${shown}: ${line}")
                    endif()
                endforeach()
            endforeach()
        endforeach()
    endforeach()
    set(violations "${violations}" PARENT_SCOPE)
endfunction()

# Objects, automation types, files, registry, XML and zip stand below windows and drawing.
check_layer("com;oleaut;files;registry;xml;zip" "platform/win/;platform/gdi/;platform/spread/;common/;chart/")
# Windows and drawing stand below the spreadsheet control and everything of the program.
check_layer("win;gdi" "platform/spread/;common/;chart/")
check_layer("spread" "chart/")

if(violations)
    message(FATAL_ERROR "Includes that reach up a layer:${violations}")
endif()
