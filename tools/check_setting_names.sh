#!/usr/bin/env bash
# Lists every place in the program's code that reads or writes a stored setting by a name
# written out at the call, instead of through an entry of a settings table (the
# *Settings.h headers, see core/SettingsCatalogue.h). Exits 1 when it finds any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
readers='GetProfile(Int|String|Binary)|WriteProfile(Int|String|Binary)|Read(App|Doc)Setting[A-Za-z]*|(Read|Write)Reg(Dword|String|Bool)(ById)?'
members='GetInt|QueryBinaryValue|SetBinaryValue|SetBinary|GetDword|GetString|QueryDWORDValue|QueryQWORDValue|QueryString|QueryStringValue|SetDWORDValue|SetStringValue|SetDword|SetString'
# Not in the tables yet: the tool bars' options, kept by the kit below a section its
# caller names, and the splitter sizes, whose section and name prefix the pane gives.
known='^kit/CommandBarsOptions\.cpp:|^kit/SplitWnd\.cpp:'
found=$(git grep -nE "(^|[^:A-Za-z_])($readers)\([^;]*L\"[^\"]|[.>]($members)\(L\"[^\"]" -- \
            '*.cpp' '*.h' ':!tests/' ':!bench/' ':!tools/' ':!core/RegKeyEx.*' ':!core/SettingsCatalogue.*' ':!*Settings.h' \
        | grep -vE "$known" || true)
if [ -n "$found" ]; then
    echo "Settings read or written by a literal name; add them to a settings table:"
    echo "$found"
    exit 1
fi
echo "No literal setting names outside the settings tables."
