# The uninstall target: removes every file install_manifest.txt lists, then the program's own
# folders (those named corvana-peoplefile) that this left empty. CORVANA_MANIFEST names the
# manifest; the files are taken as listed, with DESTDIR in front when it is set.

if(NOT EXISTS "${CORVANA_MANIFEST}")
    message(FATAL_ERROR "${CORVANA_MANIFEST} does not exist: nothing was installed from this build.")
endif()

file(STRINGS "${CORVANA_MANIFEST}" installed)
set(folders "")
set(failed "")
foreach(file IN LISTS installed)
    set(path "$ENV{DESTDIR}${file}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
        if(IS_SYMLINK "${path}" OR EXISTS "${path}")
            list(APPEND failed "${path}")
        endif()
    endif()
    get_filename_component(folder "${path}" DIRECTORY)
    list(APPEND folders "${folder}")
endforeach()

# Deepest folders first, so that a folder emptied by removing its subfolder goes too.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    while(folder MATCHES "/corvana-peoplefile(/|$)" AND IS_DIRECTORY "${folder}")
        file(GLOB left "${folder}/*" "${folder}/.*")
        if(left)
            break()
        endif()
        message(STATUS "Removing ${folder}")
        file(REMOVE_RECURSE "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()

if(failed)
    message(FATAL_ERROR "Could not remove: ${failed}")
endif()
