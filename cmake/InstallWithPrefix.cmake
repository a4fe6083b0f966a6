# Runs at install time: writes the settings template and the desktop entry with the prefix being
# installed to. CORVANA_ICONV and CORVANA_INSTALL_TEMPLATES come from the install rules before it.

# The help pages as a file: address (RFC 8089), the few characters a folder name may hold that
# an address may not written as %XX.
set(help_path "${CMAKE_INSTALL_PREFIX}/lib/corvana-peoplefile/help/index.html")
string(REPLACE "%" "%25" help_path "${help_path}")
string(REPLACE " " "%20" help_path "${help_path}")
string(REPLACE "#" "%23" help_path "${help_path}")
string(REPLACE "?" "%3F" help_path "${help_path}")
set(CORVANA_HELP_URL "file://${help_path}")

# The launcher as the Exec key of a desktop entry: quoted when it holds a reserved character,
# with the quoting's own characters escaped, and the backslashes of the escapes doubled once more
# for the entry's string value.
set(launcher "${CMAKE_INSTALL_PREFIX}/bin/corvana-peoplefile")
if(launcher MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\\\\\" launcher "${launcher}")
    foreach(special "\"" "`" "$")
        string(REPLACE "${special}" "\\\\${special}" launcher "${launcher}")
    endforeach()
    set(launcher "\"${launcher}\"")
endif()
string(REPLACE "%" "%%" CORVANA_LAUNCHER_EXEC "${launcher}")

set(staging ${CORVANA_INSTALL_TEMPLATES}/with-prefix)
file(REMOVE_RECURSE ${staging})

configure_file(${CORVANA_INSTALL_TEMPLATES}/config.ini.utf8 ${staging}/config.ini.utf8 @ONLY)
execute_process(
    COMMAND ${CORVANA_ICONV} -f UTF-8 -t WINDOWS-1252 -o ${staging}/config.ini
            ${staging}/config.ini.utf8
    RESULT_VARIABLE converted)
if(NOT converted EQUAL 0)
    message(FATAL_ERROR "The settings template for ${CMAKE_INSTALL_PREFIX} could not be converted "
                        "to Windows-1252.")
endif()
file(INSTALL ${staging}/config.ini DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/corvana-peoplefile)

configure_file(${CORVANA_INSTALL_TEMPLATES}/corvana-peoplefile.desktop
    ${staging}/corvana-peoplefile.desktop @ONLY)
file(INSTALL ${staging}/corvana-peoplefile.desktop
    DESTINATION ${CMAKE_INSTALL_PREFIX}/share/applications)
