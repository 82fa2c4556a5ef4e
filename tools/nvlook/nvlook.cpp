// nvlook: the command-line front end to the engine. It opens the installed dictionaries as
// the workstation does (the installation registry of the settings store) and prints
// analyses, entries, headword lists, search results and the user's notes.
//
// Exit status: 0 something found, 1 nothing found, 2 usage or data error.
#include "NVLook.h"

#include "ZelDialogs.h"
#include "ZelLXQueryField.h"
#include "ZelNVDics.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <set>
#include <unistd.h>

using namespace nvlook;

namespace {

// The operators a word-form search offers, for the help text.
std::string FormOperators() {
    std::string out;
    // Names are joined with ", " in the order ZelQueryFieldOperators returns them; the empty check
    // keeps a separator off the front.
    for (TZelOpKind kind : ZelQueryFieldOperators(qkWordForm))
        out += (out.empty() ? "" : ", ") + OperatorName(kind);
    return out;
}

// Holds the parser and the values it fills. The callback of the matched command runs during
// parsing and stores in Command a closure over these fields, and main calls it only after parsing
// ends. The closures capture this, so the object must stay where main puts it and must not be
// copied or moved.
struct TCommandLine {
    CLI::App App{"nvlook: look words up in the installed dictionaries, from the terminal.\n"
                 "Without --pair, the language of the text is guessed from the words each\n"
                 "morphology recognises. --json prints the results as a JSON array.\n"
                 "Exit status: 0 found, 1 nothing found, 2 error.",
                 "nvlook"};
    std::string Pair;
    bool Plain = false;
    bool Json = false;

    std::vector<std::string> LookupTexts;
    std::string LookupFile;
    bool AllLemmas = false;
    std::string AnalyzeText;
    // One set of fields serves every command that takes them (Dic is read by headwords, search and
    // fields), since only one command runs per call.
    std::string Dic, Prefix, Field, Operator, Language, Headword, NoteText;
    // -1 stands for no NUMBER given; a given NUMBER is held to 0..255 by the Range check on the
    // delete command.
    int32_t Homograph = -1;
    std::vector<std::string> Values;
    // Empty until a command's callback runs; main calls it without a check, so it relies on the
    // parser's demand for a command.
    std::function<int(const TOptions&)> Command;

    TCommandLine() {
        App.add_option("--pair", Pair, "the language pair: it-en or en-it");
        App.add_flag("--plain", Plain, "no bold, italics or colour on a terminal");
        App.add_flag("--json", Json, "the results as a JSON array, for scripts");
        // Exactly one command: parsing fails with none or with two.
        App.require_subcommand(1);
        // The options of nvlook may also follow the command ("nvlook lookup --pair en-it
        // mice"): the commands, made after this, pass the options they lack up to nvlook.
        App.fallthrough();
        App.footer(
            "\nWord-form operators: " + FormOperators() +
            ".\nA search FIELD is a name or number shown by \"nvlook fields DICT\", with the "
            "operators it takes;\nnear takes VALUE VALUE2 [DISTANCE], equal a value's name "
            "or number.\n\nExamples:\n  nvlook lookup \"Le case sono belle\"\n"
            "  nvlook --pair en-it lookup children\n  nvlook forms it anagram amor\n"
            "  nvlook search DD6KNV1_ENIT translation words casa\n"
            "  nvlook note add casa \"my note\"");

        CLI::App* lookup = App.add_subcommand(
            "lookup", "the entries of each word of TEXT in the pair's dictionaries: its first "
                      "lemma that has one, its other lemmas named after them (no TEXT or -: "
                      "each line of the input)");
        lookup->add_option("TEXT", LookupTexts, "a word or a text");
        lookup->add_flag("--all", AllLemmas, "the entries of every lemma of every word");
        lookup->add_option("--file", LookupFile, "look up a whole document (- for the input)");
        lookup->callback([this] {
            Command = [this](const TOptions& o) { return Lookup(o, LookupTexts, LookupFile); };
        });

        CLI::App* analyze = App.add_subcommand(
            "analyze", "the sentences, words and readings of TEXT (-: the input)");
        analyze->add_option("TEXT", AnalyzeText, "a text, or - for the input")->required();
        analyze->callback(
            [this] { Command = [this](const TOptions& o) { return Analyze(o, AnalyzeText); }; });

        CLI::App* headwords = App.add_subcommand(
            "headwords", "20 headwords of DICT (an id of \"nvlook dicts\") from PREFIX on");
        headwords->add_option("DICT", Dic, "a dictionary id")->required();
        headwords->add_option("PREFIX", Prefix, "where the list starts");
        headwords->callback(
            [this] { Command = [this](const TOptions& o) { return Headwords(o, Dic, Prefix); }; });

        CLI::App* forms = App.add_subcommand(
            "forms", "the word forms of LANG (it, en) that satisfy OPERATOR VALUE");
        forms->add_option("LANG", Language, "it or en")->required();
        forms->add_option("OPERATOR", Operator, "an operator")->required();
        forms->add_option("VALUE", Values, "the value (palindrome and double-faced take none)");
        forms->callback([this] {
            Command = [this](const TOptions& o) { return Forms(o, Language, Operator, Values); };
        });

        CLI::App* search = App.add_subcommand(
            "search", "the headwords of DICT whose FIELD satisfies OPERATOR VALUE");
        search->add_option("DICT", Dic, "a dictionary id")->required();
        search->add_option("FIELD", Field, "a field's name or number")->required();
        search->add_option("OPERATOR", Operator, "an operator of the field")->required();
        search->add_option("VALUE", Values, "VALUE [VALUE2 [DISTANCE]]")->required();
        search->callback([this] {
            Command = [this](const TOptions& o) { return Search(o, Dic, Field, Operator, Values); };
        });

        CLI::App* fields = App.add_subcommand(
            "fields", "the query fields of DICT, with their operators and values");
        fields->add_option("DICT", Dic, "a dictionary id")->required();
        fields->callback(
            [this] { Command = [this](const TOptions& o) { return Fields(o, Dic); }; });

        CLI::App* note = App.add_subcommand("note", "your own notes, in the pair's annotations");
        // The note command sets no Command of its own, so one of add, show or delete is required.
        note->require_subcommand(1);
        CLI::App* add = note->add_subcommand("add", "add or change the note on a headword");
        add->add_option("HEADWORD", Headword)->required();
        add->add_option("TEXT", NoteText)->required();
        add->callback([this] {
            Command = [this](const TOptions& o) { return NoteAdd(o, Headword, NoteText); };
        });
        CLI::App* show = note->add_subcommand("show", "show the note on a headword");
        show->add_option("HEADWORD", Headword)->required();
        show->callback(
            [this] { Command = [this](const TOptions& o) { return NoteShow(o, Headword); }; });
        CLI::App* remove = note->add_subcommand("delete", "delete the note on a headword");
        remove->add_option("HEADWORD", Headword)->required();
        remove->add_option("NUMBER", Homograph, "the homograph number of the note, when not 1")
            ->check(CLI::Range(0, 255));
        remove->callback([this] {
            Command = [this](const TOptions& o) { return NoteDelete(o, Headword, Homograph); };
        });

        CLI::App* dicts = App.add_subcommand("dicts", "the installed dictionaries");
        // The dicts closure captures nothing, since the command takes no arguments.
        dicts->callback([this] { Command = [](const TOptions& o) { return Dicts(o); }; });
    }

    // The command-line parser reads an argument written "[a,b]" as a list of values; an
    // argument in brackets ("[cane]", a wildcard class) is hidden from it behind this mark
    // and taken back as typed once parsed.
    static constexpr char Guard = '\x1F';
    // CLI11's parse of a vector takes the arguments last first, so they are pushed from
    // argv[argc-1] down to argv[1], leaving out the program name. Only an argument of at least two
    // characters that both starts with '[' and ends with ']' gets the mark. "[cane]" is marked,
    // while "[" or "a[b]" pass as they are.
    static std::vector<std::string> Guarded(int argc, char** argv) {
        std::vector<std::string> args;
        for (int i = argc - 1; i >= 1; --i) {
            std::string a = argv[i];
            args.push_back(a.size() >= 2 && a.front() == '[' && a.back() == ']' ? Guard + a : a);
        }
        return args;
    }
    // Takes the mark off the front of every string field the parser may have filled and off each
    // item of the two lists; a value without the mark is left unchanged. It must run after parse.
    // Any field added later that can receive a bracketed argument has to join these lists.
    void Unguard() {
        auto strip = [](std::string& value) {
            if (!value.empty() && value[0] == Guard)
                value.erase(0, 1);
        };
        for (std::string* value : {&Pair, &LookupFile, &AnalyzeText, &Dic, &Prefix, &Field,
                                   &Operator, &Language, &Headword, &NoteText})
            strip(*value);
        for (std::vector<std::string>* list : {&LookupTexts, &Values})
            for (std::string& value : *list)
                strip(value);
    }

    // Styling needs three things: standard output must be a terminal, and neither --plain nor
    // --json may be given. This keeps escapes out of piped or JSON output. The pair is converted
    // only when --pair was given; otherwise PairGiven stays false and the pair is left to be
    // guessed.
    TOptions Options() const {
        TOptions options;
        options.Styled = isatty(STDOUT_FILENO) != 0 && !Plain && !Json;
        options.Json = Json;
        options.AllLemmas = AllLemmas;
        if (!Pair.empty()) {
            options.Pair = PairOf(Pair);
            options.PairGiven = true;
        }
        return options;
    }
};

// A message as one line on stderr: its lines joined, other control characters made
// visible.
std::string OneLine(const std::string& text) {
    // Each run of CR and LF characters, however long, becomes one " — " separator, and a run at
    // the very end is dropped: "a\r\n\nb\n" gives "a — b". Printable then deals with the other
    // control characters.
    std::string joined;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            joined += text[i];
            continue;
        }
        while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n'))
            ++i;
        if (i + 1 < text.size())
            joined += " — ";
    }
    return Printable(joined);
}

// The command the arguments name, checked before the parser sees it so that a misspelt
// command is called one.
void CheckCommandName(const CLI::App& app, int argc, char** argv) {
    // Walks the arguments as typed, neither marked nor reversed. The word after --pair is skipped
    // so that "--pair it-en" is not taken for a command, and every other word starting with '-' is
    // passed over. Only the first remaining word is judged: the function returns if it names a
    // command and throws if not. With no such word it returns, and the parser's own message
    // stands.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--pair") {
            ++i;
            continue;
        }
        if (a.empty() || a[0] == '-')
            continue;
        for (const CLI::App* sub : app.get_subcommands({}))
            if (sub->get_name() == a)
                return;
        throw TUsageError("Unknown command \"" + Printable(a) + "\"");
    }
}

// Prints an error line, once: an error the engine has shown and then raised, or that
// several dictionaries report alike, is not repeated.
void PrintError(const std::string& line) {
    // The set lives for the whole run, so a given text is printed at most once however many
    // callers report it.
    static std::set<std::string> printed;
    if (!printed.insert(line).second)
        return;
    // Flushing stdout first keeps what was already printed there ahead of the error when both go
    // to one terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// What the engine tells the user (a hive that cannot be read, a dictionary that cannot be
// opened) comes on stderr as nvlook's own one-line messages.
class TTerminalDialogs : public TZelDialogs {
public:
    void ShowException(const std::exception& e) override {
        PrintError("nvlook: " + OneLine(e.what()));
    }
    // Nothing is asked interactively: an Ok-only box is answered Ok and any other choice of
    // buttons Cancel, so a question from the engine always gets the declining answer.
    TZelMsgResult MessageBox(const std::string&, const std::string& text, TZelMsgButtons buttons,
                             TZelMsgIcon) override {
        PrintError("nvlook: " + OneLine(text));
        return buttons == TZelMsgButtons::Ok ? TZelMsgResult::Ok : TZelMsgResult::Cancel;
    }
};

} // namespace

int main(int argc, char** argv) {
    TCommandLine line;
    try {
        // Parsing runs the matched command's callback, which sets line.Command; the fields are
        // unmarked only after parse returns.
        std::vector<std::string> args = TCommandLine::Guarded(argc, argv);
        line.App.parse(args);
        line.Unguard();
    } catch (const CLI::CallForHelp&) {
        std::fputs(line.App.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        try {
            CheckCommandName(line.App, argc, argv);
        } catch (const TUsageError& unknown) {
            message = unknown.what();
        }
        std::fprintf(stderr, "nvlook: %s (see nvlook --help)\n", OneLine(message).c_str());
        return 2;
    }
    // Stays 2 when the command throws, the status for a usage or data error.
    int status = 2;
    // The dialogs are installed before the engine is touched, so messages it shows while opening
    // dictionaries reach stderr through PrintError.
    ZelSetDialogs(std::make_shared<TTerminalDialogs>());
    try {
        TOptions options = line.Options();
        ZelRegisterNVBuilders();
        status = line.Command(options);
    } catch (const TUsageError& e) {
        PrintError("nvlook: " + OneLine(e.what()) + " (see nvlook --help)");
    } catch (const std::exception& e) {
        PrintError("nvlook: " + OneLine(e.what()));
    }
    // Reached on every path after a successful parse, whether the command returned or threw.
    ZelReleaseDicList(true);
    return status;
}
