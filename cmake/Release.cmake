# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# wg_read_release(CHANGELOG UPSTREAM_VERSION): the release as the Debian changelog names it. The
# latest entry's version must be the upstream version with a Debian revision (-1, -1+b1, -1.1,
# -1+deb12u1, -1~bpo12+1; an epoch before it), so that the packages and the programs never
# disagree. Sets:
#   WG_PACKAGE_VERSION  1.0.0-1+b1 (as dpkg shows it)
#   WG_RELEASE_DATE     2026-12-15 (ISO 8601, for AppStream)
#   WG_RELEASE_MONTH    December 2026 (for the manual pages)
# The release date is that of the upstream version's first entry: a rebuild, a Debian upload or
# a backport of the same release does not move it.
function(wg_read_release changelog upstream)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    string(REPLACE "." "\\." upstream_pattern ${upstream})
    # Headings and trailers, in the order of the entries.
    file(STRINGS ${changelog} lines REGEX "^[a-z0-9]|^ -- ")
    set(version "")
    set(in_release FALSE)
    set(trailer "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^ -- ")
            if(in_release)
                set(trailer "${line}")
            endif()
            continue()
        endif()
        if(NOT line MATCHES "^[a-z0-9][a-z0-9.+-]* \\((([0-9]+:)?[0-9][A-Za-z0-9.+~-]*)\\)")
            message(FATAL_ERROR "${changelog}: an entry's first line names no version: ${line}")
        endif()
        if(version STREQUAL "")
            set(version ${CMAKE_MATCH_1})
            if(NOT version MATCHES "^([0-9]+:)?${upstream_pattern}-[A-Za-z0-9.+~]+$")
                message(FATAL_ERROR "${changelog}: the version ${version} is not that of the "
                                    "source, ${upstream} (project() in CMakeLists.txt), with a "
                                    "Debian revision")
            endif()
            set(in_release TRUE)
        elseif(NOT CMAKE_MATCH_1 MATCHES "^([0-9]+:)?${upstream_pattern}-[A-Za-z0-9.+~]+$")
            break()
        endif()
    endforeach()
    if(version STREQUAL "")
        message(FATAL_ERROR "${changelog}: the first line names no version")
    endif()
    set(WG_PACKAGE_VERSION ${version} PARENT_SCOPE)

    if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        message(FATAL_ERROR "${changelog}: the entry of ${upstream} has no date: ${trailer}")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(abbreviation ${CMAKE_MATCH_2})
    set(year ${CMAKE_MATCH_3})
    set(abbreviations Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND abbreviations ${abbreviation} month_index)
    if(month_index EQUAL -1)
        message(FATAL_ERROR "${changelog}: no such month: ${abbreviation}")
    endif()
    math(EXPR month_number "${month_index} + 1")
    # Two digits each, as ISO 8601 writes them.
    string(LENGTH ${day} length)
    if(length EQUAL 1)
        set(day 0${day})
    endif()
    if(month_number LESS 10)
        set(month_number 0${month_number})
    endif()
    set(WG_RELEASE_DATE ${year}-${month_number}-${day} PARENT_SCOPE)
    # Named here, not by the build machine's locale, so that every build writes the same pages.
    set(months January February March April May June July August September October November
               December)
    list(GET months ${month_index} month)
    set(WG_RELEASE_MONTH "${month} ${year}" PARENT_SCOPE)
endfunction()
