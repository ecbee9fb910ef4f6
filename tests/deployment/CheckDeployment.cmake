# Ill-formed deployment folders must stop the configure step with a message
# that names the fault and the entry; a well-formed one must pass.
# Usage: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P CheckDeployment.cmake

# deployment(name songs base [ca]) writes a folder; ca "" means no ca.txt.
function(deployment name songs base)
    set(dir "${WORK_DIR}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    if(NOT songs STREQUAL "<none>")
        file(WRITE "${dir}/songs.txt" "${songs}")
    endif()
    file(WRITE "${dir}/base-url.txt" "${base}\n")
    if(ARGC GREATER 3)
        file(WRITE "${dir}/ca.txt" "${ARGV3}\n")
    endif()
endfunction()

# expect(name result regex): reads the folder and checks the outcome.
function(expect name result regex)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DDIR=${WORK_DIR}/${name}" "-DOUT=${WORK_DIR}/${name}.cpp"
                -P "${CMAKE_CURRENT_LIST_DIR}/ReadOne.cmake"
        WORKING_DIRECTORY "${SOURCE_DIR}"
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
    if(result STREQUAL "fails" AND code EQUAL 0)
        message(SEND_ERROR "${name}: accepted, should have failed")
    elseif(result STREQUAL "passes" AND NOT code EQUAL 0)
        message(SEND_ERROR "${name}: failed: ${said}")
    elseif(NOT said MATCHES "${regex}")
        message(SEND_ERROR "${name}: message does not match \"${regex}\": ${said}")
    else()
        message(STATUS "${name}: ok")
    endif()
endfunction()

# expect_made(name regex what): the source made from the folder matches regex.
function(expect_made name regex what)
    file(READ "${WORK_DIR}/${name}.cpp" made)
    if(NOT made MATCHES "${regex}")
        message(SEND_ERROR "${name}: ${what} did not come through whole")
    endif()
endfunction()

set(ca "${SOURCE_DIR}/var/demo/tls/ca.pem")
set(base "https://127.0.0.1:48443/songs/")

deployment(good "A - One.mp3\nodd;name [x].mp3\n" "${base}" "${ca}")
expect(good passes "2 songs from https://127.0.0.1:48443/songs/")
expect_made(good "\"odd;name \\[x\\].mp3\"," "the entry with ; and [ ]")

deployment(no-list "<none>" "${base}")
expect(no-list fails "songs.txt is missing")

deployment(empty-list "" "${base}")
expect(empty-list fails "songs.txt lists no song")

deployment(blank-line "a.mp3\n\nb.mp3\n" "${base}")
expect(blank-line fails "songs.txt line 2 is empty")

deployment(duplicate "a.mp3\nb [1];c.mp3\nb [1];c.mp3\n" "${base}")
expect(duplicate fails "songs.txt line 3 repeats line 2: \"b \\[1\\];c.mp3\"")

# Characters that CMake's list and variable syntax would take stay plain text:
# look-alikes of the masks are not duplicates, and a line ending in a
# backslash does not swallow the line after it.
deployment(look-alikes "a;b.mp3\na@Sb.mp3\na@Ab.mp3\na@b.mp3\nend\\\nnext.mp3\n\${x} {y}.mp3\n" "${base}")
expect(look-alikes passes "7 songs from")
expect_made(look-alikes "\"end\\\\\\\\\",\n +\"next.mp3\"," "the entry ending in a backslash")

deployment(far-duplicate "x.mp3\n\${a} [b.mp3\nc}.mp3\nd\\.mp3\nc}.mp3\n" "${base}")
expect(far-duplicate fails "songs.txt line 5 repeats line 3: \"c}.mp3\"")

deployment(backslash-duplicate "x.mp3\na\\[b;c]@S.mp3\ny.mp3\na\\[b;c]@S.mp3\n" "${base}")
expect(backslash-duplicate fails "line 4 repeats line 2: \"a\\\\\\[b;c\\]@S.mp3\"")

deployment(blank-first "\na.mp3\n" "${base}")
expect(blank-first fails "songs.txt line 1 is empty")

deployment(blank-last "a.mp3\nb.mp3\n\n" "${base}")
expect(blank-last fails "songs.txt line 3 is empty")

deployment(plain-http "a.mp3\n" "http://127.0.0.1/songs/")
expect(plain-http fails "https address ending in \"/\", not \"http://127.0.0.1/songs/\"")

deployment(no-slash "a.mp3\n" "https://127.0.0.1/songs")
expect(no-slash fails "https address ending in \"/\", not \"https://127.0.0.1/songs\"")

deployment(no-host "a.mp3\n" "https:///")
expect(no-host fails "not \"https:///\"")

deployment(ca-missing "a.mp3\n" "${base}" "${WORK_DIR}/nowhere.pem")
expect(ca-missing fails "the CA file .*nowhere.pem named in ca.txt cannot be read")

deployment(ca-folder "a.mp3\n" "${base}" "${WORK_DIR}")
expect(ca-folder fails "named in ca.txt cannot be read")

file(WRITE "${WORK_DIR}/not-a-cert.pem" "hello\n")
deployment(ca-not-pem "a.mp3\n" "${base}" "${WORK_DIR}/not-a-cert.pem")
expect(ca-not-pem fails "not-a-cert.pem is not a PEM certificate")
