# Reads the deployment folder named by TAVRO_DEPLOYMENT, stops the configure
# step on any fault with a message naming it, and writes the C++ source that
# builds it into the program.
#
# A deployment folder holds songs.txt (one file name per line, catalogue
# order), base-url.txt (the song server's https base address, ending in "/")
# and, optionally, ca.txt (the path of a CA certificate to trust, relative to
# the source tree unless absolute).

# A C++ string literal holding text, whatever characters it has.
function(tavro_cxx_literal out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(tavro_read_deployment dir out_cpp)
    if(NOT IS_ABSOLUTE "${dir}")
        set(dir "${CMAKE_SOURCE_DIR}/${dir}")
    endif()
    set(list_file "${dir}/songs.txt")
    set(url_file "${dir}/base-url.txt")
    foreach(required IN ITEMS "${list_file}" "${url_file}")
        if(NOT EXISTS "${required}")
            message(FATAL_ERROR "Deployment ${dir}: ${required} is missing.")
        endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}" "${url_file}")

    # Brackets and semicolons would be taken as CMake list syntax: mask them
    # while the text is split into lines.
    file(READ "${list_file}" text)
    string(REPLACE ";" "@TAVRO_SC@" text "${text}")
    string(REPLACE "[" "@TAVRO_LB@" text "${text}")
    string(REPLACE "]" "@TAVRO_RB@" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REGEX REPLACE "\n$" "" text "${text}")
    if(text STREQUAL "")
        message(FATAL_ERROR "Deployment ${dir}: songs.txt lists no song.")
    endif()
    string(REPLACE "\n" ";" lines "${text}")

    set(entries "")
    set(seen "")
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        string(REPLACE "@TAVRO_SC@" ";" entry "${line}")
        string(REPLACE "@TAVRO_LB@" "[" entry "${entry}")
        string(REPLACE "@TAVRO_RB@" "]" entry "${entry}")
        if(line STREQUAL "")
            message(FATAL_ERROR "Deployment ${dir}: songs.txt line ${line_number} is empty.")
        endif()
        list(FIND seen "${line}" earlier)
        if(NOT earlier EQUAL -1)
            math(EXPR earlier "${earlier} + 1")
            message(FATAL_ERROR "Deployment ${dir}: songs.txt line ${line_number} "
                                "repeats line ${earlier}: \"${entry}\".")
        endif()
        list(APPEND seen "${line}")
        tavro_cxx_literal(literal "${entry}")
        string(APPEND entries "        ${literal},\n")
    endforeach()

    file(STRINGS "${url_file}" base_url LIMIT_COUNT 1)
    string(STRIP "${base_url}" base_url)
    if(NOT base_url MATCHES "^https://[^/]+/(.*/)?$")
        message(FATAL_ERROR "Deployment ${dir}: base-url.txt must hold an https address "
                            "ending in \"/\", not \"${base_url}\".")
    endif()

    set(ca_file "")
    if(EXISTS "${dir}/ca.txt")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}/ca.txt")
        file(STRINGS "${dir}/ca.txt" ca_file LIMIT_COUNT 1)
        string(STRIP "${ca_file}" ca_file)
        if(NOT IS_ABSOLUTE "${ca_file}")
            set(ca_file "${CMAKE_SOURCE_DIR}/${ca_file}")
        endif()
        if(NOT EXISTS "${ca_file}" OR IS_DIRECTORY "${ca_file}")
            message(FATAL_ERROR "Deployment ${dir}: the CA file ${ca_file} named in ca.txt "
                                "cannot be read (for the demo, run scripts/setup.sh first).")
        endif()
        file(READ "${ca_file}" ca_text LIMIT 64)
        if(NOT ca_text MATCHES "-----BEGIN CERTIFICATE-----")
            message(FATAL_ERROR "Deployment ${dir}: the CA file ${ca_file} is not a PEM certificate.")
        endif()
    endif()

    tavro_cxx_literal(base_url_literal "${base_url}")
    tavro_cxx_literal(ca_file_literal "${ca_file}")
    list(LENGTH seen count)
    message(STATUS "Deployment ${dir}: ${count} songs from ${base_url}")
    configure_file("${CMAKE_SOURCE_DIR}/cmake/BuiltInDeployment.cpp.in" "${out_cpp}" @ONLY)
endfunction()
