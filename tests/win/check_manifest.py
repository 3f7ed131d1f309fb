#!/usr/bin/env python3
"""Reads the application manifest (resource type 24, ID 1) out of each PE file
named and checks what Windows will make of it: the version-6 common controls,
asInvoker without UI access, the supported systems from Windows 7 to 10 (and
11), and per-monitor v2 DPI awareness with the older declarations as its
fallback."""
import struct
import sys
import xml.etree.ElementTree as ET

RT_MANIFEST = 24
SUPPORTED = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def resource(data, type_id, name_id):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            vsize, vaddr, rsize, raw = struct.unpack_from("<IIII", data, table + i * 40 + 8)
            if vaddr <= rva < vaddr + max(vsize, rsize):
                return raw + rva - vaddr
        raise ValueError("address outside every section")

    base = offset(rsrc_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield ident, target

    def find(directory, wanted):
        for ident, target in entries(directory):
            if not ident & 0x80000000 and (wanted is None or ident == wanted):
                return target
        return None

    level = 0
    for wanted in (type_id, name_id, None):
        target = find(level, wanted)
        if target is None:
            return None
        level = target & 0x7FFFFFFF
        if not target & 0x80000000:
            break
    data_rva, size = struct.unpack_from("<II", data, base + level)
    start = offset(data_rva)
    return data[start:start + size]


def problems(manifest):
    found = []
    root = ET.fromstring(manifest)
    local = lambda element: element.tag.rsplit("}", 1)[-1]
    everything = list(root.iter())
    controls = [e for e in everything if local(e) == "assemblyIdentity"
                and e.get("name") == "Microsoft.Windows.Common-Controls"]
    if not controls or controls[0].get("version") != "6.0.0.0" \
            or controls[0].get("publicKeyToken") != "6595b64144ccf1df":
        found.append("no dependency on the version-6 common controls")
    levels = [e for e in everything if local(e) == "requestedExecutionLevel"]
    if len(levels) != 1 or levels[0].get("level") != "asInvoker":
        found.append("requestedExecutionLevel is not asInvoker")
    elif levels[0].get("uiAccess", "false").lower() != "false":
        found.append("asks for UI access")
    systems = {e.get("Id", "").lower() for e in everything if local(e) == "supportedOS"}
    for guid, name in SUPPORTED.items():
        if guid not in systems:
            found.append("does not declare " + name)
    for extra in sorted(systems - set(SUPPORTED)):
        found.append("declares an unexpected system " + extra)
    # Windows 10 1607 and later read dpiAwareness (the first value they know);
    # older ones read dpiAware, where "true/pm" is per-monitor on 8.1 and
    # system-aware on 7. Each only in its own namespace.
    declared = {e.tag: (e.text or "").strip() for e in everything if local(e) in ("dpiAware", "dpiAwareness")}
    awareness = declared.get("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness", "")
    if [v.strip().lower() for v in awareness.split(",")][:1] != ["permonitorv2"]:
        found.append("does not declare per-monitor v2 DPI awareness first")
    if declared.get("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware", "").lower() != "true/pm":
        found.append("has no dpiAware true/pm fallback for Windows 7 and 8.1")
    return found


status = 0
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        manifest = resource(f.read(), RT_MANIFEST, 1)
    if manifest is None:
        print(f"FAIL: {path}: no application manifest")
        status = 1
        continue
    found = problems(manifest)
    for p in found:
        print(f"FAIL: {path}: {p}")
    if found:
        status = 1
    else:
        print(f"ok: {path}: manifest with common controls 6, asInvoker, Windows 7 to 11, per-monitor v2 DPI awareness")
sys.exit(status)
