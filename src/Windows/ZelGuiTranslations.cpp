/*
 * Maps fixed source strings met in the interface to English display texts, then translates those
 * through Qt's translator under the "ZelGuiTranslations" context. The source strings are Italian
 * dictionary titles, resource names beginning with "rs", and the query field and value names of
 * the program's own dictionaries in English and Italian. The table is built once on first use.
 * ZelGuiTranslate looks a key up exactly and returns the key itself when it is absent, so any
 * caption can be passed through it.
 */
#include "ZelGuiTranslations.h"

#include <QCoreApplication>

#include <map>

namespace {

// Key and English display text; the Italian comes from the interface-language module.
const std::map<QString, const char*>& Table() {
    // QT_TRANSLATE_NOOP only marks the English text for extraction and leaves the literal as the
    // stored value; the actual translation happens at each lookup, so a translator installed later
    // takes effect on the next call. English and Italian keys such as "Verb" and "Verbo" share one
    // English text, so one translation serves both sides of a dictionary. Keys ending in "_" map
    // to texts with an & that marks the menu mnemonic.
    static const std::map<QString, const char*> table{
        {"Annotazioni (English - italiano)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Annotations (English - Italian)")},
        {"Annotazioni (italiano - English)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Annotations (Italian - English)")},
        {"Dizionario Norvel (English - italiano)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Dictionary (English - Italian)")},
        {"Dizionario Norvel (italiano - English)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Dictionary (Italian - English)")},
        {"Note grammaticali (English - italiano)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Grammar notes (English - Italian)")},
        {"Note grammaticali (italiano - English)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Grammar notes (Italian - English)")},
        {"Note lessicali (elenco lemmi) (English - italiano)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations",
                           "Lexical notes (headword list) (English - Italian)")},
        {"Note lessicali (elenco lemmi) (italiano - English)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations",
                           "Lexical notes (headword list) (Italian - English)")},
        {"Note lessicali (elenco titoli) (English - italiano)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Lexical notes (title list) (English - Italian)")},
        {"Note lessicali (elenco titoli) (italiano - English)",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Lexical notes (title list) (Italian - English)")},
        {"rsAdjective", QT_TRANSLATE_NOOP("ZelGuiTranslations", "adjective")},
        {"rsAdverb", QT_TRANSLATE_NOOP("ZelGuiTranslations", "adverb")},
        {"rsAeBe", QT_TRANSLATE_NOOP("ZelGuiTranslations", "AE/BE")},
        {"rsAmericanEnglish", QT_TRANSLATE_NOOP("ZelGuiTranslations", "American English")},
        {"rsArticle", QT_TRANSLATE_NOOP("ZelGuiTranslations", "article")},
        {"rsBritishEnglish", QT_TRANSLATE_NOOP("ZelGuiTranslations", "British English")},
        {"rsCategory", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Category")},
        {"rsCollocators", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Collocates")},
        {"rsConjunction", QT_TRANSLATE_NOOP("ZelGuiTranslations", "conjunction")},
        {"rsDemonstrative", QT_TRANSLATE_NOOP("ZelGuiTranslations", "demonstrative")},
        {"rsDeterminer", QT_TRANSLATE_NOOP("ZelGuiTranslations", "determiner")},
        {"rsEsclamatory", QT_TRANSLATE_NOOP("ZelGuiTranslations", "esclamatory")},
        {"rsExamples", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Examples")},
        {"rsFeminine", QT_TRANSLATE_NOOP("ZelGuiTranslations", "feminine")},
        {"rsFullText", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Full text")},
        {"rsTransitive", QT_TRANSLATE_NOOP("ZelGuiTranslations", "transitive")},
        {"rsVerb", QT_TRANSLATE_NOOP("ZelGuiTranslations", "verb")},
        {"rsIdioms", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Idioms")},
        {"rsIdioms_", QT_TRANSLATE_NOOP("ZelGuiTranslations", "&Idioms")},
        {"rsImpersonal", QT_TRANSLATE_NOOP("ZelGuiTranslations", "impersonal")},
        {"rsIndefinite", QT_TRANSLATE_NOOP("ZelGuiTranslations", "indefinite")},
        {"rsInterjection", QT_TRANSLATE_NOOP("ZelGuiTranslations", "interjection")},
        {"rsInterrogative", QT_TRANSLATE_NOOP("ZelGuiTranslations", "interrogative")},
        {"rsIntransitive", QT_TRANSLATE_NOOP("ZelGuiTranslations", "intransitive")},
        {"rsLemma", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Headword")},
        {"rsMasculine", QT_TRANSLATE_NOOP("ZelGuiTranslations", "masculine")},
        {"rsModal", QT_TRANSLATE_NOOP("ZelGuiTranslations", "modal")},
        {"rsModifier", QT_TRANSLATE_NOOP("ZelGuiTranslations", "modifier")},
        {"rsNoun", QT_TRANSLATE_NOOP("ZelGuiTranslations", "noun")},
        {"rsPastParticiple", QT_TRANSLATE_NOOP("ZelGuiTranslations", "past participle")},
        {"rsPersonal", QT_TRANSLATE_NOOP("ZelGuiTranslations", "personal")},
        {"rsPhrasalVerbs", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Phrasal verbs")},
        {"rsPhrasalVerbs_", QT_TRANSLATE_NOOP("ZelGuiTranslations", "&Phrasal Verbs")},
        {"rsPossessive", QT_TRANSLATE_NOOP("ZelGuiTranslations", "possessive")},
        {"rsPreposition", QT_TRANSLATE_NOOP("ZelGuiTranslations", "preposition")},
        {"rsPronominal", QT_TRANSLATE_NOOP("ZelGuiTranslations", "pronominal")},
        {"rsPronoun", QT_TRANSLATE_NOOP("ZelGuiTranslations", "pronoun")},
        {"rsProper", QT_TRANSLATE_NOOP("ZelGuiTranslations", "proper")},
        {"rsQuantifier", QT_TRANSLATE_NOOP("ZelGuiTranslations", "quantifier")},
        {"rsReflexive", QT_TRANSLATE_NOOP("ZelGuiTranslations", "reflexive")},
        {"rsSubstantivalPhrases", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Set noun phrases")},
        {"rsSubstantivalPhrases_", QT_TRANSLATE_NOOP("ZelGuiTranslations", "&Set Noun Phrases")},
        {"rsTranslations", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Translations")},
        {"rsRelative", QT_TRANSLATE_NOOP("ZelGuiTranslations", "relative")},
        // The display options of our own dictionaries.
        {"rsPronunciation", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Pronunciation")},
        {"rsShowPronunciation", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Show the pronunciation")},
        {"rsSources", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Sources")},
        {"rsShowSources",
         QT_TRANSLATE_NOOP("ZelGuiTranslations", "Show where each translation comes from")},
        // The query fields and values of our own dictionaries, named in each side's language.
        {"Headword", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Headword")},
        {"Lemma", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Headword")},
        {"Translation", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Translation")},
        {"Traduzione", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Translation")},
        {"Part of speech", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Part of speech")},
        {"Parte del discorso", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Part of speech")},
        {"Noun", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Noun")},
        {"Sostantivo", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Noun")},
        {"Verb", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Verb")},
        {"Verbo", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Verb")},
        {"Adjective", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Adjective")},
        {"Aggettivo", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Adjective")},
        {"Adverb", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Adverb")},
        {"Avverbio", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Adverb")},
        {"Preposition", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Preposition")},
        {"Preposizione", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Preposition")},
        {"Pronoun", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Pronoun")},
        {"Pronome", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Pronoun")},
        {"Conjunction", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Conjunction")},
        {"Congiunzione", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Conjunction")},
        {"Interjection", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Interjection")},
        {"Interiezione", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Interjection")},
        {"Article", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Article")},
        {"Articolo", QT_TRANSLATE_NOOP("ZelGuiTranslations", "Article")},
    };
    // The same map object is returned on every call; its construction runs once, on the first
    // call.
    return table;
}

} // namespace

// Matching is exact and case-sensitive. For example, "rsNoun" gives
// translate("ZelGuiTranslations", "noun"), which is "noun" when no translator has the string,
// while an unknown "noun" comes back unchanged.
QString ZelGuiTranslate(const QString& key) {
    auto found = Table().find(key);
    return found == Table().end()
               ? key
               : QCoreApplication::translate("ZelGuiTranslations", found->second);
}

// fromStdString reads the bytes as UTF-8, so a key in another encoding will not match unless it is
// pure ASCII.
QString ZelGuiTranslate(const std::string& key) {
    return ZelGuiTranslate(QString::fromStdString(key));
}
