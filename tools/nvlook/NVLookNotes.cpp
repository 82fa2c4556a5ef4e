// nvlook note: the user's own notes on headwords, in the pair's annotations dictionary.
#include "NVLook.h"

#include "ZelDD6Ex.h"

#include <algorithm>
#include <cstdio>

namespace nvlook {

namespace {

// The annotations of the pair (the headword's language guessed unless --pair is given).
ZelRef<IZelDic> Annotations(const TOptions& options, const std::u16string& headword) {
    // The pair is guessed from the headword alone, unless --pair was given.
    TPair pair = PairFor(options, headword);
    // The first editable dictionary among the pair's entry dictionaries is taken as the
    // annotations dictionary.
    for (const ZelRef<IZelDic>& dic : EntryDictionaries(pair))
        if (ZelQuery<IZelDicEditable>(dic))
            return dic;
    throw EZelError("No annotations dictionary installed for " + LanguageCode(pair.Source) + "-" +
                    LanguageCode(pair.Target));
}

// An empty headword is refused before any dictionary is opened.
std::u16string Headword(const std::string& text) {
    std::u16string headword = FromUtf8(text);
    if (headword.empty())
        throw TUsageError("A note needs a headword");
    return headword;
}

} // namespace

// Finds or adds the headword's entry and moves its cursor to the first element. It then writes the
// note text there and saves the change before returning 0.
int NoteAdd(const TOptions& options, const std::string& text, const std::string& note) {
    std::u16string headword = Headword(text);
    // A note with nothing to show is refused: the user means to delete, or made a mistake.
    if (note.find_first_not_of(" \t\r\n") == std::string::npos)
        throw TUsageError("A note needs text; to remove the note on \"" + Printable(headword) +
                          "\", use note delete");
    ZelRef<IZelDic> dic = Annotations(options, headword);
    ZelRef<IZelDicEditable> editable = ZelQuery<IZelDicEditable>(dic);
    ZelRef<IZelArrayCursor> at = editable->FindOrAddLu(headword, 1, 0);
    at->SetIndex(0);
    ZelQuery<IZelDD6ExEntryText>(at)->SetEntryText(FromUtf8(note));
    editable->SaveChanges();
    return 0;
}

int NoteShow(const TOptions& options, const std::string& text) {
    std::u16string headword = Headword(text);
    ZelRef<IZelDic> dic = Annotations(options, headword);
    // If no entry matches, a message goes to stderr and the command exits with 1.
    ZelRef<IZelArrayCursor> found = dic->LookupLu(headword, headword, -1, 0);
    if (!found || found->GetCount() == 0) {
        std::fprintf(stderr, "nvlook: no note on \"%s\"\n", Printable(headword).c_str());
        return 1;
    }
    std::vector<TJson> json;
    // lu is a view of the same cursor, so each SetIndex changes the entry that lu and Rendered
    // read.
    ZelRef<IZelLu> lu = ZelQuery<IZelLu>(found);
    for (int32_t i = 0; i < found->GetCount(); ++i) {
        found->SetIndex(i);
        std::string note = Rendered(*dic, *lu, options.Styled);
        if (options.Json)
            json.push_back(
                {{"headword", Utf8(lu->GetWideText())}, {"note", note.substr(0, note.size() - 1)}});
        else
            std::fputs(note.c_str(), stdout);
    }
    if (options.Json)
        PrintJsonArray(json);
    return 0;
}

// A negative homograph means the user gave no number.
int NoteDelete(const TOptions& options, const std::string& text, int32_t homograph) {
    std::u16string headword = Headword(text);
    ZelRef<IZelDic> dic = Annotations(options, headword);
    ZelRef<IZelDicEditable> editable = ZelQuery<IZelDicEditable>(dic);
    ZelRef<IZelArrayCursor> found = dic->LookupLu(headword, headword, -1, 0);
    struct TFound {
        std::u16string Word;
        int32_t Ordinal;
        std::u16string Text;
    };
    std::vector<TFound> notes;
    // Every match is copied first, so the chosen note can later be deleted by its word and
    // ordinal.
    if (found) {
        ZelRef<IZelLu> lu = ZelQuery<IZelLu>(found);
        ZelRef<IZelDD6ExEntryText> entry = ZelQuery<IZelDD6ExEntryText>(found);
        for (int32_t i = 0; i < found->GetCount(); ++i) {
            found->SetIndex(i);
            notes.push_back({lu->GetWideText(), lu->GetOrdinal(), entry->GetEntryText()});
        }
    }
    // The note asked for: of several stored with one number, the first.
    int32_t wanted = homograph >= 0 ? homograph : 1;
    auto chosen = std::find_if(notes.begin(), notes.end(),
                               [&](const TFound& n) { return n.Ordinal == wanted; });
    // When no number was given and no note has ordinal 1, what happens depends on the stored
    // numbers. Notes on several numbers are refused with a list, so notes on 2 and 3 print "2, 3"
    // and exit 1. Notes that share one number lead to the first of them being deleted.
    if (chosen == notes.end() && homograph < 0 && !notes.empty()) {
        std::vector<int32_t> numbers;
        for (const TFound& n : notes)
            if (std::find(numbers.begin(), numbers.end(), n.Ordinal) == numbers.end())
                numbers.push_back(n.Ordinal);
        if (numbers.size() > 1) {
            std::string list;
            for (int32_t n : numbers)
                list += (list.empty() ? "" : ", ") + std::to_string(n);
            std::fprintf(stderr,
                         "nvlook: \"%s\" has notes on homographs %s: say which to delete (note "
                         "delete %s NUMBER)\n",
                         Printable(headword).c_str(), list.c_str(), Printable(headword).c_str());
            return 1;
        }
        chosen = notes.begin();
    }
    // Reached when an explicit number matched nothing, or when there are no notes at all.
    if (chosen == notes.end()) {
        std::string which =
            homograph >= 0 ? " (homograph " + std::to_string(homograph) + ")" : std::string();
        std::fprintf(stderr, "nvlook: no note on \"%s\"%s to delete\n", Printable(headword).c_str(),
                     which.c_str());
        return 1;
    }
    editable->DeleteLu(chosen->Word, chosen->Ordinal, 0);
    editable->SaveChanges();
    std::string number =
        chosen->Ordinal > 0 ? " (homograph " + std::to_string(chosen->Ordinal) + ")" : "";
    std::printf("Deleted the note on \"%s\"%s: %s\n", Printable(chosen->Word).c_str(),
                number.c_str(), Printable(chosen->Text).c_str());
    return 0;
}

} // namespace nvlook
