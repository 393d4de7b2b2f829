# Import libraries that load their DLL on its first call instead of at process start.
#
# Every DLL a program imports is loaded, with its own imports, before the program's first
# line runs: under Wine the printing, dialog and internet DLLs below add tens of
# milliseconds to every start, and the print spooler's may ask the print system for its
# printers first. The editor needs none of them to start, so these targets stand for the
# usual import libraries: same functions, loaded on first use. Each is made at configure
# time from the toolchain's import library, with the toolchain's own dlltool.
#
# qv_delay_import(<name>) defines the target qv_delayimp_<name> for lib<name>.a.
find_program(QV_DLLTOOL NAMES ${QV_MINGW}-dlltool REQUIRED)
find_program(QV_NM NAMES ${QV_MINGW}-nm REQUIRED)

function(qv_delay_import name)
    find_library(QV_IMPORT_LIB_${name} NAMES ${name} REQUIRED)
    set(import_lib ${QV_IMPORT_LIB_${name}})
    set(folder ${CMAKE_BINARY_DIR}/delayimp)
    set(delay_lib ${folder}/lib${name}_delay.a)
    if(NOT EXISTS ${delay_lib} OR ${import_lib} IS_NEWER_THAN ${delay_lib})
        file(MAKE_DIRECTORY ${folder})
        execute_process(COMMAND ${QV_DLLTOOL} -I ${import_lib}
                        OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND ${QV_NM} ${import_lib} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@]+" imports "${symbols}")
        list(TRANSFORM imports REPLACE " I __imp_" "")
        list(REMOVE_DUPLICATES imports)
        list(JOIN imports "\n" exports)
        file(WRITE ${folder}/${name}.def "LIBRARY ${dll}\nEXPORTS\n${exports}\n")
        execute_process(COMMAND ${QV_DLLTOOL} --input-def ${folder}/${name}.def --dllname ${dll}
                                --output-delaylib ${delay_lib} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    add_library(qv_delayimp_${name} STATIC IMPORTED GLOBAL)
    set_target_properties(qv_delayimp_${name} PROPERTIES IMPORTED_LOCATION ${delay_lib})
endfunction()

foreach(name winspool comdlg32 wininet ws2_32 crypt32 bcrypt)
    qv_delay_import(${name})
endforeach()
