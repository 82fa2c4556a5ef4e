// The model of the reading in context is data read from disk: any bytes either give a model
// that orders a sentence's readings without reading outside its tables, or an error. A text
// the trainer accepts always gives a model that reads back.
#include "ZelErrors.h"
#include "ZelSentenceItem.h"
#include "ZelTagger.h"
#include "ZelTokenKind.h"

#include <cstdlib>
#include <string>

namespace {

ZelRef<IZelSentenceItem> Word(const std::u16string& form, const std::u16string& lemma,
                              uint8_t category, const std::string& description) {
    ZelRef<IZelSentenceItem> r = ZelMake<TZelSentenceItem>(ZelItemReading, 0x10);
    r->SetWordForm(form);
    r->SetLemma(lemma);
    r->SetCatCode(category);
    r->AddDescription(description);
    r->SetKnown(1);
    return r;
}

void Disambiguate(TZelTagger& tagger) {
    ZelRef<IZelSentenceItem> sentence = ZelMake<TZelSentenceItem>(ZelItemSequence, 0x10);
    sentence->Add(Word(u"il", u"il", 13, "articolo determinativo maschile singolare"));
    ZelRef<IZelSentenceItem> word = ZelMake<TZelSentenceItem>(ZelItemAlternatives, 0x10);
    word->Add(Word(u"lavoro", u"lavorare", 4, "verbo indicativo presente"));
    word->Add(Word(u"lavoro", u"lavoro", 2, "sostantivo maschile singolare\rnoun"));
    sentence->Add(word);
    sentence->Add(Word(u".", u"", 0, ""));
    tagger.Disambiguate(*sentence);
    if (word->GetCount() != 2)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        TZelTagger tagger("norvel-tagger 1\n" + text, "fuzz");
        Disambiguate(tagger);
    } catch (const EZelError&) {
    }
    std::string model;
    try {
        model = ZelTrainTagger(text, "fuzz");
    } catch (const EZelError&) {
        return 0;
    }
    TZelTagger trained(model, "trained"); // throws, and so fails, if it does not read back
    Disambiguate(trained);
    return 0;
}
