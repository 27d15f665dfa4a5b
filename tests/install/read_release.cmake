# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# cmake -DCHANGELOG=FILE -DUPSTREAM=VERSION -P read_release.cmake: prints what a configure of
# the tree would take from that changelog.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Release.cmake)
wg_read_release(${CHANGELOG} ${UPSTREAM})
message("${WG_PACKAGE_VERSION} ${WG_RELEASE_DATE} ${WG_RELEASE_MONTH}")
