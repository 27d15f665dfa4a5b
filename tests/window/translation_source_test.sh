#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Every text the window shows is marked for translation, in the rules' texts or the Qt window's
# code, and the translators' source file lists exactly the texts the code marks today.
# Usage: translation_source_test.sh LUPDATE SOURCE_DIR [LUPDATE_OPTION...]
set -euo pipefail
lupdate=$1
top=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$lupdate" -silent "$@" "$top/window" "$top/rules/Texts.h" -ts "$work/now.ts"
sources() { grep -o '<source>.*</source>' "$1" | sort; }

status=0
for text in 'WrenGate Discovery' 'Host' 'Version' 'Devices' '&amp;Refresh' '&amp;Open in browser..' \
    '&amp;Cancel' 'Application Error' 'Socket error' 'Error' 'Unable to open the web interface' \
    'No devices' '%n device(s)' '%1; some answers were lost'; do
    grep -qxF "<source>$text</source>" <(sources "$work/now.ts") ||
        { echo "not marked for translation: $text"; status=1; }
done
if ! diff <(sources "$top/translations/WGDiscover_en.ts") <(sources "$work/now.ts"); then
    echo "translations/WGDiscover_en.ts is out of date: build the update_translations target"
    status=1
fi
exit $status
