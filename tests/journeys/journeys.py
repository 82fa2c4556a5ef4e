#!/usr/bin/python3
"""Journeys through the real workstation, the way a person and a screen reader meet it.

Run by scripts/gui-journeys.sh inside Xvfb and a D-Bus session with the accessibility bus:
starts NV, drives it only with X input events (xdotool: clicks and keystrokes), and reads
back what its windows show through AT-SPI (pyatspi), asserting on text, never on pixels.
"""
import subprocess
import sys
import time

import pyatspi

from driving import (all_named, click, find, key, named, showing, start_program,
                     stop_program, text_of, type_text, wait_for, wait_for_display, xdotool)

NV = sys.argv[1]
FAILURES = []


def named_from(start):
    """A node whose name begins with start ("Annotation Editor — gatto")."""
    return lambda n: n.name.startswith(start) and showing(n)


def entry_text(app, view="Dictionary"):
    page = wait_for(lambda: find(app, named(view, pyatspi.ROLE_TEXT)), "the " + view + " page")
    return text_of(page)


def journey(name):
    def wrap(function):
        def run(app):
            print("journey:", name, flush=True)
            try:
                function(app)
                print("  passed", flush=True)
            except AssertionError as error:
                print("  FAILED:", error, flush=True)
                FAILURES.append(name)
        return run
    return wrap


@journey("type an Italian sentence, press Enter, read the analysis and the entry")
def italian_sentence(app):
    analyse(app, "Le case sono belle.")
    tree = wait_for(lambda: find(app, named("Analysis")), "the analysis tree")
    words = wait_for(lambda: find(tree, lambda n: n.name.startswith("case")), "case in the tree")
    assert words, "the tree has no 'case'"
    click(words)
    text = wait_for(lambda: (lambda t: t if "house" in t else None)(entry_text(app)),
                    "the entry of casa")
    assert "casa" in text, text


@journey("switch to English and do the same")
def english_sentence(app):
    click(wait_for(lambda: find(app, named("English", pyatspi.ROLE_CHECK_BOX)),
                   "the English button"))
    analyse(app, "The children were running.")
    tree = wait_for(lambda: find(app, named("Analysis")), "the analysis tree")
    node = wait_for(lambda: find(tree, lambda n: n.name.startswith("children")), "children")
    click(node)
    wait_for(lambda: (lambda t: t if "bambino" in t else None)(entry_text(app)),
             "the entry of child")


@journey("browse the headword list by typing")
def headword_list(app):
    click(wait_for(lambda: find(app, named("Italiano", pyatspi.ROLE_CHECK_BOX)),
                   "the Italian button"))
    click(wait_for(lambda: find(app, named("Headword List")), "Headword List"))
    box = wait_for(lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_TEXT and showing(n)
                                and n.name == "Find headword"), "the find box")
    click(box)
    key("ctrl+a")
    type_text("gatto")
    wait_for(lambda: (lambda t: t if "cat" in t else None)(entry_text(app)), "the entry of gatto")


def click_text(page, word):
    """A real click on a word of a page (the middle of its first character)."""
    text = page.queryText()
    at = text.getText(0, text.characterCount).index(word)
    box = text.getCharacterExtents(at + 1, pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(box[0] + box[2] // 2), str(box[1] + box[3] // 2))
    time.sleep(0.3)
    xdotool("click", "1")
    time.sleep(0.5)


def analyse(app, sentence):
    click(wait_for(lambda: find(app, named("Free Text")), "Free Text"))
    source = wait_for(lambda: find(app, named("Source text", pyatspi.ROLE_TEXT)), "source text")
    click(source)
    key("ctrl+a")
    key("Delete")
    type_text(sentence)
    key("Return")


def entry_with(app, word, view="Dictionary"):
    return wait_for(lambda: (lambda t: t if word in t else None)(entry_text(app, view)),
                    f"'{word}' in the {view} page")


@journey("follow a cross-reference and go Back")
def cross_reference(app):
    analyse(app, "casa")
    entry_with(app, "house")
    page = find(app, named("Dictionary", pyatspi.ROLE_TEXT))
    click_text(page, "house")
    entry_with(app, "ospitare")  # the English entry of house: casa; (v.) ospitare
    click(wait_for(lambda: find(app, named("Back", pyatspi.ROLE_PUSH_BUTTON)), "Back"))
    text = entry_with(app, "home")  # the Italian entry of casa again: house, home
    assert "ospitare" not in text, text[:120]


def close_progress():
    """The progress window closes itself when the search is done, unless the user chose to
    keep its figures: then it waits for Close."""
    time.sleep(1)
    close = find(pyatspi.Registry.getDesktop(0), named("Close", pyatspi.ROLE_PUSH_BUTTON))
    if close:
        click(close)


@journey("run an advanced search and open a result")
def advanced_search(app):
    click(wait_for(lambda: find(app, named("Advanced Search")), "Advanced Search"))
    values = wait_for(lambda: [n for n in all_named(app, "Value", pyatspi.ROLE_TEXT)] or None,
                      "the value boxes")
    assert len(values) >= 2, len(values)
    click(values[1])  # the second field: the translation
    type_text("house")
    key("Return")
    close_progress()
    entry_with(app, "house")
    results = wait_for(lambda: find(app, named("Headwords")), "the results")
    assert results.childCount >= 1, results.childCount


@journey("write a note with Insert Annotation and read it in the Annotations view")
def annotation(app):
    analyse(app, "gatto")
    entry_with(app, "cat")
    click(wait_for(lambda: find(app, named("Insert Annotation", pyatspi.ROLE_PUSH_BUTTON)),
                   "Insert Annotation"))
    desktop = pyatspi.Registry.getDesktop(0)
    dialog = wait_for(lambda: find(desktop, named_from("Annotation Editor")) or
                      find(desktop, named("Choose lemma:")), "the annotation editor")
    if dialog.name == "Choose lemma:":  # a word of several readings: the first is taken
        key("Return")
    editor = wait_for(lambda: find(desktop, named_from("Annotation Editor")),
                      "the annotation editor")
    time.sleep(0.5)
    type_text("Un gatto nero porta fortuna")
    click(wait_for(lambda: find(editor, named("Ok", pyatspi.ROLE_PUSH_BUTTON)), "Ok"))
    click(wait_for(lambda: find(app, named("Annotations", pyatspi.ROLE_CHECK_BOX)),
                   "the Annotations tab"))
    entry_with(app, "porta fortuna", "Annotations")


@journey("run a word-form search and open a result")
def word_form_search(app):
    click(wait_for(lambda: find(app, named("Italiano", pyatspi.ROLE_CHECK_BOX)),
                   "the Italian button"))
    click(wait_for(lambda: find(app, named("Word Form Search")), "Word Form Search"))
    value = wait_for(lambda: find(app, named("Value", pyatspi.ROLE_TEXT)), "the value box")
    click(value)
    type_text("gatt")
    key("Return")
    close_progress()
    results = wait_for(lambda: find(app, named("Headwords")), "the results")
    rows = wait_for(lambda: [results.getChildAtIndex(i) for i in range(results.childCount)
                             if results.getChildAtIndex(i).name == "gatti"] or None,
                    "the form gatti among those found")
    click(rows[0])  # the plural: its entry is the lemma's
    entry_with(app, "cat")


@journey("change the interface language: the program restarts in Italian")
def interface_language(app):
    key("alt+o")
    key("l")
    italian = wait_for(lambda: find(app, named("Italiano", pyatspi.ROLE_MENU_ITEM)),
                       "the Italian interface item")
    click(italian)
    desktop = pyatspi.Registry.getDesktop(0)
    click(wait_for(lambda: find(desktop, named("OK", pyatspi.ROLE_PUSH_BUTTON)), "OK"))
    # The program ends and starts again; its new window speaks Italian.
    wait_for(lambda: find(desktop, named("Testo libero")), "the Italian window", 60)
    wait_for(lambda: find(desktop, named("Elenco lemmi")), "Italian captions")


def main():
    wait_for_display()
    program, app = start_program([NV, "-ns"])
    try:
        time.sleep(1)
        for run in (italian_sentence, english_sentence, headword_list, cross_reference,
                    advanced_search, word_form_search, annotation, interface_language):
            run(app)
    finally:
        stop_program(program)
        # The program the language change started, too.
        subprocess.run(["pkill", "-f", NV + " -ns"], capture_output=True)
    if FAILURES:
        print(len(FAILURES), "journey(s) failed:", ", ".join(FAILURES))
        sys.exit(1)
    print("every journey passed")


main()
