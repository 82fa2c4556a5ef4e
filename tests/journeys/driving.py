"""Driving the real workstation: X input events in (xdotool), the accessibility bus out
(AT-SPI through pyatspi). Shared by the straight journeys and the wandering one."""
import os
import subprocess
import time

import pyatspi


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def wait_for(predicate, what, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            found = predicate()
        except Exception:  # the accessible tree changes under us while the window works
            found = None
        if found:
            return found
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name in ("NV", "Norvel"):
            return app
    return None


# Lists, tables and trees show their rows as children: a headword list of 24,000 rows
# would make every search of the window crawl over the bus. No journey looks for a row
# through a search (they read a list's rows directly), so a long one is not entered.
LONG_LIST = 200


def children(node):
    count = node.childCount
    if count > LONG_LIST and node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
                                                pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
                                                pyatspi.ROLE_TREE_TABLE):
        return range(0)
    return range(count)


def find(node, predicate, depth=0):
    if node is None or depth > 60:
        return None
    try:
        if predicate(node):
            return node
        for i in children(node):
            found = find(node.getChildAtIndex(i), predicate, depth + 1)
            if found:
                return found
    except Exception:
        return None
    return None


def all_named(node, name, role, depth=0, found=None):
    found = [] if found is None else found
    if node is None or depth > 60:
        return found
    try:
        if node.name == name and node.getRole() == role and showing(node):
            found.append(node)
        for i in children(node):
            all_named(node.getChildAtIndex(i), name, role, depth + 1, found)
    except Exception:
        pass
    return found


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def named(name, role=None):
    return lambda n: n.name == name and (role is None or n.getRole() == role) and showing(n)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def click(node):
    """A real click in the middle of the element (its extents on the screen)."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
    xdotool("click", "1")
    time.sleep(0.3)


def type_text(text):
    xdotool("type", "--delay", "20", text)


def key(*names):
    xdotool("key", *names)
    time.sleep(0.3)


def wait_for_display():
    """The virtual display may still be coming up when the session starts."""
    for _ in range(100):
        if subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True).returncode == 0:
            return
        time.sleep(0.1)
    raise AssertionError("the display never answered")


def start_program(command, env=None):
    """Starts the workstation and waits for its main window on the accessibility bus;
    returns (process, application)."""
    env = dict(env or os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    program = subprocess.Popen(command, env=env)
    try:
        app = wait_for(application, "NV on the accessibility bus", 30)
    except AssertionError:
        # On a busy machine the program may have started before the registry could take
        # it; a second start finds the bus up.
        program.terminate()
        program.wait(10)
        program = subprocess.Popen(command, env=env)
        app = wait_for(application, "NV on the accessibility bus", 60)
    wait_for(lambda: find(app, named("Source text", pyatspi.ROLE_TEXT)) or
             find(app, named("Headword List")), "the main window")
    return program, app


def stop_program(program):
    program.terminate()
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait(10)
