# Fails when a file below FOLDER includes a path that contains "..": such an include steps
# around the area's include links and so around the layering. Touches STAMP when all is well.
#   cmake -DFOLDER=<folder> -DSTAMP=<file> -P CheckIncludes.cmake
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
file(TOUCH ${STAMP})
