# Fails when a file below FOLDER includes a path that contains "..": such an include steps
# around the area's include links and so around the layering. Also fails when the main
# frame's files (MainFrame*) and the application's (QuilvernApp*) reach each other's headers
# both ways, directly or through other headers of the folder: the application reaches the
# frame through its parts' headers (FrameParts.h), never through MainFrame.h, so the two
# never grow into one knot again. Touches STAMP when all is well.
#   cmake -DFOLDER=<folder> -DSTAMP=<file> -P CheckIncludes.cmake
cmake_policy(SET CMP0057 NEW)
file(GLOB_RECURSE files ${FOLDER}/*.h ${FOLDER}/*.cpp ${FOLDER}/*.c ${FOLDER}/*.rc)
set(found "")
foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\.[/\\\\]")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${file}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "Include a header by its area's path (\"area/file.h\"), never through \"..\":${found}")
endif()

# The headers of FOLDER that a file reaches through "area/..." includes, directly or not.
get_filename_component(area ${FOLDER} NAME)
function(reached_headers start out)
    set(queue ${start})
    set(seen "")
    while(queue)
        list(POP_FRONT queue current)
        file(STRINGS ${current} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${area}/[^\"]+\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[^\"]*\"${area}/([^\"]+)\".*$" "\\1" relative "${line}")
            set(header ${FOLDER}/${relative})
            if(EXISTS ${header} AND NOT header IN_LIST seen)
                list(APPEND seen ${header})
                list(APPEND queue ${header})
            endif()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The first file of the group that reaches a header of the other group, as "file -> header".
function(find_reach from_prefix to_prefix out)
    file(GLOB group ${FOLDER}/${from_prefix}*.h ${FOLDER}/${from_prefix}*.cpp)
    set(${out} "" PARENT_SCOPE)
    foreach(file IN LISTS group)
        reached_headers(${file} headers)
        foreach(header IN LISTS headers)
            get_filename_component(name ${header} NAME)
            if(name MATCHES "^${to_prefix}")
                set(${out} "${file} -> ${header}" PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
endfunction()

find_reach(MainFrame QuilvernApp frame_to_app)
find_reach(QuilvernApp MainFrame app_to_frame)
if(frame_to_app AND app_to_frame)
    message(FATAL_ERROR "The main frame's files and the application's include each other; the "
                        "application reaches the frame through FrameParts.h and its parts' headers:"
                        "\n  ${frame_to_app}\n  ${app_to_frame}")
endif()
file(TOUCH ${STAMP})
