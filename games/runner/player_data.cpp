/*
 * Turns a player record into an XML document and back, with one function describing the fields for
 * both directions. Values are matched to fields by position, so the shape, the order of writing
 * and the indexes used in reading have to change together.
 */
#include "games/runner/player_data.hpp"

#include <utility>

#include "engine/serial/xml_record.hpp"

namespace Zumbalo::Tobal {

namespace {

using engine::serial::XmlKind;
using engine::serial::XmlRecordShape;
using engine::serial::XmlValue;

// The optional list is fourth, between buyPlayers and sound, so the two switches move up one place
// when it is left out.
XmlRecordShape Shape(bool withSelected) {
    XmlRecordShape shape{
        "Datos", {{"score", XmlKind::Int32}, {"coin", XmlKind::Int32}, {"buyPlayers", XmlKind::BoolList}}};
    if (withSelected) shape.fields.push_back({"selectedPlayers", XmlKind::BoolList});
    shape.fields.push_back({"sound", XmlKind::Bool});
    shape.fields.push_back({"music", XmlKind::Bool});
    return shape;
}

// Moves the value over if it is present and of the type asked for; otherwise the target keeps what
// it had.
template <typename T>
void Take(std::optional<XmlValue>& value, T& into) {
    if (!value) return;
    if (T* v = std::get_if<T>(&*value)) into = std::move(*v);
}

}  // namespace

std::string WritePlayerData(const PlayerData& record) {
    std::vector<XmlValue> values;
    values.emplace_back(std::in_place_type<std::int32_t>, record.score);
    values.emplace_back(std::in_place_type<std::int32_t>, record.coin);
    values.emplace_back(std::in_place_type<std::vector<bool>>, record.buyPlayers);
    // The same condition picks the shape below: six values with the list, five without, and the
    // two must agree.
    if (record.selectedPlayers)
        values.emplace_back(std::in_place_type<std::vector<bool>>, *record.selectedPlayers);
    values.emplace_back(std::in_place_type<bool>, record.sound);
    values.emplace_back(std::in_place_type<bool>, record.music);
    return engine::serial::WriteXmlRecord(Shape(record.selectedPlayers.has_value()), values);
}

bool ReadPlayerData(std::string_view text, PlayerData& record, std::string& error) {
    // Always read with the full shape, so sound stays at index 4 even when the document has no
    // selectedPlayers; that slot is then empty.
    auto values = engine::serial::ReadXmlRecord(Shape(true), text, error);
    if (!values || values->size() != 6) return false;
    auto& v = *values;
    Take(v[0], record.score);
    Take(v[1], record.coin);
    Take(v[2], record.buyPlayers);
    // The optional is filled only when the element was there, which keeps a missing list distinct
    // from an empty one.
    if (v[3]) {
        std::vector<bool> selected;
        Take(v[3], selected);
        record.selectedPlayers = std::move(selected);
    }
    Take(v[4], record.sound);
    Take(v[5], record.music);
    return true;
}

}  // namespace Zumbalo::Tobal
