#!/usr/bin/env python3
"""Finds connections from signals and timers into the program's code that bypass the event guard.

An error thrown by a handler that Qt calls from its event loop ends the program; only the guard
(`guard(parent, lambda)` of platform/widgets/messages.h) turns it into an error box. This check
reads every source file of the program (not the tests, the benchmarks or the test driver) and
looks at each

    connect(sender, signal, [receiver,] slot [, type])
    QTimer::singleShot(interval, [context,] functor)
    QMetaObject::invokeMethod(context, functor [, type])
    timer->callOnTimeout([context,] functor)

however its arguments are spread over lines. The slot or functor must be one of:
  - guard(...): the work runs guarded;
  - a signal of one of the program's classes (`&Class::signal`, found in the headers' signals
    sections): pure forwarding, the receivers of that signal are checked where they connect;
  - a lambda whose whole body is one Q_EMIT: forwarding too;
  - an entry of ALLOWED below, each with its reason.
Anything else is reported as FILE:LINE and the check fails.

The events Qt hands to a window's own handlers are checked too: every definition of an event
filter, event() or an input or life-cycle handler (key, mouse, wheel, close, show, hide,
context menu, timer, focus, drop and the like; not paint, resize or move, which only draw and
lay out) must run its work through runGuarded(...), or stand in ALLOWED_HANDLERS with its
reason.

Usage: check-guarded-connections.py [--root DIR] [FILE...]
Without files, every .cpp and .h under DIR (default: the source tree above this script) is read.
"""

import argparse
import os
import re
import sys

# Folders that are not the program: the tests, the fuzzing targets, the benchmarks, the
# in-process driver of the tests and benchmarks, and the monkey that drives the windows.
EXCLUDED_DIRS = ("tests", "fuzz", "tools/bench", "tools/stagerun", "tools/monkey")
EXCLUDED_PREFIXES = ("build",)

# (file, pattern the slot's text must match in full, reason). Keep this short: a new entry
# needs a reason why nothing the slot runs can throw.
ALLOWED = [
    ("app/main.cpp", r"&QApplication::quit",
     "Qt's own slot: ends the event loop, runs none of the program's code"),
    ("platform/media/mpvcore.cpp", r"\[self\]\s*\{.*self->m_drain\(\);\s*\}",
     "the media library's wake-up hop in the widget-free media core: the drain only turns "
     "libmpv's events into the player's signals, whose receivers connect guarded"),
    ("search/indexhost.cpp", r"\[this\]\s*\{\s*stop\(\);.*start\(\);\s*\}",
     "the widget-free index host's rebuild: it joins the worker, removes the index folder "
     "(QDir, no throw) and starts the worker, whose own run catches every error"),
]

# (file, pattern of Class::handler in full, reason): handlers that call nothing that can throw.
ALLOWED_HANDLERS = [
    ("album/navigation.cpp", r"SectionPressWatch::eventFilter",
     "notes a mouse press on the section list in a flag"),
    ("ui/formkit.cpp", r"BottomDock::eventFilter",
     "places a docked widget when its parent is resized"),
    ("ui/viewerwindow.cpp", r"ViewerWindow::eventFilter",
     "fits the viewer's picture into its scroll box: geometry only"),
    ("platform/widgets/picturebox.cpp", r"PictureBox::event",
     "posts its density check, which runs through guard()"),
    ("platform/widgets/picturebox.cpp", r"PictureBox::mouse(Press|Release|Move)Event",
     "emits the box's signals, whose receivers connect guarded"),
]

# Qt's virtual event handlers that take input or a window's life-cycle events.
HANDLER_NAMES = (
    "eventFilter", "event", "customEvent", "timerEvent", "keyPressEvent", "keyReleaseEvent",
    "mousePressEvent", "mouseReleaseEvent", "mouseMoveEvent", "mouseDoubleClickEvent",
    "wheelEvent", "closeEvent", "showEvent", "hideEvent", "contextMenuEvent", "changeEvent",
    "focusInEvent", "focusOutEvent", "enterEvent", "leaveEvent", "dragEnterEvent",
    "dragMoveEvent", "dragLeaveEvent", "dropEvent", "inputMethodEvent", "tabletEvent",
    "actionEvent")
HANDLER_RE = re.compile(
    r"\b(?:bool|void)\s+((?:\w+::)*)(" + "|".join(HANDLER_NAMES) +
    r")\s*\([^()]*\)\s*(?:const\s*)?(?:override\s*)?(?:final\s*)?\{")
CLASS_RE = re.compile(r"\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{")

# The entries of ALLOWED and ALLOWED_HANDLERS that matched in this run.
USED = set()

TRIGGERS = [
    # (name, regex of the call's opening, how to find the slot among the arguments)
    ("connect", re.compile(r"(?<![\w.>])(?:QObject::)?connect\s*\("), "connect"),
    ("connect", re.compile(r"(?<=[.>])connect\s*\("), "connect"),
    ("QTimer::singleShot", re.compile(r"QTimer::singleShot\s*\("), "last"),
    ("QMetaObject::invokeMethod", re.compile(r"QMetaObject::invokeMethod\s*\("), "invoke"),
    ("callOnTimeout", re.compile(r"(?<=[.>])callOnTimeout\s*\("), "last"),
]


def blank_comments_and_strings(text):
    """The text with comments blanked and string and character literals emptied (their quotes
    kept), every character at its place so that offsets give the same lines."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum()
                                                                        or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            blank(i + 2, end - 1)
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            token = re.search(r"\w*$", text[max(0, i - 40):i]).group(0)
            if c == "'" and token[:1].isdigit():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def split_arguments(code, open_paren):
    """The top-level arguments of the call whose '(' is at open_paren, as (text, offset) pairs,
    and the offset after the closing ')'; None for an unbalanced call."""
    args = []
    start = open_paren + 1
    i = open_paren
    closers = {")": "(", "]": "[", "}": "{"}
    stack = []
    while i < len(code):
        c = code[i]
        if c in "([{":
            stack.append(c)
        elif c in ")]}":
            if not stack or stack[-1] != closers[c]:
                return None
            stack.pop()
            if not stack:
                args.append((code[start:i], start))
                return args, i + 1
        elif c == "," and len(stack) == 1:
            args.append((code[start:i], start))
            start = i + 1
        i += 1
    return None


def collect_signals(root, files):
    """Every (class, signal) declared in the headers' signals sections."""
    signals = set()
    class_re = re.compile(r"\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{")
    section_re = re.compile(r"\b(?:signals|Q_SIGNALS)\s*:")
    access_re = re.compile(r"\b(?:public|private|protected)\b[^:;{}]*:|\}\s*;")
    for path in files:
        if not path.endswith(".h"):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = blank_comments_and_strings(f.read())
        classes = [(m.start(), m.group(1)) for m in class_re.finditer(code)
                   if not code[:m.start()].rstrip().endswith("enum")]
        objects = [m.start() for m in re.finditer(r"\bQ_OBJECT\b", code)]
        for m in section_re.finditer(code):
            # The class of the nearest Q_OBJECT above the section (nested enums and structs
            # between them do not count).
            marks = [pos for pos in objects if pos < m.start()]
            if not marks:
                continue
            owner = None
            for pos, name in classes:
                if pos < marks[-1]:
                    owner = name
            end = access_re.search(code, m.end())
            body = code[m.end():end.start() if end else len(code)]
            for fn in re.finditer(r"(\w+)\s*\(", body):
                if owner:
                    signals.add((owner, fn.group(1)))
    return signals


def slot_of(kind, args):
    texts = [a for a, _ in args]
    if kind == "connect":
        if len(texts) < 3:
            return None
        return args[2] if len(texts) == 3 else args[3]
    if kind == "invoke":
        return args[1] if len(texts) >= 2 else None
    return args[-1] if args else None


def verdict(path, slot, signals):
    """None when the slot is allowed, else the reason it is not."""
    text = " ".join(slot.split())
    if re.match(r"^(?:kraeved::)?guard\s*\(", text):
        return None
    if text.startswith('"') or re.match(r"^(?:SLOT|SIGNAL)\s*\(", text):
        return "a slot named by a string cannot be guarded"
    m = re.match(r"^&(?:\w+::)*?(\w+)::(\w+)$", text)
    if m and (m.group(1), m.group(2)) in signals:
        return None
    if re.match(r"^\[[^\]]*\]\s*(?:\([^)]*\))?\s*(?:mutable\s*)?\{\s*(?:Q_EMIT|emit)\s[^;]*;\s*\}$", text):
        return None
    for entry in ALLOWED:
        file, pattern, _reason = entry
        if file == path and re.fullmatch(pattern, text):
            USED.add(entry)
            return None
    return "not guard(...), not a signal of the program's own and not allowed"


def check_file(root, path, signals):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        code = blank_comments_and_strings(f.read())
    findings = []
    seen = set()
    for name, regex, kind in TRIGGERS:
        for m in regex.finditer(code):
            open_paren = m.end() - 1
            if open_paren in seen:
                continue
            seen.add(open_paren)
            # A declaration or definition of a function called connect is no call.
            before = code[max(0, m.start() - 40):m.start()]
            if re.search(r"(?:\bvoid|\bbool|\bauto|::)\s*$", before) and name == "connect" \
                    and not re.search(r"QObject::\s*$", before):
                continue
            parsed = split_arguments(code, open_paren)
            line = code.count("\n", 0, m.start()) + 1
            if parsed is None:
                findings.append((path, line, name, "cannot read the call's arguments", ""))
                continue
            args, _ = parsed
            slot = slot_of(kind, args)
            if slot is None:
                findings.append((path, line, name, "cannot find the slot among the arguments", ""))
                continue
            why = verdict(path, slot[0], signals)
            if why:
                shown = " ".join(slot[0].split())
                findings.append((path, line, name, why, shown[:90]))
    findings.extend(check_handlers(path, code))
    return findings


def check_handlers(path, code):
    """The event handlers defined in `code` whose work does not run guarded."""
    findings = []
    classes = [(m.start(), m.group(1)) for m in CLASS_RE.finditer(code)
               if not code[:m.start()].rstrip().endswith("enum")]
    for m in HANDLER_RE.finditer(code):
        owner = m.group(1).rstrip(":").split("::")[-1] if m.group(1) else None
        if not owner:
            # Defined in its class: the nearest class above.
            for pos, name in classes:
                if pos < m.start():
                    owner = name
        name = f"{owner}::{m.group(2)}" if owner else m.group(2)
        parsed = split_arguments(code, m.end() - 1)
        if parsed is None:
            continue
        _, end = parsed
        if "runGuarded(" in code[m.end():end]:
            continue
        allowed = False
        for entry in ALLOWED_HANDLERS:
            if entry[0] == path and re.fullmatch(entry[1], name):
                USED.add(entry)
                allowed = True
        if not allowed:
            line = code.count("\n", 0, m.start()) + 1
            findings.append((path, line, "event handler",
                             "its work does not run through runGuarded(...)", name))
    return findings


def product_files(root):
    result = []
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root).replace(os.sep, "/")
        rel = "" if rel == "." else rel
        dirnames[:] = sorted(
            d for d in dirnames
            if not d.startswith(".")
            and not (rel == "" and d.startswith(EXCLUDED_PREFIXES))
            and (rel + "/" + d).lstrip("/") not in EXCLUDED_DIRS)
        for name in sorted(filenames):
            if name.endswith((".cpp", ".h")):
                result.append((rel + "/" + name).lstrip("/"))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("files", nargs="*", help="files relative to the root (default: all)")
    options = parser.parse_args()
    root = os.path.abspath(options.root)
    every = product_files(root)
    signals = collect_signals(root, every)
    files = options.files or every
    findings = []
    for path in files:
        findings.extend(check_file(root, path, signals))
    if not options.files:
        # An entry that matches nothing any more would let a new raw connection in unseen.
        for entry in ALLOWED + ALLOWED_HANDLERS:
            if entry not in USED:
                findings.append((entry[0], 0, "allowed entry", "matches no call any more",
                                 entry[1]))
    for path, line, name, why, shown in findings:
        print(f"{path}:{line}: {name}: {why}: {shown}")
    if findings:
        print(f"{len(findings)} connection(s) or handler(s) bypass the event guard (wrap the "
              "slot in guard(parent, ...), a handler's work in runGuarded(parent, ...), of "
              "platform/widgets/messages.h)")
        return 1
    print(f"every connection and event handler of {len(files)} files goes through the event guard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
