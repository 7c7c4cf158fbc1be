#!/usr/bin/python3
"""The package's Depends name every QML module package the window needs, and no other.

Usage: check-qml-depends.py DEPENDS_LINE UI_SOURCE_DIR

The modules are the `import` lines of every .qml file under UI_SOURCE_DIR (sub-folders too),
followed through the `import`/`depends` lines of each module's qmldir (a module the window
imports pulls in the modules it imports itself). Each module is mapped to the Debian package
that owns its qmldir on this machine (dpkg -S).
"""
import os
import re
import subprocess
import sys

depends_line, ui_dir = sys.argv[1], sys.argv[2]
qml_root = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_QML"], check=True,
                          capture_output=True, text=True).stdout.strip()

own_modules = set()
imports = set()
for folder, _, files in os.walk(ui_dir):
    for name in files:
        if name == "qmldir":
            with open(os.path.join(folder, name)) as f:
                own_modules.update(m.group(1) for m in re.finditer(r"^module\s+(\S+)", f.read(), re.M))
        if not name.endswith(".qml"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for line in f:
                m = re.match(r"\s*import\s+([A-Za-z][\w.]*)", line)
                if m:
                    imports.add(m.group(1))
if not imports:
    sys.exit(f"FAIL: no import lines under {ui_dir}")

# The application's own module is compiled into the program.
own_modules.update({"Dustoria"})
imports = {m for m in imports if m.split(".")[0] not in {o.split(".")[0] for o in own_modules}}

needed, seen, todo = {}, set(), sorted(imports)
while todo:
    module = todo.pop()
    if module in seen:
        continue
    seen.add(module)
    qmldir = os.path.join(qml_root, *module.split("."), "qmldir")
    if not os.path.exists(qmldir):
        sys.exit(f"FAIL: the window imports {module}, which is not installed here ({qmldir})")
    owner = subprocess.run(["dpkg-query", "-S", qmldir], check=True, capture_output=True,
                           text=True).stdout.split(":")[0]
    needed.setdefault(owner, []).append(module)
    with open(qmldir) as f:
        for line in f:
            m = re.match(r"\s*(?:default\s+)?(?:import|depends)\s+([A-Za-z][\w.]*)", line)
            if m:
                todo.append(m.group(1))

depends = {re.split(r"[\s(:]", d.strip())[0] for d in re.split(r"[,|]", depends_line) if d.strip()}
errors = []
for package, modules in sorted(needed.items()):
    if package not in depends:
        errors.append(f"Depends lacks {package} (for {', '.join(sorted(modules))})")
for package in sorted(d for d in depends if d.startswith("qml6-module-") and d not in needed):
    errors.append(f"Depends names {package}, which no imported module needs")
for error in errors:
    print("FAIL:", error)
if errors:
    sys.exit(1)
print(f"ok: {len(seen)} QML modules from {len(needed)} packages, all in Depends")
