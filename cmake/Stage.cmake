# The staged program folder: programs are built straight into it and the suite's
# files are copied beside them, so build/stage is always the folder `make run`
# starts and the multi-process tests use.
set(TIDEWELL_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)
add_custom_target(stage ALL)

# tidewell_copy_files(<name> FOLDER <folder> FILES <file>...)
# A target <name> that keeps copies of the files in the folder, refreshed when they change.
function(tidewell_copy_files name)
    cmake_parse_arguments(ARG "" "FOLDER" "FILES" ${ARGN})
    set(outputs)
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(source ${file} ABSOLUTE)
        get_filename_component(file_name ${file} NAME)
        set(output ${ARG_FOLDER}/${file_name})
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
            DEPENDS ${source}
            COMMENT "Copying ${file_name} to ${ARG_FOLDER}")
        list(APPEND outputs ${output})
    endforeach()
    add_custom_target(${name} DEPENDS ${outputs})
endfunction()

# tidewell_stage_files(<name> DESTINATION <folder in stage> FILES <file>...)
function(tidewell_stage_files name)
    cmake_parse_arguments(ARG "" "DESTINATION" "FILES" ${ARGN})
    tidewell_copy_files(${name} FOLDER ${TIDEWELL_STAGE_DIR}/${ARG_DESTINATION} FILES ${ARG_FILES})
    add_dependencies(stage ${name})
endfunction()

# tidewell_program(<target> [DESTINATION <folder in stage>] [FILE_NAME <name>])
# Places a program in the program folder under the name the suite starts it by.
function(tidewell_program target)
    cmake_parse_arguments(ARG "" "DESTINATION;FILE_NAME" "" ${ARGN})
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${TIDEWELL_STAGE_DIR}/${ARG_DESTINATION})
    if(ARG_FILE_NAME)
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_FILE_NAME} SUFFIX "")
    endif()
    add_dependencies(stage ${target})
endfunction()
