# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
"""Writes REUSE.toml's annotations as the .reuse/dep5 file that a reuse before 3.0 reads."""
import sys
import tomllib

with open(sys.argv[1], "rb") as file:
    reuse = tomllib.load(file)
print("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
print(f"Upstream-Name: {reuse['SPDX-PackageName']}")
print(f"Upstream-Contact: {reuse['SPDX-PackageSupplier']}")
for annotation in reuse["annotations"]:
    paths = annotation["path"]
    paths = [paths] if isinstance(paths, str) else paths
    print()
    print("Files: " + "\n ".join(paths))
    print(f"Copyright: {annotation['SPDX-FileCopyrightText']}")
    print(f"License: {annotation['SPDX-License-Identifier']}")
