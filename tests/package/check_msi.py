#!/usr/bin/env python3
"""Checks a Windows Installer package by its tables (msiinfo, from msitools):
its name and version, the fixed upgrade code of its architecture, a
per-machine install into that architecture's Program Files, exactly the
release files, no custom action that runs code, the refused downgrade, the
Start-menu shortcut, the install folder for Programs and Features, and the
PATH entry only on request, that request kept for later versions. Prints
the size.

    check_msi.py PACKAGE.msi x64|x86 VERSION
"""
import os
import subprocess
import sys
import tempfile

# Written out here, never read from the WiX source: a changed code would
# orphan every install made with the old one.
UPGRADE_CODES = {"x64": "{9D2333C4-6637-409D-9F3F-5E918AE4D6F3}",
                 "x86": "{9A85AE40-2F5D-408E-A30E-3227EF2BD883}"}
# Likewise the PATH component's code: by it a later version finds that the
# PATH entry was asked for.
PATH_COMPONENTS = {"x64": "{F70A3FC0-E4CD-4D6C-9526-C1ED9D70FB9B}",
                   "x86": "{7181A590-D719-4643-BE6B-F6B950416A52}"}
PROGRAM_FILES = {"x64": "ProgramFiles64Folder", "x86": "ProgramFilesFolder"}
PLATFORMS = {"x64": "x64;1033", "x86": "Intel;1033"}
COMPONENT_64BIT = 256
# Custom action types whose low six bits say "set a property" (51): the only
# kind that runs nothing.
SET_PROPERTY = 51
FILES = {"vx318ut.exe", "vx318ut.dll", "vx318cli.exe", "README.txt", "LICENSE.txt"}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def msiinfo(*args):
    # Exporting a table with binary columns writes their streams into the
    # current folder: a scratch one.
    with tempfile.TemporaryDirectory() as scratch:
        return subprocess.run(["msiinfo", *args], check=True, capture_output=True, text=True,
                              cwd=scratch).stdout


def table(path, name):
    """Rows of table NAME as dictionaries; [] when the package has no such table."""
    if name not in msiinfo("tables", path).split():
        return []
    lines = msiinfo("export", path, name).splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:]]


def long_name(default_dir):
    """The long part of a "short|long" name."""
    return default_dir.split("|")[-1]


def main(path, arch, version):
    path = os.path.abspath(path)
    check(os.path.basename(path) == f"vx318ut-{version}-{arch}.msi", f"package named {os.path.basename(path)}")
    summary = dict(line.split(": ", 1) for line in msiinfo("suminfo", path).splitlines() if ": " in line)
    check(summary.get("Template") == PLATFORMS[arch], f"platform {summary.get('Template')}")

    properties = {row["Property"]: row["Value"] for row in table(path, "Property")}
    check(properties.get("UpgradeCode") == UPGRADE_CODES[arch], f"upgrade code {properties.get('UpgradeCode')}")
    check(properties.get("ProductVersion") == version, f"product version {properties.get('ProductVersion')}")
    check(properties.get("ProductName") == "VX-318 Utility", f"product name {properties.get('ProductName')}")
    check(properties.get("Manufacturer") == "Quillon Industries, Ltd.", "publisher")
    # Per machine: ALLUSERS=1, and nothing lets it fall back to one user.
    check(properties.get("ALLUSERS") == "1", f"ALLUSERS {properties.get('ALLUSERS')}")
    check("MSIINSTALLPERUSER" not in properties, "MSIINSTALLPERUSER set")
    check("ADDTOPATH" not in properties, "ADDTOPATH on by default")
    icons = {row["Name"] for row in table(path, "Icon")}
    check(properties.get("ARPPRODUCTICON") in icons, "no icon in Programs and Features")

    directories = {row["Directory"]: row for row in table(path, "Directory")}
    install = directories.get("INSTALLDIR", {})
    check(install.get("Directory_Parent") == PROGRAM_FILES[arch], f"installs under {install.get('Directory_Parent')}")
    check(long_name(install.get("DefaultDir", "")) == "VX-318 Utility", f"folder {install.get('DefaultDir')}")

    files = table(path, "File")
    names = {long_name(row["FileName"]) for row in files}
    check(names == FILES, f"files {sorted(names)}")
    components = {row["Component"]: row for row in table(path, "Component")}
    for component in components.values():
        check(component["Directory_"] == "INSTALLDIR", f"component {component['Component']} elsewhere")
        is_64 = int(component["Attributes"]) & COMPONENT_64BIT != 0
        check(is_64 == (arch == "x64"), f"component {component['Component']} of the wrong bitness")

    for action in table(path, "CustomAction"):
        check(int(action["Type"]) & 0x3F == SET_PROPERTY, f"custom action {action['Action']} of type {action['Type']}")
    check(table(path, "Binary") == [], "code carried in the Binary table")

    # The downgrade: detected by the upgrade code from this version up, and
    # stopped by a launch condition that says why.
    upgrades = table(path, "Upgrade")
    detect = [u for u in upgrades if u["ActionProperty"] == "WIX_DOWNGRADE_DETECTED"]
    check(len(detect) == 1 and detect[0]["UpgradeCode"] == UPGRADE_CODES[arch]
          and detect[0]["VersionMin"] == version, "downgrade not detected")
    replace = [u for u in upgrades if u["ActionProperty"] == "WIX_UPGRADE_DETECTED"]
    check(len(replace) == 1 and replace[0]["UpgradeCode"] == UPGRADE_CODES[arch]
          and replace[0]["VersionMax"] == version, "older versions not replaced")
    conditions = {row["Condition"]: row["Description"] for row in table(path, "LaunchCondition")}
    check("A newer version of VX-318 Utility is already installed" in conditions.get("NOT WIX_DOWNGRADE_DETECTED", ""),
          "downgrade refused without a clear message")
    sequence = {row["Action"] for row in table(path, "InstallExecuteSequence")}
    check({"RemoveExistingProducts", "WriteEnvironmentStrings", "RemoveEnvironmentStrings"} <= sequence,
          "install sequence lacks an action")

    shortcuts = table(path, "Shortcut")
    check(len(shortcuts) == 1 and shortcuts[0]["Directory_"] == "ProgramMenuFolder"
          and shortcuts[0]["Target"] == "[#vx318ut.exe]", f"shortcuts {shortcuts}")

    # Programs and Features knows the install folder.
    actions = {row["Action"]: row for row in table(path, "CustomAction")}
    steps = {row["Action"]: row for row in table(path, "InstallExecuteSequence")}
    step = lambda action: int(steps.get(action, {}).get("Sequence", -1))
    location = [a for a in actions.values() if a["Source"] == "ARPINSTALLLOCATION"]
    check(len(location) == 1 and location[0]["Target"] == "[INSTALLDIR]"
          and step(location[0]["Action"]) > step("CostFinalize"), f"ARPINSTALLLOCATION {location}")

    # A later install that gives no ADDTOPATH gives it when the PATH
    # component (installed only on request) is found installed, in time for
    # the components' conditions and before the older version is removed.
    searches = {row["Property"]: row["Signature_"] for row in table(path, "AppSearch")}
    locators = {row["Signature_"]: row for row in table(path, "CompLocator")}
    kept = locators.get(searches.get("ADDTOPATH_KEPT"), {})
    path_component = components.get("SystemPath", {})
    check(path_component.get("ComponentId") == PATH_COMPONENTS[arch] and path_component.get("KeyPath") == "",
          f"PATH component {path_component}")
    check(kept.get("ComponentId") == PATH_COMPONENTS[arch] and kept.get("Type") == "0",
          f"PATH choice searched as {kept}")
    taken = [a for a in actions.values() if a["Source"] == "ADDTOPATH"]
    check(len(taken) == 1 and taken[0]["Target"] == "1"
          and steps.get(taken[0]["Action"], {}).get("Condition") == "ADDTOPATH_KEPT AND NOT ADDTOPATH"
          and 0 < step("AppSearch") < step(taken[0]["Action"]) < min(step("CostFinalize"), step("RemoveExistingProducts")),
          f"kept PATH choice taken by {taken}")

    environment = table(path, "Environment")
    check(len(environment) == 1 and environment[0]["Name"] == "=-*Path"
          and environment[0]["Value"] == "[~];[INSTALLDIR]", f"PATH entry {environment}")
    if environment:
        owner = components.get(environment[0]["Component_"], {})
        check(owner.get("Condition") == "ADDTOPATH = 1 OR REMOVE ~= \"ALL\"", f"PATH entry under condition {owner.get('Condition')}")

    if failures:
        print("FAIL: " + "\nFAIL: ".join(failures))
        sys.exit(1)
    print(f"{path}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main(*sys.argv[1:4])
