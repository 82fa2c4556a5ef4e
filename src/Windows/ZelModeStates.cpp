/*
 * Saves and restores two parts of the look-up window's state through the persistent-property
 * mechanism: a list of per-language places in the headword list, and the conditions of a query
 * editor tagged with its dictionary's name. Each stored shape is a small TZelPersistent class
 * whose GetProperties table maps setting names to members. Saving fills these objects and hands
 * them to SavePersistent; loading reads them back with LoadPersistent and then filters them. The
 * values come from settings, so loading drops or clamps anything the window cannot use.
 */
#include "ZelModeStates.h"

#include "ZelCodePage.h"
#include "ZelLXQuery.h"
#include "ZelPersistent.h"

#include <algorithm>

namespace {

// A text of the settings longer than this was not typed into a search box.
constexpr size_t MaxValueLength = 1000;

// A list pane's state with the source language it belongs to, as stored.
class TListPlace : public TZelPersistent, public TZelLuListState {
public:
    // Stored beside the inherited state fields; loading keeps a place only when this value is 1 to
    // 0xFFFF.
    int32_t Language = 0;

    const std::vector<TZelPropInfo>& GetProperties() const override {
        // Built once and shared by every instance: it holds pointers to members, so each object's
        // own fields are read and written through it. The state's fields are named through
        // TListPlace, which reaches the inherited TZelLuListState members.
        static const std::vector<TZelPropInfo> properties = {
            ZelIntProp("Language", &TListPlace::Language),
            ZelIntProp<TListPlace>("DicIndex", &TListPlace::DicIndex),
            ZelStringProp<TListPlace>("FindText", &TListPlace::FindText),
            ZelIntProp<TListPlace>("SelectedRow", &TListPlace::SelectedRow),
            ZelIntProp<TListPlace>("TopRow", &TListPlace::TopRow),
            ZelIntProp<TListPlace>("CaretPosition", &TListPlace::CaretPosition),
            ZelIntProp<TListPlace>("SelectionLength", &TListPlace::SelectionLength),
            ZelBoolProp<TListPlace>("ShowMultiwords", &TListPlace::ShowMultiwords),
        };
        return properties;
    }
};

// The whole list of places is stored as one value: a collection of TListPlace objects under
// "Places".
class TListPlaces : public TZelPersistent {
public:
    TZelOwnedCollection<TListPlace> Places;

    const std::vector<TZelPropInfo>& GetProperties() const override {
        static const std::vector<TZelPropInfo> properties = {
            ZelObjectProp("Places", &TListPlaces::Places)};
        return properties;
    }
};

// One stored query condition, with its field index and operator kept as plain integers; Acceptable
// decides whether a loaded one is used.
class TCondition : public TZelPersistent {
public:
    int32_t Field = 0;
    int32_t Operator = 0;
    std::string Arg1, Arg2;
    bool AndWithPrevious = true;
    bool Negated = false;
    int32_t SubValue = 0;
    int32_t NearDistance = 5;

    const std::vector<TZelPropInfo>& GetProperties() const override {
        static const std::vector<TZelPropInfo> properties = {
            ZelIntProp("Field", &TCondition::Field),
            ZelIntProp("Operator", &TCondition::Operator),
            ZelStringProp("Arg1", &TCondition::Arg1),
            ZelStringProp("Arg2", &TCondition::Arg2),
            ZelBoolProp("AndWithPrevious", &TCondition::AndWithPrevious),
            ZelBoolProp("Negated", &TCondition::Negated),
            ZelIntProp("SubValue", &TCondition::SubValue),
            ZelIntProp("NearDistance", &TCondition::NearDistance),
        };
        return properties;
    }
};

class TConditions : public TZelPersistent {
public:
    // Loading converts this back and compares it with the current dictionary's name; when they
    // differ, the conditions are ignored.
    std::string Dictionary; // UTF-8
    TZelOwnedCollection<TCondition> Items;

    const std::vector<TZelPropInfo>& GetProperties() const override {
        static const std::vector<TZelPropInfo> properties = {
            ZelStringProp("Dictionary", &TConditions::Dictionary),
            ZelObjectProp("Conditions", &TConditions::Items),
        };
        return properties;
    }
};

// True when the operator is one of those offered for the field's kind; an integer naming no
// offered operator is refused.
bool Takes(const TZelLXQueryField& field, int32_t op) {
    const std::vector<TZelOpKind>& offered = ZelQueryFieldOperators(field.Kind);
    return std::find(offered.begin(), offered.end(), TZelOpKind(op)) != offered.end();
}

// A loaded condition is used only when its field index exists in this query and its operator fits
// that field. Both arguments must be at most 1000 bytes, SubValue must lie in -1 to 0xFFFF, and
// NearDistance in 0 to 1000.
bool Acceptable(const TCondition& c, const TZelLXQuery& query) {
    return c.Field >= 0 && c.Field < query.GetFieldCount() &&
           Takes(query.GetFieldData(c.Field).GetField(), c.Operator) &&
           c.Arg1.size() <= MaxValueLength && c.Arg2.size() <= MaxValueLength && c.SubValue >= -1 &&
           c.SubValue <= 0xFFFF && c.NearDistance >= 0 && c.NearDistance <= 1000;
}

} // namespace

void ZelSaveListPlaces(TZelSettingsKey& key, const std::string& valueName,
                       const TZelListPlaces& places) {
    TListPlaces stored;
    // One place per language, in the given order. The static_cast assigns only the TZelLuListState
    // part, so the Language just set is kept.
    for (const auto& [language, state] : places) {
        TListPlace& place = stored.Places.AddItem();
        place.Language = language;
        static_cast<TZelLuListState&>(place) = state;
    }
    SavePersistent(key, valueName, stored);
}

TZelListPlaces ZelLoadListPlaces(TZelSettingsKey& key, const std::string& valueName) {
    TListPlaces stored;
    LoadPersistent(key, valueName, stored);
    TZelListPlaces places;
    for (int32_t i = 0; i < stored.Places.GetItemCount(); ++i) {
        const TListPlace& place = stored.Places.GetItem(i);
        // A place with a language outside 1 to 0xFFFF or an overlong find text is skipped, not
        // repaired; the others still load.
        if (place.Language <= 0 || place.Language > 0xFFFF ||
            place.FindText.size() > MaxValueLength)
            continue;
        // Copies only the inherited state part of the place.
        TZelLuListState state = place;
        state.SelectedRow = std::max(place.SelectedRow, 0);
        state.TopRow = std::max(place.TopRow, 0);
        // The length is in UTF-16 units, as the find box counts them, not in the UTF-8 bytes that
        // are stored.
        int32_t length = int32_t(QString::fromStdString(place.FindText).size());
        state.CaretPosition = std::clamp(place.CaretPosition, 0, length);
        // The selection may only cover what lies after the caret. Example: with find text "abc", a
        // stored caret of 5 becomes 3, and a selection length of 2 becomes 0, since 3 - 3 = 0
        // characters follow.
        state.SelectionLength = std::clamp(place.SelectionLength, 0, length - state.CaretPosition);
        places.emplace_back(TZelLanguage(place.Language), state);
    }
    return places;
}

void ZelSaveQueryConditions(TZelSettingsKey& key, const std::string& valueName,
                            const TZelLXQuery& query) {
    // Without a dictionary nothing is written, so any value stored earlier stays.
    if (!query.GetDic())
        return;
    TConditions stored;
    stored.Dictionary = ZelWideToUtf8(query.GetDic()->GetName());
    // Conditions are flattened field by field. Each keeps its field index, so loading can send it
    // back to the same field, and the order within a field is kept.
    for (int32_t field = 0; field < query.GetFieldCount(); ++field) {
        TZelLXQueryItemsData& data = query.GetFieldData(field);
        for (int32_t i = 0; i < data.GetCount(); ++i) {
            const TZelLXQueryItemData& item = data.Item(i);
            TCondition& c = stored.Items.AddItem();
            c.Field = field;
            c.Operator = int32_t(item.Operator);
            c.Arg1 = item.Arg1;
            c.Arg2 = item.Arg2;
            c.AndWithPrevious = item.AndWithPrevious;
            c.Negated = item.Negated;
            c.SubValue = item.SubValue;
            c.NearDistance = item.NearDistance;
        }
    }
    SavePersistent(key, valueName, stored);
}

// Returns the name even when no conditions were stored with it; empty when the value is missing.
std::u16string ZelStoredQueryDictionary(TZelSettingsKey& key, const std::string& valueName) {
    TConditions stored;
    LoadPersistent(key, valueName, stored);
    return ZelUtf8ToWide(stored.Dictionary);
}

bool ZelLoadQueryConditions(TZelSettingsKey& key, const std::string& valueName,
                            TZelLXQuery& query) {
    TConditions stored;
    LoadPersistent(key, valueName, stored);
    // Every check that can refuse the load runs before the query is touched, so a false return
    // leaves it unchanged.
    if (!query.GetDic() || stored.Items.GetItemCount() == 0 ||
        ZelUtf8ToWide(stored.Dictionary) != query.GetDic()->GetName())
        return false;
    std::vector<const TCondition*> accepted;
    for (int32_t i = 0; i < stored.Items.GetItemCount(); ++i)
        if (Acceptable(stored.Items.GetItem(i), query))
            accepted.push_back(&stored.Items.GetItem(i));
    if (accepted.empty())
        return false;
    // From here each field is emptied, including fields that no accepted condition names, then
    // refilled with its accepted conditions in stored order.
    for (int32_t field = 0; field < query.GetFieldCount(); ++field) {
        TZelLXQueryItemsData& data = query.GetFieldData(field);
        while (data.GetCount() > 0)
            data.DeleteCondition(0);
        for (const TCondition* c : accepted) {
            if (c->Field != field)
                continue;
            TZelLXQueryItemData& item = data.InsertCondition(data.GetCount());
            item.Operator = TZelOpKind(c->Operator);
            item.Arg1 = c->Arg1;
            item.Arg2 = c->Arg2;
            item.AndWithPrevious = c->AndWithPrevious;
            item.Negated = c->Negated;
            item.SubValue = c->SubValue;
            item.NearDistance = c->NearDistance;
        }
        if (data.GetCount() == 0) // every field has a condition, an empty one at least
            data.InsertCondition(0);
    }
    return true;
}
