# Runs in cpack between the install into the staging folder and the making of the package: what
# only the Debian package holds, and the stripping Debian gives its binaries.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}/lib/corvana-peoplefile")
    message(FATAL_ERROR "No program folder in the staging folder ${root}")
endif()

# The sections dh_strip removes beyond what CPACK_STRIP_FILES did: the compiler's version
# comment and the plain .note section.
execute_process(
    COMMAND ${CPACK_CORVANA_STRIP} --remove-section=.comment --remove-section=.note
            "${root}/lib/corvana-peoplefile/corvana-peoplefile"
    RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "Stripping the program failed")
endif()

file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
file(COPY_FILE "${CPACK_CORVANA_LINTIAN_OVERRIDES}"
     "${root}/share/lintian/overrides/corvana-peoplefile")
file(CHMOD "${root}/share/lintian/overrides/corvana-peoplefile"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
