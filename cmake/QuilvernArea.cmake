# Each area of the program is one static library built from every source below its folder.
#   qv_area(NAME <target> DIR <folder> [DEPS <targets...>] [EXCLUDE <folders...>])
#
# An area sees only its own folder and the folders of the areas it depends on (directly or
# through them): its include path is a folder of links under the build folder, one link per
# visible area, so that an include pointing up the layers fails to compile. The program's
# resource ids (res/) are visible from the areas above the libraries in
# QV_AREAS_WITHOUT_PROGRAM_RESOURCES; those keep their ids in a res/ folder of their own.
set(QV_AREAS_WITHOUT_PROGRAM_RESOURCES framework core kit controls)

function(qv_area)
    cmake_parse_arguments(A "" "NAME;DIR" "DEPS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.c)
    foreach(ex IN LISTS A_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${ex}/")
    endforeach()
    if(NOT sources)
        # An area that has only headers so far still links like the others.
        set(sources ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_empty.cpp)
        file(WRITE ${sources} "// placeholder for an area without sources yet\n")
    endif()
    add_library(${A_NAME} STATIC ${sources})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})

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
endfunction()

# One test program per area: every *.cpp (and *.rc) below tests/<area>, run once by ctest.
#   qv_area_tests(NAME <area> DEPS <targets...>)
function(qv_area_tests)
    cmake_parse_arguments(T "" "NAME" "DEPS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${T_NAME})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.rc)
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" exe test_${T_NAME})
    add_executable(${exe} ${sources} $<TARGET_OBJECTS:qv_resources>)
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/res)
    target_link_libraries(${exe} PRIVATE ${T_DEPS} gtest qv_test_main)
    add_test(NAME ${T_NAME} COMMAND ${exe} --gtest_brief=1)
    set_tests_properties(${T_NAME} PROPERTIES WORKING_DIRECTORY ${dir} TIMEOUT 900)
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
