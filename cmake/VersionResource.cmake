# tidewell_version_resource(<target> DESCRIPTION <text>)
# Writes a program's version resource into it (platform/version_resource.h): the
# project's version, the product and maker names and the program's description,
# for the about box and whoever reads the program file.
set(TIDEWELL_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version_resource.cpp.in)
function(tidewell_version_resource target)
    cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
    set(TIDEWELL_FILE_DESCRIPTION ${ARG_DESCRIPTION})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource.cpp)
    configure_file(${TIDEWELL_VERSION_TEMPLATE} ${source} @ONLY)
    target_sources(${target} PRIVATE ${source})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
