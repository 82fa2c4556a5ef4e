"""The words and readings nvlook gives for each line of a text, in order."""
import json
import os
import subprocess


def nvlook_path(build=None):
    build = build or os.environ.get("NORVEL_BUILD_DIR", "build/release")
    return os.path.join(build, "bin", "nvlook")


def analyse_lines(language, lines, nvlook):
    """For each line, the list of its words as nvlook --json analyze gives them: dicts with
    "form" and "readings" (each with "lemma", "category", "description")."""
    pair = "it-en" if language == "it" else "en-it"
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    result = []
    for line in lines:
        out = subprocess.run([nvlook, "--json", "--pair", pair, "analyze", line],
                             capture_output=True, text=True, env=env).stdout
        words = []
        for sentence in json.loads(out or "[]"):
            words.extend(sentence["words"])
        result.append(words)
    return result
