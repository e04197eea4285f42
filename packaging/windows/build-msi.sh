#!/usr/bin/env bash
# Builds Rivlo's Windows installer from a folder that packaging/windows/stage.sh filled:
#   packaging/windows/build-msi.sh FOLDER VERSION OUT.msi
# wixl (Debian package wixl) builds it from rivlo.wxs; msibuild (msitools) then adds what wixl
# cannot write: the PATH entry, the upgrade over a package of the same version, and the repair
# that installing the same package again does.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
folder=$(realpath "$1")
version=$2
out=$(realpath -m "$3")

if [[ ! $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "build-msi.sh: '$version' is no version (MAJOR.MINOR.PATCH)" >&2
    exit 2
fi
for file in rivlo.exe rivlo-dat.exe LEGGIMI.txt LICENSE.txt; do
    if [[ ! -f $folder/$file ]]; then
        echo "build-msi.sh: $folder has no $file" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl looks its sources up from the folder it runs in, by relative names only.
cp "$folder"/rivlo.exe "$folder"/rivlo-dat.exe "$folder"/LEGGIMI.txt "$folder"/LICENSE.txt "$work/"
# The mark of an installed copy: rivlo.exe beside it saves into Documents\Rivlo.
sed 's/$/\r/' "$here/rivlo-installato.txt" >"$work/rivlo-installato.txt"
cp "$here/../../assets/rivlo.ico" "$work/rivlo.ico"
(cd "$work" && wixl -a x64 -D Version="$version" -D PackageDir=. -D IconFile=rivlo.ico -o rivlo.msi "$here/rivlo.wxs")

# The install folder at the front of the user's PATH ("=" sets it, "-" takes it out on removal; no
# "*": the user's environment, not the system's). At the front, its removal takes the separator
# after it too, and leaves the PATH exactly as it was; at the end, Windows Installer as Wine has it
# takes the folder out but leaves the ";" before it behind.
msibuild "$work/rivlo.msi" -q "CREATE TABLE \`Environment\` (\`Environment\` CHAR(72) NOT NULL, \`Name\` CHAR(255) NOT NULL LOCALIZABLE, \`Value\` CHAR(255) LOCALIZABLE, \`Component_\` CHAR(72) NOT NULL PRIMARY KEY \`Environment\`)"
msibuild "$work/rivlo.msi" -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`)
    VALUES ('PATH', '=-PATH', '[INSTALLDIR];[~]', 'UserPath')"
msibuild "$work/rivlo.msi" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)"
msibuild "$work/rivlo.msi" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)"
# A package of the same version with another product code (a rebuild) replaces the installed one
# too: the upper bound of the versions it replaces includes its own.
# (Attributes 513: migrate the features, the upper bound inclusive.) It is part of the row's key.
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$here/rivlo.wxs")
msibuild "$work/rivlo.msi" -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'"
msibuild "$work/rivlo.msi" -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`)
    VALUES ('{$upgrade_code}', '$version', 513, 'WIX_UPGRADE_DETECTED')"
# The same package installed again repairs: every feature is reinstalled, missing and changed
# files put back (REINSTALLMODE).
msibuild "$work/rivlo.msi" -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`)
    VALUES ('RepairWhenInstalled', 51, 'REINSTALL', 'ALL')"
for sequence in InstallExecuteSequence InstallUISequence; do
    msibuild "$work/rivlo.msi" -q "INSERT INTO \`$sequence\` (\`Action\`, \`Condition\`, \`Sequence\`)
        VALUES ('RepairWhenInstalled', 'Installed AND NOT REMOVE AND NOT REINSTALL', 790)"
done

# The package's language is Italian, as its texts are.
msibuild "$work/rivlo.msi" -s "Rivlo $version: costruisce i file di squadra (.DAT) di WE2K2" "The Rivlo developers" "x64;1040"

mkdir -p "$(dirname "$out")"
mv "$work/rivlo.msi" "$out"
