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

# The number of line ends in text.
function(tavro_count_lines out text)
    string(REGEX REPLACE "[^\n]+" "" ends "${text}")
    string(LENGTH "${ends}" count)
    set(${out} ${count} PARENT_SCOPE)
endfunction()

# Undoes the masks under which lines of the list went through CMake's list
# syntax.
function(tavro_unmask out line)
    string(REPLACE "@B" "\\" line "${line}")
    string(REPLACE "@R" "]" line "${line}")
    string(REPLACE "@L" "[" line "${line}")
    string(REPLACE "@S" ";" line "${line}")
    string(REPLACE "@A" "@" line "${line}")
    set(${out} "${line}" PARENT_SCOPE)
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

    file(READ "${list_file}" text)
    string(REPLACE "\r" "" text "${text}")
    string(REGEX REPLACE "\n$" "" text "${text}")
    if(text STREQUAL "")
        message(FATAL_ERROR "Deployment ${dir}: songs.txt lists no song.")
    endif()
    set(padded "\n${text}\n")
    string(FIND "${padded}" "\n\n" blank)
    if(NOT blank EQUAL -1)
        math(EXPR blank "${blank} + 1")
        string(SUBSTRING "${padded}" 0 ${blank} before)
        tavro_count_lines(line_number "${before}")
        message(FATAL_ERROR "Deployment ${dir}: songs.txt line ${line_number} is empty.")
    endif()

    # One pass, each line looked up by name among the variables of this scope
    # (a hash table), so 100,000 lines take seconds. Characters that CMake's
    # list syntax would take ("@" first, so that the masks stay unambiguous)
    # are masked while the text is split into lines.
    string(REPLACE "@" "@A" masked "${text}")
    string(REPLACE ";" "@S" masked "${masked}")
    string(REPLACE "[" "@L" masked "${masked}")
    string(REPLACE "]" "@R" masked "${masked}")
    string(REPLACE "\\" "@B" masked "${masked}")
    string(REPLACE "\n" ";" lines "${masked}")
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(DEFINED "tavro_line_${line}")
            tavro_unmask(entry "${line}")
            message(FATAL_ERROR "Deployment ${dir}: songs.txt line ${line_number} "
                                "repeats line ${tavro_line_${line}}: \"${entry}\".")
        endif()
        set("tavro_line_${line}" ${line_number})
    endforeach()

    # The entries as C++ string literals, one per line, made from the whole
    # text at once.
    tavro_cxx_literal(entries "${text}")
    string(REPLACE "\n" "\",\n        \"" entries "${entries}")
    set(entries "        ${entries},\n")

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
    message(STATUS "Deployment ${dir}: ${line_number} songs from ${base_url}")
    configure_file("${CMAKE_SOURCE_DIR}/cmake/BuiltInDeployment.cpp.in" "${out_cpp}" @ONLY)
endfunction()
