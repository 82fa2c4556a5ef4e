// Norvel's main window: the two-language look-up window with the product's four named
// views (Dictionary, Grammar notes, Lexical notes, Annotations) in its colours and logos,
// phrasal verbs for multi-word headwords, the correspondence-templates menu, the Quick
// Norvel companion, and the Tagger mode: the whole text with each word's chosen reading.
#pragma once

#include "ZelSlv2MainUnit.h"

#include <string>

class TZelTaggerView;

class TZelNVMainForm : public TZelSlv2MainForm {
    Q_OBJECT
public:
    TZelNVMainForm();

    // Makes the text the source text in Free Text and analyses it; the number of readings
    // of its first sentence.
    int LookUp(const QString& text);

    void LoadDefaults() override;
    void ApplySettings() override;
    QString GetCompanionWindowClass() const override { return "TQNVForm"; }
    QString GetCompanionPath() const override;
    // The correspondence templates' folder (ending in "/"), empty when none is installed.
    const std::string& TemplatesFolder() const { return Templates; }
    // The correspondence menu (none without templates, or when its index could not be read).
    QMenu* TemplatesMenu() const { return TemplateMenu; }
    // Opens template "lettera N.rtf" with the desktop's program for it.
    void OpenTemplate(int index);

    // The tagged text shown in Tagger mode in place of the dictionary views.
    TZelTaggerView* TaggerView() const { return Tagger; }
    void SetTaggerMode(bool on) override;
    // Writes the tagged words as tab-separated values; a failure is told naming the file.
    bool SaveTaggedText(const QString& fileName);

protected:
    TZelDicViewForm* CreateView(int kind, TZelDicViewConfig* config) override;
    TZelLemmaQueryFrame* CreateQueryFrame() override;
    TZelLuListFrame* CreateLuListFrame() override;
    void TextAnalyzed() override;
    void LangConfigLoaded() override;

private:
    void BuildTemplatesMenu();
    void CreateTagger();
    void TagText();
    void ForgetStaleTags();
    void SaveTaggedTextAs();
    void UpdateSaveTaggedText();

    std::string Templates;
    QMenu* TemplateMenu = nullptr;
    TZelTaggerView* Tagger = nullptr;
    TZelLanguage TaggedSource = 0;
    TZelLanguage TaggedTarget = 0;
};
