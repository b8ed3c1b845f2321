#!/usr/bin/python3
"""Walks the real program as a screen reader does, through AT-SPI (what Orca listens to).

Run inside an X server and a session bus (atspi_walk.sh does both): starts the AT-SPI bus
launcher and the program on a disc folder, then checks what a reader gets: the contents page's
named images; after "Следующее фото" an event a reader speaks carrying the new photograph's
title and its place in words; the position in words; the album photograph as a named image
whose press action opens the viewer; the settings page's links as links; the About and viewer
pictures named; no control a user can reach without a name. Prints what a reader hears on the
album page for three steps. Exit 77 when pyatspi is missing.
"""

import os
import subprocess
import sys
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as error:
    print(f"pyatspi is not installed: {error}")
    sys.exit(77)

TIMEOUT = 30.0
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL: {message}")
    return condition


def pump(seconds=0.0):
    """Lets the events that arrived be delivered, for at least `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, probe, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # a node went away while the program was changing its windows
            found = None
        if found:
            return found
        pump(0.1)
    print(f"FAIL: timed out waiting for {what}")
    failures.append(f"timed out waiting for {what}")
    return None


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:
        return []


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def find(root, role=None, name=None, prefix=None, showing=False):
    for node in walk(root):
        try:
            if role and node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if prefix is not None and not node.name.startswith(prefix):
                continue
            if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return node
        except Exception:
            continue
    return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise RuntimeError(f"{node.name!r} has no action {name}")


def program_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "kraeved":
            return app
    return None


def main_window(app):
    for window in children(app):
        if find(window, role="page tab list"):
            return window
    return None


def show_page(window, prefix):
    tab = find(window, role="page tab", prefix=prefix)
    do_action(tab, "Press")
    return wait_for(f"the page {prefix}", lambda: find(window, role="filler", prefix=prefix, showing=True))


# What a reader speaks: the focus coming to a control, and a change of the focused control's
# name or description.
heard = []


def on_event(event):
    try:
        source = event.source
        focused = source.getState().contains(pyatspi.STATE_FOCUSED)
        kind = event.type
        if kind.startswith("object:property-change:accessible-description"):
            text = source.description
        elif kind.startswith("object:property-change:accessible-name"):
            text = source.name
        else:
            if not event.detail1:
                return
            text = f"{source.name} ({source.getRoleName()})"
            focused = True
        heard.append((kind, focused, source.name, text))
    except Exception:
        pass


def unnamed_controls(window):
    """Controls a user reaches (focusable or pressable) that are shown and have no name."""
    found = []
    for node in walk(window):
        try:
            state = node.getState()
            if not state.contains(pyatspi.STATE_SHOWING):
                continue
            reachable = state.contains(pyatspi.STATE_FOCUSABLE) or any(
                a in ("Press", "Toggle") for a in actions(node)
            )
            if not reachable or node.name.strip():
                continue
            # A drop-down list's own popup list is spoken as the list's current item.
            parent = node.parent
            if parent is not None and parent.getRoleName() == "combo box":
                continue
            found.append(f"{node.getRoleName()} under {parent.getRoleName()} '{parent.name}'")
        except Exception:
            continue
    return found


def start_program(kraeved, disc, system, log):
    env = dict(os.environ, KRAEVED_WINDIR=system, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen([kraeved, "WIN"], cwd=disc, env=env, stdout=log, stderr=log)


def end_program(program):
    # The program ends on SIGTERM (by the signal, or with 0 where it handles it); anything else
    # (a crash, a sanitizer's report) is a failure.
    program.terminate()
    try:
        program.wait(30)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    check(program.returncode in (0, -15), f"the program ended with {program.returncode}")


def answer_notice(app):
    """The first start shows the usage notice, answered as a reader answers it."""
    notice_ok = wait_for("the usage notice", lambda: find(app, role="push button", name="OK", showing=True))
    if notice_ok:
        do_action(notice_ok, "Press")


def main():
    kraeved, disc, system = sys.argv[1:4]
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    # The program's own output (the sound system's complaints without a sound card) goes to a
    # file, shown when a check fails.
    log_path = os.path.join(system, "program.log")
    log = open(log_path, "w")
    try:
        program = start_program(kraeved, disc, system, log)
        try:
            run_checks()
        finally:
            end_program(program)
    finally:
        launcher.terminate()
        launcher.wait(10)
        log.close()
    if failures:
        with open(log_path) as output:
            print("The program's output:\n" + output.read()[-4000:])
        print(f"{len(failures)} failure(s)")
        return 1
    print("all checks passed")
    return 0


def run_checks():
    for kind in (
        "object:property-change:accessible-description",
        "object:property-change:accessible-name",
        "object:state-changed:focused",
    ):
        pyatspi.Registry.registerEventListener(on_event, kind)

    app = wait_for("the program on the accessibility bus", program_app)
    if not app:
        return
    answer_notice(app)
    window = wait_for("the main window", lambda: main_window(app))
    if not window:
        return

    # The contents page: the section picture and the 14 thumbnails, each a named image.
    contents = show_page(window, "Оглавление фотоальбома")
    images = [n for n in walk(contents) if n.getRoleName() == "image" and n.getState().contains(pyatspi.STATE_SHOWING)]
    named = [n.name for n in images if n.name.strip()]
    check(len(named) >= 15, f"the contents page has {len(named)} named images, not 15: {named}")
    check(not any(n.startswith("Миниатюра") for n in named), "a thumbnail is named by its slot")
    check(any(n.startswith("Картинка раздела") for n in named), "the section picture is not named")

    # The album: each step is heard on the control the reader pressed.
    album = show_page(window, "Фотоальбом")
    next_button = find(album, role="push button", name="Следующее фото")
    bar = find(album, role="progress bar")
    photo = find(album, role="image")
    check(bar is not None and bar.name.startswith("фото 1 из "), f"the position bar says {bar and bar.name!r}")
    next_button.queryComponent().grabFocus()
    wait_for("the focus on «Следующее фото»", lambda: next_button.getState().contains(pyatspi.STATE_FOCUSED))
    steps = []
    for step, (control, expected) in enumerate(
        [(next_button, "фото 2 из "), (next_button, "фото 3 из "), ("new", "фото 3 из ")]
    ):
        if control == "new":
            control = find(album, role="radio button", name="Новое фото этого места")
            control.queryComponent().grabFocus()
            wait_for("the focus on the new photograph's button", lambda: control.getState().contains(pyatspi.STATE_FOCUSED))
        del heard[:]
        do_action(control, "Press")
        spoken = wait_for(
            f"step {step + 1} to be spoken",
            lambda: [h for h in heard if h[1] and h[2] == control.name and expected in h[3]],
            timeout=5,
        )
        if spoken:
            steps.append(spoken[0][3])
            title = photo.name
            check(title and spoken[0][3].startswith(title.split(",")[0]),
                  f"step {step + 1}: {spoken[0][3]!r} does not carry the photograph's title {title!r}")
    print("A reader hears on the album page:")
    for i, text in enumerate(steps, 1):
        print(f"  step {i}: {text}")
    check(len(steps) == 3, "not every step was spoken")
    check(bar.name.startswith("фото 3 из "), f"the position bar says {bar.name!r}")
    group = bar.parent
    check(group.name == bar.name, f"the position's group says {group.name!r}")
    status = find(album, role="status bar")
    panels = [c.name for c in children(status)]
    check(any(p.startswith("Ширина: ") and p != "Ширина:" for p in panels), f"the status bar's panels: {panels}")

    # The photograph: a named image with a press action (the viewer) and a menu.
    check(photo.name.strip() != "", "the album photograph has no name")
    check("Press" in actions(photo) and "ShowMenu" in actions(photo), f"the photograph's actions: {actions(photo)}")
    album_unnamed = unnamed_controls(window)
    check(not album_unnamed, f"unnamed controls on the album page: {album_unnamed}")

    # The settings page: its links are links a reader can press.
    settings = show_page(window, "Настройка и статистика")
    links = [n for n in walk(settings) if n.getRoleName() == "link"]
    check(len(links) >= 3, f"the settings page has {len(links)} links")
    check(all("Press" in actions(n) and n.name for n in links), "a link is unnamed or cannot be pressed")

    for page in ("Оглавление фотоальбома", "Библиотека", "Кинозал", "О программе", "Настройка и статистика"):
        show_page(window, page)
        nameless = unnamed_controls(window)
        check(not nameless, f"unnamed controls on the page {page}: {nameless}")

    # About: the illustration is named by its entry.
    about = show_page(window, "О программе")
    picture = find(about, role="image")
    check(picture is not None and picture.name.startswith("Иллюстрация: "), f"the About picture: {picture and picture.name!r}")

    # The viewer opens from the photograph's press action, its picture named as the album's.
    album = show_page(window, "Фотоальбом")
    photo = find(album, role="image")
    do_action(photo, "Press")
    viewer_picture = wait_for(
        "the viewer's picture",
        lambda: next(
            (
                n
                for w in children(app)
                if w != window and w.getState().contains(pyatspi.STATE_SHOWING)
                for n in walk(w)
                if n.getRoleName() == "image" and n.name
            ),
            None,
        ),
    )
    check(viewer_picture is not None and viewer_picture.name == photo.name,
          f"the viewer's picture is {viewer_picture and viewer_picture.name!r}, the album's {photo.name!r}")


if __name__ == "__main__":
    sys.exit(main())
