#!/usr/bin/env bash
# Builds the Windows Installer package of one architecture from built files,
# with wixl, and signs the programs inside it and the package itself when a
# certificate is given (scripts/sign.sh).
#
#   make-msi.sh ARCH VERSION OUT.msi VX318UT.EXE VX318UT.DLL VX318CLI.EXE
#
# ARCH is x64 or x86. The read-me, the licence and the icon come from the
# source tree.
set -eu
[ $# -eq 6 ] || { echo "usage: make-msi.sh ARCH VERSION OUT.msi VX318UT.EXE VX318UT.DLL VX318CLI.EXE" >&2; exit 2; }
arch=$1 version=$2 out=$3 exe=$4 dll=$5 cli=$6
src=$(cd "$(dirname "$0")/.." && pwd)
case $arch in x64|x86) ;; *) echo "make-msi.sh: ARCH is x64 or x86, not $arch" >&2; exit 2 ;; esac
# Windows Installer compares the first three numbers only, and each at most
# 255.65535.65535: a version it cannot order would make upgrades misfire.
if ! [[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] ||
   [ "${BASH_REMATCH[1]}" -gt 255 ] || [ "${BASH_REMATCH[2]}" -gt 255 ] || [ "${BASH_REMATCH[3]}" -gt 65535 ]; then
  echo "make-msi.sh: version $version is not four numbers a package can carry" >&2; exit 2
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/vx318ut.exe"
cp "$dll" "$stage/vx318ut.dll"
cp "$cli" "$stage/vx318cli.exe"
cp "$src/docs/windows-readme.txt" "$stage/README.txt"
cp "$src/LICENSE" "$stage/LICENSE.txt"
cp "$src/resources/vx318ut.ico" "$stage/vx318ut.ico"
"$src/scripts/sign.sh" "$stage/vx318ut.exe" "$stage/vx318ut.dll" "$stage/vx318cli.exe"

msi="$stage/package.msi"
# wixl takes source paths relative to the current folder only.
(cd "$stage" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D Stage=. \
  -o "$msi" "$src/installer/vx318ut.wxs")

# What wixl cannot write: the system PATH entry (appended to the value on
# install, taken out again on removal) and its condition. The condition
# holds on removal too, where nobody gives ADDTOPATH again: otherwise the
# entry would stay behind.
cat >"$stage/Environment.idt" <<'EOF'
Environment	Name	Value	Component_
s72	l255	L255	s72
Environment	Environment
SystemPath	=-*Path	[~];[INSTALLDIR]	SystemPath
EOF
(cd "$stage" && msibuild "$msi" -i Environment.idt)
msibuild "$msi" -q "UPDATE \`Component\` SET \`Condition\` = 'ADDTOPATH = 1 OR REMOVE ~= \"ALL\"' WHERE \`Component\` = 'SystemPath'"

# Nor can wixl search for a component: ADDTOPATH_KEPT is the install folder
# when the PATH component of this or an earlier version is installed (its
# key path is that folder), for the AddToPathAsKept action.
path_component=$(msiinfo export "$msi" Component | awk -F '\t' '$1 == "SystemPath" { print $2 }')
[ -n "$path_component" ] || { echo "make-msi.sh: the package has no SystemPath component" >&2; exit 1; }
printf 'Signature_\tComponentId\tType\ns72\tS38\tI2\nCompLocator\tSignature_\nAddToPathKept\t%s\t0\n' \
  "$path_component" >"$stage/CompLocator.idt"
printf 'Property\tSignature_\ns72\ts72\nAppSearch\tProperty\tSignature_\nADDTOPATH_KEPT\tAddToPathKept\n' \
  >"$stage/AppSearch.idt"
(cd "$stage" && msibuild "$msi" -i CompLocator.idt AppSearch.idt)
msibuild "$msi" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('AppSearch', 50)"
msibuild "$msi" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)"
msibuild "$msi" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)"

"$src/scripts/sign.sh" "$msi"
mkdir -p "$(dirname "$out")"
mv "$msi" "$out"
