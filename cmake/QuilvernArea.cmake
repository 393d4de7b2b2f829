# Each area of the program is one static library built from every source below its folder.
#   qv_area(NAME <target> DIR <folder> [DEPS <targets...>] [EXCLUDE <folders...>])
#
# An area sees only its own folder and the folders of the areas it depends on (directly or
# through them): its include path is a folder of links under the build folder, one link per
# visible area, so that an include pointing up the layers fails to compile. The program's
# resource ids (res/) are visible from the areas above the libraries in
# QV_AREAS_WITHOUT_PROGRAM_RESOURCES; those keep their ids in a res/ folder of their own.
#
# Two checks close what the include path leaves open (the layering checks, built with
# everything; `cmake --build build --target layering_checks` runs them alone):
# - no file of an area includes a path with "..", which would step around the links;
# - every header of an area compiles alone, with the area's own include path: a header that
#   leans on what its includer happened to include first fails here (QV_HEADER_CHECK below
#   narrows this to the headers that changed).
set(QV_AREAS_WITHOUT_PROGRAM_RESOURCES framework core kit controls)
set(QV_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
add_custom_target(layering_checks)

# Precompiled headers: the system headers that nearly every source file reads, parsed once
# per build instead of once per file. Only system headers go in, so that a source file that
# forgets one of the program's own headers still fails to compile; QV_PCH=OFF builds without.
# Boost.Regex stays out: a handful of files use it, and every other file would pay for loading it.
option(QV_PCH "Precompile the system headers most files include" ON)
set(QV_PCH_HEADERS <windows.h> <commctrl.h> <shellapi.h> <commdlg.h>
    <algorithm> <functional> <map> <memory> <string> <unordered_map> <vector>)
# The test programs' own code is built with light optimisation: the code under test keeps the
# program's, and the tests build in a fraction of the time.
set(QV_TEST_OPTIMIZATION -O1)

# Unity builds: each area library and test program compiles its sources in batches, one
# compiler run per batch, so that the program's own headers are read once per batch rather
# than once per file. File-local names (anonymous namespaces, statics) must therefore be
# unique within an area. The header check keeps one compiler run per header, as it must.
# QV_UNITY=OFF builds file by file, e.g. to see which file a warning comes from.
option(QV_UNITY "Build each area's sources in batches" ON)
set(QV_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per compiler run in a unity build")

# Builds target's C and C++ sources in batches when unity builds are on. The compiler takes
# a source file that a batch includes for a header, and warns of its classes that use a
# type of an anonymous namespace (test fixtures, classes nested in a header's class) as it
# would of a header's, whose classes every includer would define again; a batch includes
# each file once, so that warning is off for batches.
function(qv_unity target)
    if(QV_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH_SIZE})
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
endfunction()

# A target that only builds a precompiled header for others to reuse (REUSE_FROM): one header
# is built once, not once per library. Reusers must compile with the same options.
#   qv_pch_donor(<target> <headers...>)
function(qv_pch_donor name)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// builds the precompiled header only\n")
    add_library(${name} OBJECT ${source})
    foreach(header IN LISTS ARGN)
        target_precompile_headers(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${header}>)
    endforeach()
endfunction()

if(QV_PCH)
    qv_pch_donor(qv_pch_areas ${QV_PCH_HEADERS})
endif()

# The header check compiles most headers after a precompiled header that stands for exactly
# what the header reads first anyway, so nothing is hidden. A header's start is the chain of
# headers it begins with: its first directive (after #pragma once) includes Y1, whose first
# directive includes Y2, and so on. Compiling the header alone parses Y1 whole before
# anything else, so Y1's precompiled header (or Y2's, ...) may stand in for that part. Every
# header of the chain that begins at least QV_HEADER_PCH_MIN headers of an area gets a
# precompiled header of its own (built with its own area's include path: building it is
# itself a check that it compiles alone), and each header takes the first of its chain that
# has one. A header that begins otherwise compiles with nothing before it.
set(QV_HEADER_PCH_MIN 4)
set_property(GLOBAL PROPERTY QV_HEADER_PCH_DONORS "")

# The chain of headers that header begins with, as written ("area/file.h" or <file.h>).
function(qv_header_chain header out)
    set(chain "")
    set(path ${header})
    foreach(step RANGE 30)
        # Lines that are neither blank nor // comments; the first after #pragma once decides.
        file(STRINGS ${path} lines REGEX "^[ \t]*([^ \t/]|/[^/])")
        set(first "")
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^[ \t]*#[ \t]*pragma[ \t]+once")
                set(first "${line}")
                break()
            endif()
        endforeach()
        if(first MATCHES "^[ \t]*#[ \t]*include[ \t]*(<[^>]+>)")
            list(APPEND chain "${CMAKE_MATCH_1}")
        elseif(first MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"" AND EXISTS ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1})
            list(APPEND chain "${CMAKE_MATCH_1}")
            set(path ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1})
            continue()
        endif()
        break()
    endforeach()
    set(${out} "${chain}" PARENT_SCOPE)
endfunction()

# The donor target of the precompiled header of start ("area/file.h" or <file.h>), made on
# first use. A program header is read through the include links of its own area.
function(qv_header_pch_donor start out)
    string(MAKE_C_IDENTIFIER "${start}" id)
    set(donor qv_header_pch_${id})
    if(NOT TARGET ${donor})
        if(start MATCHES "^<")
            qv_pch_donor(${donor} ${start})
        else()
            qv_pch_donor(${donor} "\"${start}\"")
            string(REGEX REPLACE "/.*" "" area "${start}")
            target_include_directories(${donor} PRIVATE ${CMAKE_BINARY_DIR}/area-include/qv_${area})
        endif()
        set_property(GLOBAL APPEND PROPERTY QV_HEADER_PCH_DONORS "${start}")
    endif()
    set(${out} ${donor} PARENT_SCOPE)
endfunction()

# Which headers the header check compiles. ALL: every one. CHANGED: those that differ from
# QV_HEADER_CHECK_BASE (committed, staged, unstaged or new) and every header that includes
# one of them, directly or not; every header again when the build's own rules (CMake files)
# differ, or when git cannot tell. The check costs about a fifth of a clean build, and in a
# build on a branch whose base passed, only what changed can have broken; a build folder that
# lives on builds ALL only once anyway.
set(QV_HEADER_CHECK ALL CACHE STRING "Headers the header check compiles: ALL or CHANGED")
set_property(CACHE QV_HEADER_CHECK PROPERTY STRINGS ALL CHANGED)
set(QV_HEADER_CHECK_BASE main CACHE STRING "What CHANGED headers are compared with (a git revision)")

# The headers (full paths) the CHANGED header check compiles, or "ALL"; worked out once.
function(qv_changed_headers out)
    get_property(known GLOBAL PROPERTY QV_CHANGED_HEADERS SET)
    if(known)
        get_property(result GLOBAL PROPERTY QV_CHANGED_HEADERS)
        set(${out} "${result}" PARENT_SCOPE)
        return()
    endif()
    set(result ALL)
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} merge-base HEAD ${QV_HEADER_CHECK_BASE}
            WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE base RESULT_VARIABLE base_failed
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT base_failed)
            execute_process(COMMAND ${GIT_EXECUTABLE} diff --name-only ${base}
                WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE changed RESULT_VARIABLE diff_failed ERROR_QUIET)
            execute_process(COMMAND ${GIT_EXECUTABLE} ls-files --others --exclude-standard
                WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE added RESULT_VARIABLE added_failed ERROR_QUIET)
        endif()
        if(NOT base_failed AND NOT diff_failed AND NOT added_failed)
            string(REGEX REPLACE "\n" ";" files "${changed}${added}")
            set(result "")
            foreach(file IN LISTS files)
                if(file MATCHES "(^|/)CMakeLists\\.txt$|\\.cmake$")
                    set(result ALL)
                    break()
                elseif(file MATCHES "\\.h$")
                    list(APPEND result ${CMAKE_SOURCE_DIR}/${file})
                endif()
            endforeach()
        endif()
    endif()
    if(NOT result STREQUAL "ALL" AND result)
        # Add every header that includes a header of the set, until none is left to add.
        set(all_headers "")
        foreach(folder IN ITEMS framework ${QV_AREAS} app)
            file(GLOB_RECURSE folder_headers ${CMAKE_SOURCE_DIR}/${folder}/*.h)
            list(APPEND all_headers ${folder_headers})
        endforeach()
        foreach(header IN LISTS all_headers)
            file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
            set(includes_of_${header} "")
            foreach(line IN LISTS lines)
                if(line MATCHES "\"([^\"]+)\"")
                    list(APPEND includes_of_${header} ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1})
                endif()
            endforeach()
        endforeach()
        set(grown TRUE)
        while(grown)
            set(grown FALSE)
            foreach(header IN LISTS all_headers)
                if(NOT header IN_LIST result)
                    foreach(included IN LISTS includes_of_${header})
                        if(included IN_LIST result)
                            list(APPEND result ${header})
                            set(grown TRUE)
                            break()
                        endif()
                    endforeach()
                endif()
            endforeach()
        endwhile()
    endif()
    if(NOT result)
        set(result NONE)
    endif()
    set_property(GLOBAL PROPERTY QV_CHANGED_HEADERS "${result}")
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The layering checks of one area: its includes, and each header alone with links.
function(qv_area_checks name dir links)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.cpp ${dir}/*.c ${dir}/*.rc)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_includes.checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${dir} -DSTAMP=${stamp} -P ${QV_CMAKE_DIR}/CheckIncludes.cmake
        DEPENDS ${files} ${QV_CMAKE_DIR}/CheckIncludes.cmake
        COMMENT "Checking the includes of ${name}"
        VERBATIM)
    add_custom_target(${name}_include_check ALL DEPENDS ${stamp})
    add_dependencies(layering_checks ${name}_include_check)

    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
    if(QV_HEADER_CHECK STREQUAL "CHANGED")
        qv_changed_headers(changed)
        if(NOT changed STREQUAL "ALL")
            set(checked "")
            foreach(header IN LISTS headers)
                if(header IN_LIST changed)
                    list(APPEND checked ${header})
                endif()
            endforeach()
            set(headers ${checked})
        endif()
    elseif(NOT QV_HEADER_CHECK STREQUAL "ALL")
        message(FATAL_ERROR "QV_HEADER_CHECK is ALL or CHANGED, not ${QV_HEADER_CHECK}")
    endif()
    # Each header's start, and how many headers of the area each start begins.
    set(starts "")
    foreach(header IN LISTS headers)
        qv_header_chain(${header} chain)
        string(REPLACE ";" "|" chain_text "${chain}")
        set(chain_of_${header} "${chain_text}")
        list(APPEND starts ${chain})
    endforeach()
    list(REMOVE_DUPLICATES starts)
    foreach(start IN LISTS starts)
        set(count 0)
        foreach(header IN LISTS headers)
            string(REPLACE "|" ";" chain "${chain_of_${header}}")
            if(start IN_LIST chain)
                math(EXPR count "${count} + 1")
            endif()
        endforeach()
        # Of the system headers only <windows.h> costs enough to be worth its own.
        if(count GREATER_EQUAL QV_HEADER_PCH_MIN AND (NOT start MATCHES "^<" OR start STREQUAL "<windows.h>"))
            qv_header_pch_donor("${start}" donor)
        endif()
    endforeach()

    get_property(donors GLOBAL PROPERTY QV_HEADER_PCH_DONORS)
    set(groups "")
    foreach(header IN LISTS headers)
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
        string(MAKE_C_IDENTIFIER ${relative} id)
        set(source ${CMAKE_BINARY_DIR}/header-check/${name}/${id}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${relative}\"\n")
        set(group alone)
        string(REPLACE "|" ";" chain "${chain_of_${header}}")
        foreach(start IN LISTS chain)
            if(start IN_LIST donors)
                string(MAKE_C_IDENTIFIER "${start}" group)
                set(start_of_${group} "${start}")
                break()
            endif()
        endforeach()
        list(APPEND groups ${group})
        list(APPEND sources_${group} ${source})
    endforeach()
    list(REMOVE_DUPLICATES groups)
    foreach(group IN LISTS groups)
        set(target ${name}_headers_${group})
        add_library(${target} OBJECT ${sources_${group}})
        target_include_directories(${target} PRIVATE ${links})
        # What the dependencies lend their users (Boost's include folder); nothing is linked.
        target_link_libraries(${target} PRIVATE ${ARGN})
        if(NOT group STREQUAL "alone")
            qv_header_pch_donor("${start_of_${group}}" donor)
            target_precompile_headers(${target} REUSE_FROM ${donor})
        endif()
        add_dependencies(layering_checks ${target})
    endforeach()
endfunction()

function(qv_area)
    cmake_parse_arguments(A "" "NAME;DIR" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.c)
    foreach(ex IN LISTS A_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${ex}/")
    endforeach()
    if(NOT sources)
        # An area of headers only still links like the others.
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_empty.cpp)
        file(WRITE ${sources} "// the one source of an area of headers only\n")
    endif()
    add_library(${A_NAME} STATIC ${sources})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
    qv_unity(${A_NAME})
    if(QV_PCH)
        target_precompile_headers(${A_NAME} REUSE_FROM qv_pch_areas)
    endif()

    # The folders this area may include from: its own and those of every area below it.
    get_filename_component(own ${A_DIR} NAME)
    set(visible ${own})
    foreach(dep IN LISTS A_DEPS)
        if(TARGET ${dep})
            get_target_property(dep_visible ${dep} QV_VISIBLE_FOLDERS)
            if(dep_visible)
                list(APPEND visible ${dep_visible})
            endif()
        endif()
    endforeach()
    if(NOT own IN_LIST QV_AREAS_WITHOUT_PROGRAM_RESOURCES)
        list(APPEND visible res)
    endif()
    list(REMOVE_DUPLICATES visible)
    set_target_properties(${A_NAME} PROPERTIES QV_VISIBLE_FOLDERS "${visible}")

    set(links ${CMAKE_BINARY_DIR}/area-include/${A_NAME})
    file(REMOVE_RECURSE ${links})
    file(MAKE_DIRECTORY ${links})
    foreach(folder IN LISTS visible)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${links}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${A_NAME} PRIVATE ${links})

    qv_area_checks(${A_NAME} ${A_DIR} ${links} ${A_DEPS})
endfunction()

# One test program per area: every *.cpp (and *.rc) below tests/<area>, run once by ctest.
#   qv_area_tests(NAME <area> DEPS <targets...> [NO_DESKTOP <gtest filter>] [SHARDS <n>])
# NO_DESKTOP names tests of a long program which need no desktop: they run as a second ctest
# test, <area>_no_desktop, in a prefix of their own beside the others.
# SHARDS splits a long program's other tests into n ctest tests, <area>_1 to <area>_n, each
# running every n-th test suite whole (tests/TestMain.cpp) in a prefix of its own, so that
# they run side by side. QV_TESTS_OF_<area> holds the names of those ctest tests.
function(qv_area_tests)
    cmake_parse_arguments(T "" "NAME;NO_DESKTOP;SHARDS" "DEPS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${T_NAME})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.rc)
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" exe test_${T_NAME})
    add_executable(${exe} ${sources} $<TARGET_OBJECTS:qv_resources>)
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/res)
    target_link_libraries(${exe} PRIVATE ${T_DEPS} gtest qv_test_main)
    target_compile_options(${exe} PRIVATE ${QV_TEST_OPTIMIZATION})
    qv_unity(${exe})
    if(QV_PCH)
        target_precompile_headers(${exe} REUSE_FROM qv_pch_tests)
    endif()
    set(filter "")
    if(T_NO_DESKTOP)
        set(filter --gtest_filter=-${T_NO_DESKTOP})
        qv_test_in_prefix(${T_NAME}_no_desktop $<TARGET_FILE:${exe}> --gtest_brief=1 --gtest_filter=${T_NO_DESKTOP})
        set_tests_properties(${T_NAME}_no_desktop PROPERTIES WORKING_DIRECTORY ${dir} TIMEOUT 1800)
    endif()
    set(tests "")
    if(T_SHARDS)
        foreach(shard RANGE 1 ${T_SHARDS})
            set(test ${T_NAME}_${shard})
            math(EXPR index "${shard} - 1")
            qv_test_in_prefix(${test} $<TARGET_FILE:${exe}> --gtest_brief=1 ${filter})
            set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT QV_TEST_SHARDS=${T_SHARDS} QV_TEST_SHARD=${index})
            list(APPEND tests ${test})
        endforeach()
    else()
        qv_test_in_prefix(${T_NAME} $<TARGET_FILE:${exe}> --gtest_brief=1 ${filter})
        set(tests ${T_NAME})
    endif()
    set_tests_properties(${tests} PROPERTIES WORKING_DIRECTORY ${dir} TIMEOUT 1800)
    set(QV_TESTS_OF_${T_NAME} ${tests} PARENT_SCOPE)
endfunction()

# A ctest test that runs a Windows program in a Wine prefix of its own (tests/test-prefixes.sh),
# a copy of the build's template prefix made by the test "test_prefixes" before it starts:
# its own wineserver, desktop, clipboard and activation, so that it runs beside the others.
#   qv_test_in_prefix(<name> <program> [<args>...])
function(qv_test_in_prefix name)
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/test-prefixes.sh run ${QV_TEST_PREFIXES}/${name}
             $<TARGET_FILE:qv_desktop_keeper> ${ARGN})
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED test_prefixes)
    set_property(GLOBAL APPEND PROPERTY QV_TEST_PREFIX_NAMES ${name})
endfunction()

# Every area library that exists, highest layer first (the order the static linker needs).
#   qv_area_libraries(<out-var>)
function(qv_area_libraries out)
    set(libs)
    foreach(area IN LISTS QV_AREAS)
        get_filename_component(name ${area} NAME)
        if(TARGET qv_${name})
            list(PREPEND libs qv_${name})
        endif()
    endforeach()
    set(${out} ${libs} PARENT_SCOPE)
endfunction()
