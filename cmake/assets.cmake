# Shipped data is built into KOVALT_SHARE_DIR, laid out as the user's folder is. Outputs are given relative to it.

function(kovalt_register_asset output)
    # A rule belongs to the folder that declares it, so each output gets a target there.
    string(MD5 id "${output}")
    add_custom_target(kovalt_asset_${id} DEPENDS ${KOVALT_SHARE_DIR}/${output})
    add_dependencies(kovalt_assets kovalt_asset_${id})
    set_property(GLOBAL APPEND PROPERTY KOVALT_ASSET_FILES ${KOVALT_SHARE_DIR}/${output})
    cmake_path(GET output PARENT_PATH folder)
    install(FILES ${KOVALT_SHARE_DIR}/${output} DESTINATION share/kovalt/${folder})
endfunction()

# kovalt_add_data_file(<folder or manifest> <output>)
# Builds one file with kovalt-data.
function(kovalt_add_data_file source output)
    cmake_path(ABSOLUTE_PATH source OUTPUT_VARIABLE manifest)
    if(IS_DIRECTORY ${manifest})
        cmake_path(APPEND manifest manifest.txt)
    endif()
    cmake_path(GET manifest PARENT_PATH folder)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})

    set(patterns ${folder}/*.csv)
    file(STRINGS ${manifest} references ENCODING UTF-8 REGEX "^ *(tables|content) *=")
    foreach(reference IN LISTS references)
        string(REGEX MATCH "^ *([a-z]+) *= *(.*[^ ])" matched "${reference}")
        if(CMAKE_MATCH_1 STREQUAL "tables")
            list(APPEND patterns ${folder}/${CMAKE_MATCH_2}/*.csv)
        else()
            list(APPEND patterns ${folder}/${CMAKE_MATCH_2})
        endif()
    endforeach()
    file(GLOB inputs CONFIGURE_DEPENDS ${patterns})

    add_custom_command(OUTPUT ${KOVALT_SHARE_DIR}/${output}
        COMMAND kovalt-data ${manifest} ${KOVALT_SHARE_DIR}/${output}
        DEPENDS kovalt-data ${manifest} ${inputs}
        COMMENT "Building ${output}"
        VERBATIM)
    kovalt_register_asset(${output})
endfunction()

# kovalt_add_plain_file(<file> <output>)
# Ships a file as it is.
function(kovalt_add_plain_file source output)
    cmake_path(ABSOLUTE_PATH source)
    add_custom_command(OUTPUT ${KOVALT_SHARE_DIR}/${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${KOVALT_SHARE_DIR}/${output}
        DEPENDS ${source}
        COMMENT "Copying ${output}"
        VERBATIM)
    kovalt_register_asset(${output})
endfunction()

# kovalt_add_workbook(<csv file> <sheet name> <output>)
# Writes the rows of a CSV file as an Excel workbook.
function(kovalt_add_workbook source sheet output)
    cmake_path(ABSOLUTE_PATH source)
    add_custom_command(OUTPUT ${KOVALT_SHARE_DIR}/${output}
        COMMAND kovalt-data --workbook ${source} ${sheet} ${KOVALT_SHARE_DIR}/${output}
        DEPENDS kovalt-data ${source}
        COMMENT "Building ${output}"
        VERBATIM)
    kovalt_register_asset(${output})
endfunction()

# kovalt_add_reports(<folder> <output folder>)
# Builds the report templates of all sources in the folder.
function(kovalt_add_reports source output)
    cmake_path(ABSOLUTE_PATH source)
    file(GLOB sources CONFIGURE_DEPENDS ${source}/*.xml)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/reports.stamp)

    add_custom_command(OUTPUT ${stamp}
        COMMAND kovalt-data --reports ${source} ${KOVALT_SHARE_DIR}/${output}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS kovalt-data ${sources}
        COMMENT "Building the report templates"
        VERBATIM)
    add_custom_target(kovalt_reports DEPENDS ${stamp})
    add_dependencies(kovalt_assets kovalt_reports)
    install(DIRECTORY ${KOVALT_SHARE_DIR}/${output} DESTINATION share/kovalt)
endfunction()

# kovalt_add_example(<folder>)
# Declares kovalt_example: the example project and the projects database that lists it. They are made from all the
# data declared so far, by entering them into the program's own model.
function(kovalt_add_example source)
    cmake_path(ABSOLUTE_PATH source)
    file(GLOB scripts CONFIGURE_DEPENDS ${source}/*.csv)
    get_property(assets GLOBAL PROPERTY KOVALT_ASSET_FILES)
    set(database ${KOVALT_SHARE_DIR}/Data/FirstProjects.dat)

    add_custom_command(OUTPUT ${database}
        COMMAND kovalt-data --example ${source} ${KOVALT_SHARE_DIR}
        DEPENDS kovalt-data ${scripts} ${assets}
        COMMENT "Building the example project"
        VERBATIM)
    add_custom_target(kovalt_example ALL DEPENDS ${database})
    add_dependencies(kovalt_example kovalt_assets)
    install(FILES ${database} DESTINATION share/kovalt/Data)
    install(DIRECTORY ${KOVALT_SHARE_DIR}/例题 DESTINATION share/kovalt)
endfunction()
