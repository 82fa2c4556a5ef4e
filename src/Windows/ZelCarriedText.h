// The source text carried across a restart of the program (a change of the interface
// language, the installation defaults): the restarting process writes it into the user's
// private run-time folder and names that file in the environment its successor inherits;
// the successor reads it once and removes it. Another instance of the program never sees it.
#pragma once

#include <QString>

#include <optional>

struct TZelCarriedText {
    QString FileName; // the document's file, opened again; empty for a text without one
    QString Text;     // the text typed, when there is no file
    int Caret = 0;
};

// Writes what the next process takes; raises EZelError when the run-time folder cannot be
// written (or cannot be trusted).
void ZelCarryText(const TZelCarriedText& carried);

// What the process that started this one carried, once; none when it carried nothing or
// the file cannot be read.
std::optional<TZelCarriedText> ZelTakeCarriedText();
