# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# wg_read_release(CHANGELOG UPSTREAM_VERSION): the release as the latest entry of the Debian
# changelog names it. That entry's version must be the upstream version, alone or followed by
# what Debian adds (-1, +b1, +nmu1, +deb12u1, ~rc1; an epoch before it), so that the packages
# and the programs never disagree. Sets:
#   WG_PACKAGE_VERSION  1.0.0+b1 (as dpkg shows it)
#   WG_RELEASE_DATE     2026-12-15 (ISO 8601, for AppStream)
#   WG_RELEASE_MONTH    December 2026 (for the manual pages)
# The date is SOURCE_DATE_EPOCH's where it is set (dpkg-buildpackage takes it from the same
# entry), else the entry's own.
function(wg_read_release changelog upstream)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
    file(STRINGS ${changelog} heading LIMIT_COUNT 1)
    if(NOT heading MATCHES "^[a-z0-9][a-z0-9.+-]* \\((([0-9]+:)?[0-9][A-Za-z0-9.+~-]*)\\)")
        message(FATAL_ERROR "${changelog}: the first line names no version: ${heading}")
    endif()
    set(version ${CMAKE_MATCH_1})
    string(REPLACE "." "\\." upstream_pattern ${upstream})
    if(NOT version MATCHES "^([0-9]+:)?${upstream_pattern}([-+~].*)?$")
        message(FATAL_ERROR "${changelog}: the version ${version} is not that of the source, "
                            "${upstream} (project() in CMakeLists.txt)")
    endif()
    set(WG_PACKAGE_VERSION ${version} PARENT_SCOPE)

    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        # string(TIMESTAMP) reads SOURCE_DATE_EPOCH itself.
        string(TIMESTAMP day "%d" UTC)
        string(TIMESTAMP month_number "%m" UTC)
        string(TIMESTAMP year "%Y" UTC)
    else()
        file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
        if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
            message(FATAL_ERROR "${changelog}: the first entry has no date: ${trailer}")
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
    endif()
    set(WG_RELEASE_DATE ${year}-${month_number}-${day} PARENT_SCOPE)
    # Named here, not by the build machine's locale, so that every build writes the same pages.
    set(months January February March April May June July August September October November
               December)
    math(EXPR month_index "${month_number} - 1")
    list(GET months ${month_index} month)
    set(WG_RELEASE_MONTH "${month} ${year}" PARENT_SCOPE)
endfunction()
