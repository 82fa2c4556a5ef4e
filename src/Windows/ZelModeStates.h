// What the modes of the look-up window looked like, kept from one session to the next in the
// window's settings: each source language's place in the headword list, and the conditions
// of a query editor (for the dictionary they were written for). Both are read from the
// user's settings, so every value is checked against what the window offers before use.
#pragma once

#include "ZelDic.h"
#include "ZelLuListUnit.h"

#include <string>
#include <utility>
#include <vector>

class TZelLXQuery;
class TZelSettingsKey;

using TZelListPlaces = std::vector<std::pair<TZelLanguage, TZelLuListState>>;

void ZelSaveListPlaces(TZelSettingsKey& key, const std::string& valueName,
                       const TZelListPlaces& places);
// The places stored, or none (a missing or damaged value).
TZelListPlaces ZelLoadListPlaces(TZelSettingsKey& key, const std::string& valueName);

// The query's dictionary (by name) and its conditions; nothing when it has no dictionary.
void ZelSaveQueryConditions(TZelSettingsKey& key, const std::string& valueName,
                            const TZelLXQuery& query);
// The dictionary's name the stored conditions were written for; empty when none are stored.
std::u16string ZelStoredQueryDictionary(TZelSettingsKey& key, const std::string& valueName);
// Puts the stored conditions into the query when they were written for its dictionary; a
// condition on a field the dictionary lacks, or with an operator its field does not take,
// is left out. False when nothing was put in (the query is then as it was).
bool ZelLoadQueryConditions(TZelSettingsKey& key, const std::string& valueName, TZelLXQuery& query);
