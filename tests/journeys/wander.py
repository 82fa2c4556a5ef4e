#!/usr/bin/python3
"""A wandering journey: a seeded random walk of real input over the running workstation.

The straight journeys follow one path each; a reader wanders. This walk pastes real text
(texts.md says where it comes from) into Free Text and then clicks on words, blanks,
punctuation and below the text, clicks inside the pronunciations of the entry page,
moves the caret with the keys, selects with Shift, rests the pointer, switches views,
modes and languages, goes Back and Forward, edits the text and analyses it again. After
every step it waits for the window to settle (with a bound) and checks through AT-SPI
what a reader relies on:

- in Browse the analysis tree shows the sentence under the caret, a unit is selected in
  it, and the page shows that unit (or says that there is none);
- the view the reader chose stays chosen while it has something to show;
- Enter in a text analyses it (Browse), an edit of an analysed text makes it Ready;
- no message box appears;
- the program answers within a second.

Usage: wander.py NV [--seed N] [--steps M] [--fixed]. The seed is printed first; the
same seed and steps repeat the same actions. --fixed first runs the walks of FIXED_WALKS,
seeds that once broke an invariant. Run by scripts/gui-journeys.sh inside Xvfb and a
D-Bus session with the accessibility bus.
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata

import pyatspi

from driving import start_program, stop_program, text_of, wait_for_display, xdotool

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTS = {"Italiano": os.path.join(HERE, "italian.txt"),
         "English": os.path.join(HERE, "english.txt")}

# Walks that once broke an invariant, as (seed, steps): run first by --fixed.
FIXED_WALKS = [
    # Enter, modes and back, keys, then a click on a word of the third sentence, never
    # analysed: the tree and the page stayed empty in Browse.
    (4, 12),
    # Enter at the end of the text, the Word forms view chosen, then a click on a word of
    # the second sentence: the same.
    (5, 4),
    # A unit without an entry put the Word forms view in front; the pointer then rests on
    # "dimenticate", which the Dictionary shows: the view chosen at the start stayed away.
    (2, 7),
    # Two line breaks typed over the first word left the text beginning with an empty line,
    # a sentence of its own: Enter analysed that blank sentence and Browse showed nothing.
    (107, 41),
    # Shift+Enter typed a line separator after a full stop, then a lone "." before the next
    # line: the window hands the program a LF there, and the walk's own sentences must too.
    (184741392, 85),
]

SETTLE_BOUND = 6.0  # seconds a step may take to settle before its checks fail
ANSWER_BOUND = 1.0  # seconds the program may take to answer a query


# ---------------------------------------------------------------------------------------
# Sentences as the program cuts the source text: "?" and "!" end one; a full stop ends
# one before a capital after blanks, or before anything after "..."; an empty line ends
# one before the next text. A line ends with CR, LF, CR LF or a line separator.

def is_blank(c):
    return unicodedata.category(c) == "Zs"


def is_capital(c):
    return unicodedata.category(c) in ("Lu", "Lt")


def sentence_starts(text):
    if not text:
        return []
    starts = [0]
    state = 0
    for i in range(len(text) - 1):  # the last character opens no sentence
        c = text[i]
        # The window hands the program its text with a line separator (Shift+Enter) as LF.
        if c in "\n\u2028":
            if c == "\n" and i > 0 and text[i - 1] == "\r":
                continue
            c = "\r"
        if state == 0:
            if c in "?!":
                starts.append(i + 1)
            elif c == ".":
                state = 3
            elif c == "\r":
                state = 1
        elif state == 1:
            state = 2 if c == "\r" else 1 if is_blank(c) else 0
        elif state == 2:
            if not is_blank(c):
                starts.append(i)
                state = 0
        elif state == 3:
            state = 4 if c == "." else 6 if c == "\r" else 5 if is_blank(c) else 0
        elif state == 4:
            if c != ".":
                starts.append(i)
                state = 0
        elif c == "\r":
            state = 6 if state == 5 else 2
        elif is_blank(c):
            pass
        elif is_capital(c):
            starts.append(i)
            state = 0
        else:
            state = 0
    return starts


def sentence_at(text, position):
    """The sentence holding a position: (start, end)."""
    starts = sentence_starts(text)
    index = max([i for i, start in enumerate(starts) if start <= position] or [0])
    end = starts[index + 1] if index + 1 < len(starts) else len(text)
    return starts[index], end


def letters(text):
    """Letters and digits only, composed and lower case: what a word form and the text
    it was read from have in common."""
    composed = unicodedata.normalize("NFC", text)
    return "".join(c for c in composed.lower() if c.isalnum())


# ---------------------------------------------------------------------------------------
# What the window shows, read in one go

TAB_NAMES = ("Dictionary", "Grammar notes", "Lexical notes", "Usage notes", "False friends",
             "Annotations", "Word forms", "Word Forms")
MODES = ("Free Text", "Headword List", "Advanced Search", "Word Form Search")
STATES = ("Browse", "Ready", "Not ready")
NO_ENTRY = re.compile(r"\bno entry\b", re.IGNORECASE)


def states_of(node):
    state = node.getState()
    return {name for name, value in (("checked", pyatspi.STATE_CHECKED),
                                     ("enabled", pyatspi.STATE_ENABLED),
                                     ("selected", pyatspi.STATE_SELECTED),
                                     ("focused", pyatspi.STATE_FOCUSED),
                                     ("showing", pyatspi.STATE_SHOWING))
            if state.contains(value)}


def walk(node, visit, depth=0):
    """Calls visit on every showing node under node (rows of long lists excepted)."""
    if node is None or depth > 40:
        return
    try:
        if not node.getState().contains(pyatspi.STATE_SHOWING) and depth > 0:
            return
        if visit(node) is False:
            return
        count = node.childCount
        if count > 400:
            return
        for i in range(count):
            walk(node.getChildAtIndex(i), visit, depth + 1)
    except Exception:  # the tree changed under us: the next read sees it whole
        pass


class Snapshot:
    """One reading of the window: the source text, the analysis tree, the view tabs, the
    page shown, the mode, the state in the status bar and any message box."""

    def __init__(self, app):
        self.app = app
        self.source = None
        self.text = ""
        self.caret = 0
        self.has_selection = False
        self.source_focused = False
        self.tree = None
        self.nodes = []  # (name, x, selected, accessible)
        self.tabs = {}  # name -> set of states, accessible
        self.pages = {}  # name -> text of a showing page
        self.page_nodes = {}
        self.mode = None
        self.status = None
        self.buttons = {}
        self.boxes = []
        walk(app, self.visit)
        if self.source is not None:
            text = self.source.queryText()
            self.text = text.getText(0, text.characterCount)
            self.caret = text.caretOffset
            self.has_selection = text.getNSelections() > 0 and \
                len(set(text.getSelection(0))) == 2
        if self.tree is not None:
            self.read_tree()

    def visit(self, node):
        role = node.getRole()
        name = node.name
        if role in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) or (
                role == pyatspi.ROLE_FRAME and node.getIndexInParent() > 0 and
                node.parent.getRole() == pyatspi.ROLE_APPLICATION):
            self.boxes.append(node)
            return False
        if role == pyatspi.ROLE_TEXT and name == "Source text":
            self.source = node
            self.source_focused = "focused" in states_of(node)
        elif role in (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE) and name == "Analysis":
            self.tree = node
            return False
        elif role == pyatspi.ROLE_TEXT and name in TAB_NAMES:
            self.pages[name] = text_of(node)
            self.page_nodes[name] = node
        elif role in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
                      pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON):
            states = states_of(node)
            if name in TAB_NAMES:
                self.tabs[name] = (states, node)
            elif name in MODES:
                self.buttons[name] = (states, node)
                if "checked" in states:
                    self.mode = name
            else:
                self.buttons[name] = (states, node)
        elif role == pyatspi.ROLE_LABEL and name in STATES:
            self.status = name
        return True

    def read_tree(self):
        for i in range(self.tree.childCount):
            cell = self.tree.getChildAtIndex(i)
            if cell is None or cell.getRole() not in (pyatspi.ROLE_TREE_ITEM,
                                                      pyatspi.ROLE_TABLE_CELL):
                continue
            box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.nodes.append((cell.name, box.x, "selected" in states_of(cell), cell))

    # --- what the tree shows

    def levels(self):
        """The tree's nodes with their depth (0: the root), from their indentation."""
        if not self.nodes:
            return []
        xs = sorted({x for _, x, _, _ in self.nodes})
        return [(name, xs.index(x), selected, cell) for name, x, selected, cell in self.nodes]

    def words(self):
        return [name for name, level, _, _ in self.levels() if level == 1]

    def selected(self):
        for name, level, selected, _ in self.levels():
            if selected:
                return name, level
        return None

    def pair(self):
        italian = "checked" in self.buttons.get("Italiano", (set(), None))[0]
        return "it-en" if italian else "en-it"

    def checked_tab(self):
        for name, (states, _) in self.tabs.items():
            if "checked" in states:
                return name
        return None

    def summary(self):
        return (f"mode {self.mode}, state {self.status}, caret {self.caret} of "
                f"{len(self.text)}, tree {self.words()[:8]}, selected {self.selected()}, "
                f"tab {self.checked_tab()}, pages {sorted(self.pages)}")

    def key(self):
        """What must stay the same for the window to count as settled."""
        return (self.text, self.caret, self.status, self.mode, tuple(self.words()),
                self.selected(), self.checked_tab(),
                tuple(sorted((k, len(v)) for k, v in self.pages.items())), len(self.boxes))


def word_form(node_name):
    """A tree node's word form: its name without the category (" [s]", " (anno)")."""
    return re.sub(r" (\[[^\]]*\]|\([^)]*\))$", "", node_name)


# ---------------------------------------------------------------------------------------
# The invariants

class Expectations:
    """What the walk has done that the window must show."""

    def __init__(self):
        self.chosen_tab = None  # the view the reader chose (the first one shown at start)
        self.must_browse = False  # Enter was pressed in a text that has sentences
        self.must_be_ready = False  # an analysed text was edited
        self.language_chosen = False  # a key chose a source language during the step
        # The page shows the unit of the tree until a click in the page or Back/Forward
        # shows another one, and again from the next unit chosen in the text or the tree.
        self.page_follows_tree = True
        self.readings = None


def check(shot, expected):
    problems = []
    if shot.boxes:
        texts = []
        for box in shot.boxes:
            walk(box, lambda n: texts.append(n.name) if n.name else None)
        kinds = ", ".join(sorted({box.getRoleName() for box in shot.boxes}))
        problems.append(f"a message box appeared ({kinds}): " + " | ".join(texts)[:300])
    if expected.chosen_tab and expected.chosen_tab in shot.tabs:
        states, _ = shot.tabs[expected.chosen_tab]
        if "enabled" in states and "checked" not in states:
            problems.append(f"the chosen view {expected.chosen_tab!r} has something to show "
                            f"but {shot.checked_tab()!r} is shown")
    if shot.mode == "Free Text":
        if expected.must_browse and shot.status != "Browse":
            problems.append(f"Enter in the text left the state {shot.status!r}, not Browse")
        if expected.must_be_ready and shot.status != "Ready":
            problems.append(f"the analysed text was edited but the state is {shot.status!r}")
        if shot.status == "Browse":
            problems += check_browse(shot, expected)
    return problems


def check_browse(shot, expected):
    start, end = sentence_at(shot.text, shot.caret)
    sentence = shot.text[start:end]
    words = shot.words()
    if not words:
        return [f"Browse with an empty analysis tree; the caret is in {sentence.strip()!r}"]
    shown = letters("".join(word_form(w) for w in words))
    if shown != letters(sentence):
        return [f"the tree shows {' '.join(words)[:120]!r}, but the caret ({shot.caret}) is "
                f"in the sentence {sentence.strip()[:120]!r}"]
    if shot.selected() is None:
        return ["no unit is selected in the analysis tree"]
    return check_page(shot, expected)


class Readings:
    """The readings of each word of a sentence, from nvlook beside the program (the same
    installation and analysis); none when it is not there."""

    def __init__(self, program_path, env):
        self.nvlook = os.path.join(os.path.dirname(program_path), "nvlook")
        self.env = env
        self.known = {}
        if not os.access(self.nvlook, os.X_OK):
            print("  (no nvlook beside the program: a word's own lemma is not checked)")
            self.nvlook = None

    def of(self, sentence, pair):
        """[(form, [lemma, ...]), ...] for the words of a sentence, or None."""
        if self.nvlook is None or not sentence.strip():
            return None
        if (sentence, pair) not in self.known:
            result = subprocess.run([self.nvlook, "--pair", pair, "--json", "analyze",
                                     sentence], capture_output=True, text=True, env=self.env)
            words = None
            if result.returncode == 0:
                analysed = json.loads(result.stdout)
                if len(analysed) == 1:
                    words = [(w["form"], [r["lemma"] for r in w.get("readings", [])])
                             for w in analysed[0]["words"]]
            self.known[(sentence, pair)] = words
        return self.known[(sentence, pair)]


def lemmas_of(shot, readings):
    """The lemmas of the unit selected in the tree: a reading among alternatives has its
    own; a word has those of its readings, which nvlook tells (the tree shows a word of
    one reading by its form only). None when they cannot be told."""
    levels = shot.levels()
    index = next(i for i, (_, _, selected, _) in enumerate(levels) if selected)
    name, level = levels[index][0], levels[index][1]
    if level >= 2:
        return [reading_lemma(name)]
    words = [(n, i) for i, (n, lv, _, _) in enumerate(levels)
             if lv == 1 and letters(word_form(n))]
    if readings is None or [letters(word_form(n)) for n, _ in words] != \
            [letters(form) for form, _ in readings]:
        return None
    position = [i for _, i in words].index(index) if index in [i for _, i in words] else None
    return None if position is None else readings[position][1]


def reading_lemma(node_name):
    """A reading's lemma from its node: "2casa [s]" is homograph 2 of casa."""
    return re.sub(r"^\d+", "", word_form(node_name))


def check_page(shot, expected):
    """The Dictionary page shows the entries of the selected unit's lemmas, and only
    those, or says that it has none."""
    chosen = shot.selected()
    tab = shot.checked_tab()
    if tab is None:
        return [f"the unit {chosen[0]!r} is selected but no view is shown"]
    if tab != "Dictionary" or not expected.page_follows_tree:
        return []  # only the dictionary's page names the unit's lemmas
    page = shot.pages.get(tab)
    if page is None or not page.strip():
        return [f"the Dictionary page is empty for the unit {chosen[0]!r}"]
    if NO_ENTRY.search(page):
        return []
    headwords = page_headwords(page)
    if not headwords:
        return [f"the Dictionary page shows no entry for {chosen[0]!r}: {page[:80]!r}"]
    start, end = sentence_at(shot.text, shot.caret)
    lemmas = lemmas_of(shot, expected.readings.of(shot.text[start:end], shot.pair()))
    if lemmas is None:
        return []
    strangers = [h for h in headwords if not any(starts_with_word(h, l) for l in lemmas)]
    if strangers:
        return [f"the Dictionary page shows {strangers[0][:40]!r} for the unit "
                f"{chosen[0]!r}, whose lemmas are {lemmas}"]
    return []


def starts_with_word(line, word):
    line, word = line.lower(), word.lower()
    return line.startswith(word) and (len(line) == len(word) or not line[len(word)].isalpha())


def page_headwords(page):
    """The headword lines of a page: each unit's entries follow its boxes (lines of
    characters standing for objects only; a speaker mark inside a line is an object too),
    the first line after them being the entry's headword."""
    found = []
    after_box = False
    for line in page.split("\n"):
        if line.strip() and not line.strip().strip("\ufffc"):
            after_box = True
        elif after_box and line.strip():
            found.append(line.strip())
            after_box = False
    return found


def settle(app, expected, last=None):
    """Reads the window until two readings agree and the invariants hold, or until the
    bound; returns the last reading and what it breaks."""
    deadline = time.time() + SETTLE_BOUND
    while True:
        time.sleep(0.1)
        shot = Snapshot(app)
        stable = last is not None and last.key() == shot.key()
        problems = check(shot, expected) if stable else []
        if stable and not problems:
            return shot, []
        if time.time() > deadline:
            return shot, problems if stable else check(shot, expected) + [
                "the window never settled"]
        last = shot


def answers(app):
    """Whether the program answers a query within the bound; a slow answer is asked
    again once, so that one slow moment of a busy machine does not count."""
    for _ in range(2):
        began = time.time()
        try:
            app.getChildAtIndex(0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            return False
        if time.time() - began <= ANSWER_BOUND:
            return True
    return False


# ---------------------------------------------------------------------------------------
# The steps: each takes the walk's random numbers and the last reading, does one thing a
# reader does and describes it. Choices are made from the random numbers only, so that a
# seed repeats its actions.

def point(x, y):
    xdotool("mousemove", str(int(x)), str(int(y)))


def click_at(x, y, button="1"):
    point(x, y)
    time.sleep(0.05)
    xdotool("click", button)


def press(node):
    """A real click in the middle of an element; the settling that follows waits."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    click_at(box.x + box.width // 2, box.y + box.height // 2)


def char_box(node, offset):
    return node.queryText().getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)


def offsets(text, kind):
    if kind == "word":
        return [i for i, c in enumerate(text) if c.isalpha()]
    if kind == "blank":
        return [i for i, c in enumerate(text) if c in " \n"]
    return [i for i, c in enumerate(text) if not c.isalnum() and not c.isspace()]


def visible_range(source, length):
    """The offsets whose characters the source text shows without scrolling, found by
    halving (characters go down the box as their offsets grow)."""
    box = source.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def above(offset):
        return char_box(source, offset)[1] < box.y

    def below(offset):
        _, y, _, height = char_box(source, offset)
        return y + height > box.y + box.height

    first, last = 0, length
    low, high = 0, length
    while low < high:  # the first offset not above the box
        middle = (low + high) // 2
        if above(middle):
            low = middle + 1
        else:
            high = middle
    first = low
    low, high = first, length
    while low < high:  # the first offset below the box
        middle = (low + high) // 2
        if below(middle):
            high = middle
        else:
            low = middle + 1
    last = low
    return first, last


def pick_in_text(rng, shot, kind):
    """An offset of the given kind among the characters shown, or None."""
    if shot.source is None or not shot.text:
        return None
    first, last = visible_range(shot.source, len(shot.text))
    choices = [i for i in offsets(shot.text, kind) if first <= i < last]
    return choices[int(rng.random() * len(choices))] if choices else None


def click_in_text(rng, shot, kind):
    at = pick_in_text(rng, shot, kind)
    if at is None:
        return None
    x, y, width, height = char_box(shot.source, at)
    click_at(x + max(width, 2) // 2, y + height // 2)
    return f"click on the {kind} at {at} ({shot.text[max(at - 6, 0):at + 6]!r})"


def step_click_word(rng, shot, expected):
    return click_in_text(rng, shot, "word")


def step_click_blank(rng, shot, expected):
    return click_in_text(rng, shot, "blank")


def step_click_punctuation(rng, shot, expected):
    return click_in_text(rng, shot, "punctuation")


def step_click_below_text(rng, shot, expected):
    if shot.source is None:
        return None
    box = shot.source.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    last = char_box(shot.source, max(len(shot.text) - 1, 0))
    bottom = last[1] + last[3]
    if bottom + 6 >= box.y + box.height:
        return None
    x = box.x + 4 + int(rng.random() * (box.width - 24))
    y = bottom + 3 + int(rng.random() * (box.y + box.height - bottom - 6))
    click_at(x, y)
    return f"click below the text at ({x}, {y})"


def step_click_pronunciation(rng, shot, expected):
    tab = shot.checked_tab()
    page = shot.pages.get(tab or "")
    node = shot.page_nodes.get(tab or "")
    if not page or node is None:
        return None
    spans = [m.span() for m in re.finditer(r"\[[^\]\n]+\]", page)]
    if not spans:
        return None
    start, end = spans[int(rng.random() * len(spans))]
    at = start + 1 + int(rng.random() * (end - start - 1))
    x, y, width, height = char_box(node, at)
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if not (box.y <= y and y + height <= box.y + box.height):
        return None  # scrolled out of sight
    click_at(x + max(width, 2) // 2, y + height // 2)
    return f"click inside the pronunciation {page[start:end]!r} of the {tab} page"


def step_click_tree(rng, shot, expected):
    cells = [(name, cell) for name, level, _, cell in shot.levels() if level >= 1]
    if not cells:
        return None
    name, cell = cells[int(rng.random() * len(cells))]
    box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    click_at(box.x + min(box.width // 2, 20), box.y + box.height // 2)
    return f"click on {name!r} in the analysis tree"


KEYS = ("Left", "Right", "Up", "Down", "Home", "End", "ctrl+Left", "ctrl+Right", "ctrl+Home",
        "ctrl+End", "shift+Right", "shift+Left", "shift+End", "shift+Home", "ctrl+shift+Right",
        "ctrl+shift+Left", "Tab", "shift+Tab")


def step_keys(rng, shot, expected):
    names = [KEYS[int(rng.random() * len(KEYS))] for _ in range(1 + int(rng.random() * 3))]
    for name in names:
        # An arrow on a focused language button (Tab or Shift+Tab can reach them) chooses
        # the other source language, even when the next arrow chooses the first again: the
        # text then waits to be analysed anew.
        if name.split("+")[-1] in ("Up", "Down", "Left", "Right") and language_focused(shot):
            expected.language_chosen = True
        xdotool("key", name)
        time.sleep(0.06)
    return "keys " + " ".join(names)


def language_focused(shot):
    for language in ("English", "Italiano"):
        node = shot.buttons.get(language, (set(), None))[1]
        try:
            if node is not None and node.getState().contains(pyatspi.STATE_FOCUSED):
                return True
        except Exception:  # the accessible went away with a rebuilt window
            pass
    return False


def step_hover(rng, shot, expected):
    at = pick_in_text(rng, shot, "word")
    if at is None:
        return None
    x, y, width, height = char_box(shot.source, at)
    point(x + max(width, 2) // 2, y + height // 2)
    time.sleep(0.7)  # five ticks of 100 ms and some
    return f"rest the pointer on {shot.text[max(at - 6, 0):at + 6]!r} ({at})"


def step_view_tab(rng, shot, expected):
    names = sorted(shot.tabs)
    if not names:
        return None
    name = names[int(rng.random() * len(names))]
    states, node = shot.tabs[name]
    press(node)
    if "enabled" in states:
        expected.chosen_tab = name
    return f"click the view tab {name!r}" + ("" if "enabled" in states else " (disabled)")


def step_mode(rng, shot, expected):
    """Leaves Free Text for another mode and comes back, or only leaves; comes back."""
    others = [m for m in MODES[1:] if m in shot.buttons and "enabled" in shot.buttons[m][0]]
    if shot.mode != "Free Text" or not others:
        press(shot.buttons["Free Text"][1])
        return "switch to Free Text"
    mode = others[int(rng.random() * len(others))]
    press(shot.buttons[mode][1])
    if rng.random() < 0.7:
        time.sleep(0.5)
        press(shot.buttons["Free Text"][1])
        return f"switch to {mode} and back to Free Text"
    return f"switch to {mode}"


def step_history(rng, shot, expected):
    name = "Back" if rng.random() < 0.6 else "Forward"
    if name not in shot.buttons:
        return None
    press(shot.buttons[name][1])
    return "click " + name


EDITS = ("casa ", "gatto", "the ", "house", "x", "BackSpace", "Delete", "space", "period",
         "shift+Return")


def step_edit(rng, shot, expected):
    if not shot.source_focused:
        return None
    edit = EDITS[int(rng.random() * len(EDITS))]
    if edit in ("BackSpace", "Delete", "space", "period", "shift+Return"):
        xdotool("key", edit)
    else:
        xdotool("type", "--delay", "30", edit)
    return f"type {edit!r} at {shot.caret}"


def step_enter(rng, shot, expected):
    if shot.mode != "Free Text":
        return None
    if shot.source_focused:
        xdotool("key", "Return")
        how = "press Enter in the text"
    elif "Analyze" in shot.buttons:
        press(shot.buttons["Analyze"][1])
        how = "click Analyze"
    else:
        return None
    if sentence_starts(shot.text):
        expected.must_browse = True
        expected.must_be_ready = False
    return how + f" (caret at {shot.caret} of {len(shot.text)})"


def step_paste(rng, shot, expected):
    """A new paragraph pasted over the text, in a language chosen at random."""
    if shot.mode != "Free Text" or shot.source is None:
        return None
    language = sorted(TEXTS)[int(rng.random() * len(TEXTS))]
    if language in shot.buttons and "checked" not in shot.buttons[language][0]:
        press(shot.buttons[language][1])
    paste(shot.source, TEXTS[language])
    return f"paste the {language} paragraph"


def paste(source, path):
    with open(path, encoding="utf-8") as text:
        subprocess.run(["xclip", "-selection", "clipboard"], input=text.read().rstrip("\n"),
                       text=True, check=True)
    press(source)
    xdotool("key", "ctrl+a", "ctrl+v")


# Each step with its weight: clicks and keys in the text are what a reader does most.
STEPS = ((step_click_word, 14), (step_click_blank, 5), (step_click_punctuation, 4),
         (step_click_below_text, 3), (step_click_pronunciation, 3), (step_click_tree, 5),
         (step_keys, 12), (step_hover, 6), (step_view_tab, 4), (step_mode, 2),
         (step_history, 3), (step_edit, 4), (step_enter, 5), (step_paste, 1))


def choose_step(rng, shot):
    if shot.mode != "Free Text" and rng.random() < 0.3:
        return step_mode  # the walk spends most of its time in Free Text
    total = sum(weight for _, weight in STEPS)
    at = rng.random() * total
    for step, weight in STEPS:
        at -= weight
        if at < 0:
            return step
    return STEPS[-1][0]


# ---------------------------------------------------------------------------------------
# A walk

def run_walk(program_path, seed, steps, hive_template):
    """One walk on a fresh program with fresh settings; returns the failure or None."""
    print(f"wander: seed {seed}, {steps} steps", flush=True)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="wander-")
    env = dict(os.environ, ZEL_USER_HIVE=os.path.join(work, "user.reg"),
               XDG_DATA_HOME=os.path.join(work, "data"))
    shutil.copy(hive_template, env["ZEL_USER_HIVE"])
    program, app = start_program([program_path, "-ns"], env)
    try:
        return walk_steps(program, app, rng, seed, steps, Readings(program_path, env))
    finally:
        stop_program(program)
        shutil.rmtree(work, ignore_errors=True)


def pointer_aside():
    """The pointer off the window: resting on the text it would look up the word under it
    whenever the walk is slow enough, and the same seed would not repeat its walk. Only
    the hover step rests it on purpose."""
    xdotool("mousemove", "1275", "795")


def walk_steps(program, app, rng, seed, steps, readings):
    pointer_aside()
    expected = Expectations()
    expected.readings = readings
    shot, _ = settle(app, expected)
    if shot.mode != "Free Text":
        press(shot.buttons["Free Text"][1])
        shot, _ = settle(app, expected)
    expected.chosen_tab = shot.checked_tab() or "Dictionary"
    print(f"  start: {step_paste(rng, shot, expected)}", flush=True)
    pointer_aside()
    shot, problems = settle(app, expected)
    for number in range(1, steps + 1):
        before = shot
        began = time.time()
        done = None
        try:
            while done is None:  # a step with nothing to do here gives way to another
                step = choose_step(rng, shot)
                done = step(rng, shot, expected)
            pointer_aside()
            shot, problems = settle_after(app, expected, before, step)
            if not answers(app):
                problems.append(f"the program did not answer within {ANSWER_BOUND} s")
        except Exception as error:  # the bus gave up on the program: it hangs or ended
            ended = program.poll()
            problems = [f"the program ended with status {ended}" if ended is not None else
                        f"the program did not answer ({str(error)[:100]})"]
        print(f"  {number}: {done} -> {shot.status}, caret {shot.caret} "
              f"[{time.time() - began:.1f} s]", flush=True)
        if problems:
            failure = (f"seed {seed}, step {number} ({done}): " + "; ".join(problems) +
                       f"\n    the window: {shot.summary()}")
            print("  FAILED:", failure, flush=True)
            return failure
    print("  passed", flush=True)
    return None


def settle_after(app, expected, before, step):
    """Waits for the window to be still, learns what the step did (an edit of the text,
    another page than the tree's unit), then checks (settling again, with the bound)."""
    shot = quiet(app)
    # Typing over a selection edits the text even when it puts back the same letters;
    # a paste always replaces it.
    shown = before.source is not None and shot.source is not None
    edited = (shown and shot.text != before.text) or step == step_paste or (
        step == step_edit and before.has_selection)
    if edited:
        expected.must_browse = False
        expected.must_be_ready = expected.must_be_ready or before.status == "Browse"
    # A key that reached the language buttons (Shift+Tab from the tree, then an arrow)
    # chose the other source language: the text waits to be analysed in it.
    if shot.pair() != before.pair() or expected.language_chosen:
        expected.must_browse = False
        expected.must_be_ready = False
        expected.language_chosen = False
    if step in (step_click_pronunciation, step_history):
        expected.page_follows_tree = shot.pages == before.pages and expected.page_follows_tree
    elif (shot.caret, shot.selected()) != (before.caret, before.selected()) or \
            step in (step_enter, step_paste, step_click_tree):
        expected.page_follows_tree = True
    if not check(shot, expected):
        return shot, []
    return settle(app, expected, shot)


def quiet(app):
    """The window once two readings agree (or at the bound)."""
    deadline = time.time() + SETTLE_BOUND
    last = Snapshot(app)
    while time.time() < deadline:
        time.sleep(0.1)
        shot = Snapshot(app)
        if shot.key() == last.key():
            return shot
        last = shot
    return last


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("nv")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--steps", type=int, default=150)
    parser.add_argument("--fixed", action="store_true",
                        help="first run the walks that once broke an invariant")
    arguments = parser.parse_args()
    seed = arguments.seed if arguments.seed is not None else int(time.time() * 1000) % 10**9
    wait_for_display()
    hive = os.environ["ZEL_USER_HIVE"]
    walks = (list(FIXED_WALKS) if arguments.fixed else []) + [(seed, arguments.steps)]
    failures = [f for f in (run_walk(arguments.nv, s, n, hive) for s, n in walks) if f]
    if failures:
        print(len(failures), "walk(s) failed:")
        for failure in failures:
            print("  " + failure)
        print("repeat one with: wander.py NV --seed N --steps M")
        sys.exit(1)
    print("every walk passed")


if __name__ == "__main__":
    main()
