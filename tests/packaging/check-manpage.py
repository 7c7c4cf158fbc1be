#!/usr/bin/python3
"""The manual page and `dustoria --help` list the same commands and options.

Usage: check-manpage.py DUSTORIA MANPAGE

Every word of the help's command synopses (commands, sub-commands, options and their fixed
values) must appear in the rendered manual page; every command and option the page describes
must be one the help lists; groff must render the page without a warning.
"""
import os
import re
import subprocess
import sys

program, manpage = sys.argv[1], sys.argv[2]
errors = []

help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout

# Words of the synopses: the lines after "Commands:" that are not descriptions (a description
# starts with a capital letter), and the first word of each "--option  Description" line.
help_words, help_commands, help_options = set(), set(), set()
in_commands = False
for line in help_text.splitlines():
    if line.startswith("Commands:"):
        in_commands = True
        continue
    if not in_commands or not line.strip():
        continue
    stripped = line.strip()
    if stripped.startswith("--"):
        stripped = re.split(r"\s{2,}", stripped)[0]
    elif stripped[0].isupper():
        continue
    command = re.match(r"^  ([a-z]+)\s{2,}", line)
    if command:
        help_commands.add(command.group(1))
    for word in re.split(r"[\s\[\]|,\"]+|\.{2,}", stripped):
        # Placeholders are upper case (TITLE, HH:MM) or start with one (Title); numbers range.
        if re.fullmatch(r"-{0,2}[a-z][a-z0-9-]*", word):
            help_words.add(word)
            if word.startswith("--"):
                help_options.add(word)
if not help_commands or not help_options:
    sys.exit(f"FAIL: no commands or options found in the output of {program} --help")

render = subprocess.run(
    ["groff", "-man", "-Tutf8", "-ww", "-rLL=300n", "-rHY=0", "-P-cbou", manpage],
    capture_output=True, text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
if render.returncode != 0 or render.stderr.strip():
    errors.append(f"groff warns about {manpage}:\n{render.stderr}")
page = render.stdout.replace("\u2010", "-").replace("\u2212", "-")
page_words = set(re.findall(r"-{0,2}[a-z][a-z0-9-]*", page))
for word in sorted(help_words - page_words):
    errors.append(f"--help lists '{word}', the manual page does not")

# The page's own entries: the first word of each tagged paragraph under COMMANDS and OPTIONS.
sections = re.split(r"^(?=[A-Z][A-Z ]+$)", page, flags=re.M)
def entries(title):
    body = next((s for s in sections if s.startswith(title + "\n")), "")
    return {m.group(1) for m in re.finditer(r"^ {7}(-{0,2}[a-z][a-z0-9-]*)", body, re.M)}
page_commands, page_options = entries("COMMANDS"), entries("OPTIONS")
if not page_commands or not page_options:
    errors.append("the manual page has no COMMANDS or OPTIONS entries")
for command in sorted(page_commands - help_commands):
    errors.append(f"the manual page describes the command '{command}', --help does not list it")
for option in sorted(page_options - help_options - {"-h", "-v"}):
    errors.append(f"the manual page describes the option '{option}', --help does not list it")
for command in sorted(help_commands - page_commands):
    errors.append(f"--help lists the command '{command}', the manual page has no entry for it")

for error in errors:
    print("FAIL:", error)
if errors:
    sys.exit(1)
print(f"ok: {len(help_commands)} commands and {len(help_options)} options in step")
