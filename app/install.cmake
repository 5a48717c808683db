# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs at install time, so that the prefix given to `cmake --install --prefix` counts. Files get
# modes of their own, not those of the checkout, which follow the umask of whoever cloned it.
set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(programDir "${destination}/${KESTRUNE_PROGRAM_DIR}")

# The name list lives beside the program. Installed into /usr, as a package is, it lives in
# /etc/kestrune, where the package manager keeps an edited list, and a link beside the
# program leads to it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(listDir "/etc/kestrune")
    file(MAKE_DIRECTORY "${programDir}")
    file(CREATE_LINK "/etc/kestrune/名单.txt" "${programDir}/名单.txt" SYMBOLIC)
else()
    set(listDir "${CMAKE_INSTALL_PREFIX}/${KESTRUNE_PROGRAM_DIR}")
endif()

# The user's own name list is never replaced. (file(INSTALL) adds DESTDIR itself.)
if(NOT EXISTS "$ENV{DESTDIR}${listDir}/名单.txt")
    file(INSTALL "${KESTRUNE_SAMPLE_LIST}" DESTINATION "${listDir}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
else()
    message(STATUS "Kept: $ENV{DESTDIR}${listDir}/名单.txt")
endif()

# The desktop entry is written for the prefix in the build folder, then installed with modes
# of its own: configure_file alone copies the template's, and CMake 3.18 (Debian 11's, where
# the one-file packages are made) cannot give it others.
set(KESTRUNE_EXEC "${CMAKE_INSTALL_PREFIX}/${KESTRUNE_PROGRAM_DIR}/kestrune")
set(desktopEntry "${KESTRUNE_BUILD_DIR}/org.kestrune.Kestrune.desktop")
configure_file("${KESTRUNE_DESKTOP_TEMPLATE}" "${desktopEntry}" @ONLY)
file(INSTALL "${desktopEntry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The Debian changelog, compressed as Debian's tools do: at most, and with no name or time
# in it, so that the package stays the same from build to build.
set(changelog "${KESTRUNE_BUILD_DIR}/changelog.Debian.gz")
execute_process(COMMAND gzip -9 -n -c "${KESTRUNE_CHANGELOG}" OUTPUT_FILE "${changelog}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip of ${KESTRUNE_CHANGELOG} failed: ${failed}")
endif()
file(INSTALL "${changelog}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/doc/kestrune"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(MAKE_DIRECTORY "${destination}/bin")
file(CREATE_LINK "../${KESTRUNE_PROGRAM_DIR}/kestrune" "${destination}/bin/kestrune" SYMBOLIC)
message(STATUS "Installing: ${destination}/bin/kestrune")
