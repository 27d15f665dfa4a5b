# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# cmake -DCHANGELOG=FILE -DUPSTREAM=VERSION -P ReadRelease.cmake: prints what a configure of the
# tree takes from that changelog: "PACKAGE_VERSION RELEASE_DATE RELEASE_MONTH".
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)
wg_read_release(${CHANGELOG} ${UPSTREAM})
message("${WG_PACKAGE_VERSION} ${WG_RELEASE_DATE} ${WG_RELEASE_MONTH}")
